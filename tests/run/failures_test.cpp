// Every tab against the failures of its output folder, run on the bundled samples through
// its registered handler: a result file held open by another program, an output folder
// that is missing, a path too long for the system, and a folder the program may not write
// to (the way a full disk looks to it). Each gives the tab's own message, with a failure
// record where the tab keeps one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/test_support.h"

namespace tarvena::run {
namespace {

namespace fs = std::filesystem;

// The texts as the tabs word them ("работете" is the tabs' own spelling).
const std::string kMoveFiles =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
const std::string kMoveFilesSpelt =
    "Перенесите файлы, конечную папку с которой вы работаете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
const std::string kMoveJoinFiles =
    "Перенесите файлы которые вы хотите обработать в корень диска. Проблема может быть\n в слишком длинном пути к "
    "обрабатываемым файлам";
const std::string kMoveDocuments =
    kMoveFilesSpelt +
    "\nПроверьте количество символов в ячейках колонки по значениям которой создаются названия файлов.\n"
    "Попробуйте сократить количество символов в колонке по значениям которой создаются названия файлов.";
const std::string kRegisterPath =
    "Слишком длинный путь. Выберите в качестве конечной папку в корне диска или на рабочем столе";
const std::string kCloseFiles = "Закройте все файлы созданные Тарвеной";
const std::string kCloseMerged = "Закройте  открытые файлы в формате xlsx созданные программой ";
const std::string kCloseWord = "Закройте все файлы Word созданные Марилой";
const std::string kGeneral = "Возникла ошибка!!! Подробности ошибки в файле error.log";
// The structuring tab quotes the system's text first: "Ошибка …" + one of these.
const std::string kStructureClose = "\n\nЗакройте все файлы созданные Тарвеной.";
const std::string kStructureMove = "\n\n" + kMoveFilesSpelt;

struct Reply {
  std::string text;
  bool record = false;
  // The error only starts with `text` (it goes on with the folder's name).
  bool prefix = false;
};

// The documents tab's message for a path longer than the system takes.
const std::string kDocumentsLongPath =
    "Слишком длинный путь к файлу. Выберите конечную папку в корне диска или выберите другие колонки для "
    "создания структуры папок";

struct TabCase {
  std::string key;
  // Command-line options (as tarvena-cli takes them) but the output folder; sample paths
  // are relative to samples/.
  std::map<std::string, std::string> options;
  Reply held_open;
  Reply path_problem;
  bool quotes_system_text = false;
  // An output folder whose path is too long, where the tab measures it before writing.
  std::optional<Reply> too_long = std::nullopt;
  // The tab makes a missing output folder rather than refusing it.
  bool makes_output_folder = false;
};

const std::vector<TabCase>& tab_cases() {
  static const std::vector<TabCase> cases = {
      // The age step writes first and words the failures of its workbook itself.
      {"standard_report",
       {{"template", "standard_report/Эталон.xlsx"}, {"data", "standard_report/Группы"}, {"date", "01.09.2024"}},
       {kGeneral, true},
       {kMoveFiles}},
      {"custom_report",
       {{"template", "standard_report/Эталон.xlsx"},
        {"params", "custom_report/Параметры отчета.xlsx"},
        {"data", "standard_report/Группы"},
        {"date", "01.09.2024"}},
       {kGeneral, true},
       {kMoveFiles}},
      {"merge_groups",
       {{"template", "standard_report/Эталон.xlsx"}, {"data", "standard_report/Группы"}},
       {kCloseMerged},
       {kMoveFiles}},
      {"expiring_documents", {{"data", "expired_docs/Общий файл.xlsx"}}, {kCloseFiles}, {kMoveFiles}},
      {"egisso_prepare",
       {{"register", "egisso_check/Реестр ЛМСЗ.xlsx"}, {"data", "egisso_check/Файлы ЕГИССО"}},
       {kCloseFiles},
       {kRegisterPath},
       false,
       std::nullopt,
       true},
      {"egisso_reconcile",
       {{"data", "egisso_reconcile/Файлы выверки"}},
       {kCloseFiles},
       {kRegisterPath},
       false,
       std::nullopt,
       true},
      {"girvu_prepare", {{"data", "girvu_check/Файлы ГИР ВУ"}}, {kCloseFiles}, {kRegisterPath}, false, std::nullopt, true},
      // A file held open ends the join with the message every other table tool gives.
      {"join_tables",
       {{"params", "table_tools/Соединение/Параметры.xlsx"},
        {"first", "table_tools/Соединение/Список.xlsx"},
        {"first-sheet", "Список"},
        {"second", "table_tools/Соединение/Запрос.xlsx"},
        {"second-sheet", "Ответ"}},
       {kCloseFiles, true},
       {kMoveJoinFiles}},
      // The age step words the failures of its workbook itself.
      {"birth_dates",
       {{"data", "birth_dates/Список с датами рождения.xlsx"}, {"date", "01.09.2024"}, {"column", "Дата рождения"}},
       {kGeneral, true},
       {kMoveFilesSpelt}},
      {"structure_data",
       {{"data", "structuring/Учебные планы"},
        {"sheet", "План"},
        {"title-rows", "4"},
        {"main-column", "2"},
        {"column-count", "5"}},
       {kStructureClose},
       {kStructureMove},
       true},
      {"diff_tables",
       {{"first", "table_tools/Разница/Список педагога.xlsx"}, {"second", "table_tools/Разница/Список куратора.xlsx"}},
       {kCloseFiles, true},
       {kMoveFiles}},
      {"make_documents",
       {{"template", "documents/Шаблон справки.docx"},
        {"data", "documents/Список студентов.xlsx"},
        {"name-column", "ФИО"},
        {"name-type-file", "Справка"}},
       // A name in the way of a document is a failure of the file names' folder, not a save.
       {kDocumentsLongPath},
       {kMoveDocuments},
       false,
       Reply{kDocumentsLongPath}},
      {"prepare_list", {{"data", "prepare_list/Список сотрудников.xlsx"}}, {kCloseFiles}, {kMoveFiles}},
      {"split_table",
       {{"data", "table_tools/Разделение/Студенты.xlsx"}, {"column", "3"}},
       {kCloseWord, true},
       {kMoveFiles}},
  };
  return cases;
}

// The tab's input from its options, as tarvena-cli fills it.
TabInput input_for(const TabForm& form, const TabCase& c, const fs::path& out) {
  TabInput input;
  for (const FormWidget* widget : keyed_widgets(form)) {
    if (widget->option == "out") {
      input.selections[widget->key] = to_utf8(out);
      continue;
    }
    const auto given = c.options.find(widget->option);
    const bool is_given = given != c.options.end();
    switch (widget->kind) {
      case WidgetKind::FileButton:
      case WidgetKind::FolderButton:
        if (is_given)
          input.selections[widget->key] = to_utf8(testing::source_dir() / "samples" / to_path(given->second));
        break;
      case WidgetKind::Entry: input.entries[widget->key] = is_given ? given->second : widget->initial_text; break;
      case WidgetKind::RadioGroup: input.radios[widget->key] = widget->initial; break;
      case WidgetKind::CheckBox: input.checks[widget->key] = widget->initial != 0; break;
      case WidgetKind::Label: break;
    }
  }
  return input;
}

struct Outcome {
  std::vector<Message> messages;
  bool recorded = false;
};

class TabFailuresTest : public ::testing::Test {
 protected:
  Outcome run_tab(const TabCase& c, const fs::path& out) {
    const TabForm* form = find_form(c.key);
    log::reset_for_tests();
    fs::remove(dir_ / "error.log");
    log::configure(dir_ / "error.log");
    CollectingReporter reporter;
    run_handler(form->handler, input_for(*form, c, out), reporter);
    log::reset_for_tests();
    const std::string log = fs::exists(dir_ / "error.log") ? testing::read_file(dir_ / "error.log") : "";
    return {reporter.messages(), log.find("AN ERROR HAS OCCURRED") != std::string::npos};
  }

  // The error of a run that met the failure: the tab's text, after "Ошибка " and the system's
  // text where the tab quotes it.
  static void expect_reply(const Outcome& outcome, const TabCase& c, const Reply& expected, const std::string& what) {
    SCOPED_TRACE(c.key + ": " + what);
    std::vector<std::string> errors;
    for (const Message& m : outcome.messages) {
      if (m.kind == MessageKind::Error) errors.push_back(m.text);
    }
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors.back());
    if (expected.prefix) {
      EXPECT_TRUE(errors[0].starts_with(expected.text)) << errors[0];
    } else if (c.quotes_system_text) {
      EXPECT_TRUE(errors[0].starts_with("Ошибка ")) << errors[0];
      EXPECT_TRUE(errors[0].ends_with(expected.text)) << errors[0];
    } else {
      EXPECT_TRUE(errors[0] == expected.text) << errors[0];
    }
    EXPECT_EQ(outcome.recorded, expected.record);
    for (const Message& m : outcome.messages) EXPECT_NE(m.kind, MessageKind::Info) << m.text;
  }

  FixedClockScope clock_{DateTime::from_parts({2024, 9, 1, 10, 20, 30})};
  testing::TempDir dir_;
};

TEST_F(TabFailuresTest, EveryTabIsCovered) {
  std::vector<std::string> keys;
  for (const TabForm& form : tab_forms()) keys.push_back(form.key);
  std::vector<std::string> covered;
  for (const TabCase& c : tab_cases()) covered.push_back(c.key);
  EXPECT_EQ(covered, keys);
}

TEST_F(TabFailuresTest, MissingFolderAndTooLongPath) {
  const fs::path too_long = dir_ / to_path(std::string(300, 'x'));
  for (const TabCase& c : tab_cases()) {
    const Outcome missing = run_tab(c, dir_ / (c.key + " нет такой папки"));
    if (c.makes_output_folder) {
      EXPECT_FALSE(missing.messages.empty()) << c.key;
      for (const Message& m : missing.messages) EXPECT_NE(m.kind, MessageKind::Error) << c.key << ": " << m.text;
    } else {
      expect_reply(missing, c, c.path_problem, "missing output folder");
    }
    expect_reply(run_tab(c, too_long), c, c.too_long.value_or(c.path_problem), "path too long");
  }
}

// A result file another program holds open: every file a plain run writes is first learned
// from one run, then stands as a folder of its name in the way of the next one.
TEST_F(TabFailuresTest, ResultHeldOpen) {
  for (const TabCase& c : tab_cases()) {
    const fs::path plain = dir_ / (c.key + " плановый");
    const fs::path held = dir_ / (c.key + " занятый");
    fs::create_directories(plain);
    run_tab(c, plain);
    const auto written = testing::files_below(plain);
    ASSERT_FALSE(written.empty()) << c.key;
    for (const std::string& file : written) fs::create_directories(held / to_path(file));
    expect_reply(run_tab(c, held), c, c.held_open, "result held open");
  }
}

// A folder the program may not write to, as a full disk or a read-only medium. An
// administrator writes anyway, so the case only runs for an ordinary user.
TEST_F(TabFailuresTest, FolderThatCannotBeWritten) {
  const fs::path locked = dir_ / "только чтение";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  std::error_code ec;
  fs::create_directory(locked / "проба", ec);
  if (!ec) {
    fs::permissions(locked, fs::perms::owner_all);
    GTEST_SKIP() << "the folder is writable to this user (an administrator)";
  }
  for (const TabCase& c : tab_cases()) expect_reply(run_tab(c, locked), c, c.held_open, "read-only folder");
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace tarvena::run
