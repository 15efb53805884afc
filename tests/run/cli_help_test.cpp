// tarvena-cli in Russian: its help screens, its answers to a command line it cannot read, and
// the guide's sections printed by "справка". Skipped when tarvena-cli is not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/forms.h"
#include "support/test_support.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;

// Runs the built tarvena-cli and reads its exit status and printed text, to make sure the user is
// answered in Russian. Help and guide requests must end with status 0, while a command line that
// cannot be understood must end with 2, an error and a hint to the help. The commands come from
// the same list of tab forms that the program's modules use, so a new tab is covered without a
// change here.
class CliHelp : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so no test tries to start a program
  // that is not there.
  void SetUp() override {
    if (!fs::exists(testing::cli_program())) GTEST_SKIP() << "tarvena-cli not built";
  }
};

// Looks for words typical of English help screens. The search is by plain substring and
// case-sensitive, so both "REQUIRED" and "required" are listed.
void expect_no_english(const std::string& text) {
  for (const char* word : {"Usage", "Options", "OPTIONS", "Subcommands", "SUBCOMMAND", "Print this help", "TEXT",
                           "INT", "REQUIRED", "expected", "required", "Run with"}) {
    EXPECT_EQ(text.find(word), std::string::npos) << word << " in:\n" << text;
  }
}

TEST_F(CliHelp, HelpScreensSpeakRussian) {
  const auto main = testing::run_cli("--help");
  EXPECT_EQ(main.status, 0);
  for (const char* line : {"Использование:", "Параметры:", "Команды:", "Показать эту справку и выйти", "справка"}) {
    EXPECT_NE(main.out.find(line), std::string::npos) << line;
  }
  expect_no_english(main.out);
  // Each subcommand prints its own help screen, so a Russian main screen proves nothing about the
  // others.
  for (const run::TabForm& form : run::tab_forms()) {
    const auto tab = testing::run_cli(form.command + " --help");
    EXPECT_EQ(tab.status, 0) << form.command;
    EXPECT_NE(tab.out.find("Показать эту справку и выйти"), std::string::npos) << form.command;
    expect_no_english(tab.out);
  }
}

TEST_F(CliHelp, UnreadableCommandLinesAreAnsweredInRussian) {
  struct Case {
    std::string arguments;
    std::string says;
  };
  // A number outside the range and a value that is not a number share the opening of their
  // message, but only the first is checked for the allowed limits.
  const Case cases[] = {
      {"", "Не указана команда"},
      {"standard-report --no-such-option", "Неизвестный или лишний параметр: --no-such-option"},
      {"standard-report --option 7", "Недопустимое значение 7 параметра --option: допустимо от 0 до 2"},
      {"standard-report --option два", "Недопустимое значение два параметра --option"},
      {"standard-report --template", "У параметра --template не указано значение"},
      {"no-such-command", "Нет команды «no-such-command»"},
  };
  for (const Case& c : cases) {
    const auto run = testing::run_cli_with_errors(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.out.find("Ошибка: " + c.says), std::string::npos) << c.arguments << ":\n" << run.out;
    EXPECT_NE(run.out.find("Справка: tarvena-cli --help"), std::string::npos) << c.arguments;
    expect_no_english(run.out);
  }
}

// The guide is kept with markup, and its plain text form must show pictures as "[Рисунок: " and
// leave no image or bold marks behind. Both the Russian and the English command name have to work.
TEST_F(CliHelp, GuideSectionOfATabAsText) {
  for (const char* command : {"справка", "help"}) {
    const auto run = testing::run_cli(std::string(command) + " standard-report");
    EXPECT_EQ(run.status, 0) << command;
    // rfind from position 0 can match only at the start, so the section's title must be the first
    // thing printed.
    EXPECT_EQ(run.out.rfind("Стандартный отчет\n", 0), 0u) << run.out.substr(0, 200);
    for (const char* part : {"Порядок работы", "[Рисунок: ", "Выберите файл с параметрами,папку с данными"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.out.find("!["), std::string::npos);
    EXPECT_EQ(run.out.find("**"), std::string::npos);
  }
  // Without a section: the list of them, every tab's command included.
  const auto list = testing::run_cli("справка");
  EXPECT_EQ(list.status, 0);
  // The spaces before the command and the dash after it tie the match to an entry of the list, not
  // to a mention elsewhere.
  for (const run::TabForm& form : run::tab_forms()) EXPECT_NE(list.out.find("  " + form.command + " — "), std::string::npos);
  EXPECT_NE(list.out.find("  about — О программе"), std::string::npos);

  // An unknown section counts as an unreadable command line, hence status 2 and the name quoted
  // back.
  const auto unknown = testing::run_cli_with_errors("справка нет-такой");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("Нет раздела «нет-такой»"), std::string::npos);
}

}  // namespace
}  // namespace tarvena
