// The two workbooks of the indicator report, written into a temporary folder and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/clock.h"
#include "base/paths.h"
#include "reports/report_zolk.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// general_table fills cells by column name, but the list test reads ФИО back as column 2, so
// moving that column breaks the check.
const std::vector<std::string> kColumns = {
    "Файл", "Группа", "ФИО", "Статус_ОП", "Статус_Учёба", "Пол", "Статус_Сиротство", "Статус_Уровень_здоровья",
    "Статус_Соц_стипендия", "Статус_Соц_положение_семьи", "Статус_Питание", "Статус_Родитель_СВО",
    "Статус_Общежитие", "Статус_Выпуск", "Статус_Многодетная_семья", "Статус_КДН", "Статус_ПДН",
    "Статус_Внутр_учет", "Статус_Самовольный_уход", "Текущий_возраст", "Совершеннолетие", "Год_рождения",
};

// Three students studying, one of them an adult orphan; nobody on academic leave.
Table general_table() {
  Table t(kColumns);
  // Builds a row in kColumns order from the few fields that vary. The remaining statuses become
  // empty text, which puts the student in none of their categories.
  auto add = [&](std::string name, Cell year, Cell age, std::string adult, std::string orphan) {
    std::vector<Cell> row;
    for (const auto& column : kColumns) {
      if (column == "ФИО") row.emplace_back(name);
      else if (column == "Файл") row.emplace_back("ИТ");
      else if (column == "Статус_Учёба") row.emplace_back("Обучается");
      else if (column == "Год_рождения") row.push_back(year);
      else if (column == "Текущий_возраст") row.push_back(age);
      else if (column == "Совершеннолетие") row.emplace_back(adult);
      else if (column == "Статус_Сиротство") row.emplace_back(orphan);
      else row.emplace_back("");
    }
    t.append_row(std::move(row));
  };
  // Stands for a birth date that could not be used. Петров therefore counts as studying but as
  // neither adult nor minor, and he gets a row of his own in the table by years.
  const Cell wrong("Ошибочное значение!!!");
  add("Иванов", Cell::of_int(2006), Cell::of_int(18), "совершеннолетний", "дети-сироты, находящиеся под опекой");
  add("Петров", wrong, wrong, "Ошибочное значение!!!", "");
  add("Сидоров", Cell::of_int(2005), Cell::of_int(19), "совершеннолетний", "");
  return t;
}

Table read(const fs::path& file, const std::string& sheet) { return testing::read_sheet_as_written(file, sheet); }
using testing::column_texts;

class ReportZolkFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file names carry the time of the run, so the clock is held at 09:05:07 while the report
    // is written. Without this the paths below, ending in 09_05_07, would not match.
    FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 9, 5, 7}));
    create_report_zolk(general_table(), report_zolk_slices(), dir.path());
  }
  // Declared before the two paths because members are initialised in order and both paths are
  // built from it.
  TempDir dir;
  const fs::path report = dir / "Отчет по стандарту ЗОЛК от 09_05_07.xlsx";
  const fs::path lists = dir / "Списки для отчета по стандарту ЗОЛК от 09_05_07.xlsx";
};

TEST_F(ReportZolkFiles, ReportSheetsInSliceOrderWithLabelsAndTotalsLast) {
  const auto sheets = list_sheets(report);
  // Three tables for each of five slices. The slice by years is the third, so its first table
  // stands at index 2 × 3 = 6.
  ASSERT_EQ(sheets.size(), 15u);
  EXPECT_EQ(sheets.front(), "Соцпаспорт_по группам");
  EXPECT_EQ(sheets[6], "Соцпаспорт_по годам рождения");
  EXPECT_EQ(sheets.back(), "Учет_по ОП");

  const Table years = read(report, "Соцпаспорт_по годам рождения");
  EXPECT_EQ(years.column_name(0), "Unnamed: 0");  // A1 is empty
  EXPECT_EQ(years.column_name(1), "Обучается");
  EXPECT_EQ(column_texts(years, 0), (std::vector<std::string>{"2005", "2006", "Ошибочное значение!!!", "Итого"}));
  // One student for each of 2005, 2006 and the error value, then the total of 3; a wrong birth
  // date does not drop a student from the count.
  EXPECT_EQ(column_texts(years, 1), (std::vector<std::string>{"1", "1", "1", "3"}));
  const Table orphans = read(report, "Сироты_по группам");
  EXPECT_EQ(column_texts(orphans, 0), (std::vector<std::string>{"ИТ", "Итого"}));
  // Row 1 is the totals row, because the orphans table has a single group, ИТ, above it.
  EXPECT_EQ(orphans.at(1, "Из них под опекой").to_text(), "1");
}

TEST_F(ReportZolkFiles, ListSheetsWithEmptyListsAfterTheOthers) {
  const auto sheets = list_sheets(lists);
  ASSERT_EQ(sheets.size(), 44u);
  // Non-empty lists first, in their order: studying, adults, orphans, orphans by guardianship.
  EXPECT_EQ(std::vector<std::string>(sheets.begin(), sheets.begin() + 5),
            (std::vector<std::string>{"Обучается", "Совершеннолетние", "Сироты", "Сироты совер-ние", "Сироты опека"}));
  // Nobody is on leave, so this list is empty and must come after the five filled ones, at index 5
  // or later, although it is second in the order of the lists.
  const auto academic = std::find(sheets.begin(), sheets.end(), "Академ");
  ASSERT_NE(academic, sheets.end());
  EXPECT_GE(academic - sheets.begin(), 5);
  EXPECT_EQ(read(lists, "Академ").column_count(), 0u);  // an empty sheet, not even a header

  const Table studying = read(lists, "Обучается");
  EXPECT_EQ(studying.column_names(), kColumns);
  EXPECT_EQ(column_texts(studying, 2), (std::vector<std::string>{"Иванов", "Петров", "Сидоров"}));
}

// An empty interpreter path ends the check before any command is run. Otherwise the import must
// exit with 0; its error output is discarded to keep the test log readable.
bool openpyxl_available() {
  const std::string python = testing::system_python();
  return !python.empty() && std::system((python + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0;
}

// The sheet has a label column and four table columns. The script looks at columns 1 to 6, so it
// also catches paint that runs one column too far, and it prints any painted row, so a second one
// would change the output.
TEST_F(ReportZolkFiles, TotalsRowPaintedAcrossLabelAndTableColumns) {
  if (!openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  TempDir work;
  const fs::path script = work / "painted_rows.py";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before Python opens it.
  std::ofstream(script) << R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Учет_по полам']
for r in range(1, ws.max_row + 1):
    painted = [c for c in range(1, 7) if ws.cell(r, c).fill.fill_type == 'solid']
    if painted:
        print(ws.cell(r, 1).value, painted, ws.cell(r, 1).fill.fgColor.rgb)
)";
  const fs::path out = work / "out.txt";
  // The report's name contains spaces, so the paths are quoted for the shell.
  const std::string command =
      testing::system_python() + " '" + script.string() + "' '" + report.string() + "' > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::read_file(out), "Итого [1, 2, 3, 4, 5] 00FFA500\n");
}

}  // namespace
}  // namespace tarvena
