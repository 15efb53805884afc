// tarvena-cli sheets and read, run as the user runs them. Skipped when the command-line
// program has not been built in the same build folder.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "support/test_support.h"
#include "xlsx_read/read_support.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::shell_quoted;

CliRun cli(const std::string& arguments) { return testing::run_cli(arguments); }

class CliInspect : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing::cli_program())) GTEST_SKIP() << "tarvena-cli not built";
  }
  const fs::path students = testing::fixture("xlsx/students.xlsx");
};

TEST_F(CliInspect, SheetsOneALine) {
  const CliRun run = cli("sheets " + shell_quoted(students));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find("Пустой")), "Группа 1\nТипы\nЗаголовки\nТолько заголовок\n");
}

TEST_F(CliInspect, ReadPrintsOneJsonObject) {
  struct Case {
    std::string arguments;
    std::string json;
  };
  const Case cases[] = {
      {"--sheet 'Типы' --typed --columns A:D",
       R"({"columns":["Целые","С_пропуском","Дробные","Даты"],"rows":[[1,1.0,1.5,{"datetime":"2005-03-14T00:00:00"}],)"
       R"([2,null,2.0,{"datetime":"2004-12-01T10:15:00"}],[3,3.0,3.0,null]]})"
       "\n"},
      {"--sheet 'Типы' --typed --columns F:G --skip 2 --no-header",
       R"({"columns":[5,6],"rows":[[false,{"time":"14:45:10"}],[true,{"time":"00:00:00"}]]})"
       "\n"},
      {"--sheet 'Пропуски' --no-markers --columns A --skip 11 --header-only", "{\"columns\":[\"NA\"],\"rows\":[]}\n"},
      {"--sheet 'Группа 1' --columns G:G", R"({"columns":["Примечание"],"rows":[["   "],[null],[null],["na"]]})" "\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = cli("read " + c.arguments + " " + shell_quoted(students));
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.out, c.json) << c.arguments;
  }
}

TEST_F(CliInspect, UnreadableFilesAreErrorMessages) {
  const CliRun old_format = cli("read " + shell_quoted(testing::fixture("xlsx/bad/old_format.xlsx")));
  EXPECT_EQ(old_format.status, 1);
  EXPECT_NE(old_format.out.find("\"kind\":\"error\""), std::string::npos);
  EXPECT_NE(old_format.out.find("old_format.xlsx"), std::string::npos);

  EXPECT_EQ(cli("read --sheet 'Нет такого' " + shell_quoted(students)).status, 1);
  EXPECT_EQ(cli("sheets " + shell_quoted(testing::fixture("xlsx/нет.xlsx"))).status, 1);
  EXPECT_EQ(cli("read --columns 1:2 " + shell_quoted(students)).status, 2);  // a usage error
}

// A named pipe would make the reading wait forever: it is a file that cannot be read.
TEST_F(CliInspect, PipesAreMessagesNotWaits) {
  testing::TempDir dir;
  const fs::path pipe = dir / "канал.xlsx";
  if (!testing::make_named_pipe(pipe)) GTEST_SKIP() << "no named pipes in this file system";
  for (const char* command : {"read ", "sheets "}) {
    const CliRun run = testing::run_cli(command + shell_quoted(pipe), "timeout 60 ");
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.out.find("«канал.xlsx»: это не обычный файл"), std::string::npos) << run.out;
  }
}

// Memory running out is the command's error message, not an abort. A sheet of a few
// hundred kilobytes repeating a long text takes far more memory than the limit allows.
TEST_F(CliInspect, OutOfMemoryIsAMessage) {
#ifdef _WIN32
  GTEST_SKIP() << "the memory limit is set through the POSIX shell";
#endif
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit";
#endif
  testing::TempDir dir;
  std::string data;
  for (int r = 1; r <= 200; ++r) data += "<row><c t=\"s\"><v>0</v></c></row>";
  const fs::path path = testing::write_plain_workbook(dir / "повторы.xlsx", "", data,
                                                      "<si><t>" + std::string(1 << 20, 'x') + "</t></si>");
  const CliRun run = testing::run_cli("read " + shell_quoted(path), "ulimit -v 150000; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Не хватило памяти для чтения файла «повторы.xlsx»"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarvena
