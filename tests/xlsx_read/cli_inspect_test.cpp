// tarvena-cli sheets and read, run as the user runs them. Skipped when the command-line
// program has not been built in the same build folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int status = -1;
  std::string out;
};

// Runs tarvena-cli with the arguments (already quoted) and keeps its standard output.
CliRun cli(const std::string& arguments) {
  const fs::path program = fs::path(TARVENA_BINARY_DIR) / "tarvena-cli";
  CliRun run;
  FILE* pipe = popen((program.string() + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class CliInspect : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(TARVENA_BINARY_DIR) / "tarvena-cli")) GTEST_SKIP() << "tarvena-cli not built";
  }
  const fs::path students = testing::fixture("xlsx/students.xlsx");
};

TEST_F(CliInspect, SheetsOneALine) {
  const CliRun run = cli("sheets " + quoted(students));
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
    const CliRun run = cli("read " + c.arguments + " " + quoted(students));
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.out, c.json) << c.arguments;
  }
}

TEST_F(CliInspect, UnreadableFilesAreErrorMessages) {
  const CliRun old_format = cli("read " + quoted(testing::fixture("xlsx/bad/old_format.xlsx")));
  EXPECT_EQ(old_format.status, 1);
  EXPECT_NE(old_format.out.find("\"kind\":\"error\""), std::string::npos);
  EXPECT_NE(old_format.out.find("old_format.xlsx"), std::string::npos);

  EXPECT_EQ(cli("read --sheet 'Нет такого' " + quoted(students)).status, 1);
  EXPECT_EQ(cli("sheets " + quoted(testing::fixture("xlsx/нет.xlsx"))).status, 1);
  EXPECT_EQ(cli("read --columns 1:2 " + quoted(students)).status, 2);  // a usage error
}

}  // namespace
}  // namespace tarvena
