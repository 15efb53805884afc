// The summary workbooks as the run writes them, read back from a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/paths.h"
#include "reports/summaries.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The writers put this stamp into the workbook names unchanged, so the names expected below spell
// it out.
constexpr std::string_view kStamp = "10_00_00";

Cell I(std::int64_t v) { return Cell::of_int(v); }

// A general table with the five slice columns and the given extra column.
Table general_table(const std::string& column, const std::vector<Cell>& cells) {
  Table t({"Файл", "Группа", "ФИО", "Текущий_возраст", "Год_рождения", "Статус_ОП", "Пол", column});
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Even rows become ИТ-1 and муж, odd rows ИТ-2 and жен. Ages cycle through 16, 17, 18 and
    // birth years through 2008, 2007, 2006, so four cells give the ages 16, 17, 18, 16. The
    // programme is the same in all rows, which leaves the ОП slice with one group holding the
    // whole table.
    t.append_row({i % 2 ? "ИТ-2" : "ИТ-1", i % 2 ? "ИТ-2" : "ИТ-1", "Студент " + std::to_string(i),
                  I(16 + static_cast<std::int64_t>(i % 3)), I(2008 - static_cast<std::int64_t>(i % 3)),
                  "09.02.07 ИС", i % 2 ? "жен" : "муж", cells[i]});
  }
  return t;
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  // A folder that does not exist makes the iterator throw, so a writer that created nothing fails
  // the test here.
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(to_utf8(entry.path().filename()));
  // Directory order is unspecified. Sorting by bytes makes the expected lists stable and puts
  // "Данные" before "Свод", and the capitals of "ОП" before lower case captions.
  std::sort(names.begin(), names.end());
  return names;
}

Table read(const fs::path& file, const std::string& sheet) { return testing::read_sheet_as_written(file, sheet); }
using testing::column_texts;

TEST(CountingSummaryFiles, FiveSliceFilesWithFromAndNumbersKeptInTheTable) {
  TempDir dir;
  Table t = general_table("Подсчет_Часы", {Cell("10"), Cell(""), Cell("2.5"), Cell("пять")});
  // The writer changes t itself, which the checks on t at the end of this test rely on.
  write_counting_summaries(t, dir.path(), kStamp);

  const fs::path folder = dir / "Своды по колонкам Подсчетов";
  // The doubled "по по" is expected, because the slice captions themselves begin with "по".
  // Counting files have "от" before the stamp; the list and status files do not.
  EXPECT_EQ(files_in(folder),
            (std::vector<std::string>{"Свод по по ОП от 10_00_00.xlsx", "Свод по по возрастам от 10_00_00.xlsx",
                                      "Свод по по годам рождения от 10_00_00.xlsx", "Свод по по группам от 10_00_00.xlsx",
                                      "Свод по по полам от 10_00_00.xlsx"}));
  EXPECT_EQ(list_sheets(folder / "Свод по по ОП от 10_00_00.xlsx"), std::vector<std::string>{"Подсчет_Часы"});
  const Table by_programme = read(folder / "Свод по по ОП от 10_00_00.xlsx", "Подсчет_Часы");
  EXPECT_EQ(by_programme.column_names(), (std::vector<std::string>{"Статус_ОП", "Среднее", "Сумма", "Медиана",
                                                                   "Минимум", "Максимум", "Количество"}));
  // All four rows share one programme and the cells count as 10, 0, 2.5 and 0, so the sum is 12.5
  // and the mean 12.5 / 4 = 3.125. The blank and the word stay in the count of 4.
  EXPECT_EQ(by_programme.row(0)[1].to_text(), "3.125");
  EXPECT_EQ(by_programme.row(0)[2].to_text(), "12.5");
  EXPECT_EQ(by_programme.row(0)[6].to_text(), "4");
  // The numbers stay in the general table for the later files.
  EXPECT_EQ(t.at(0, "Подсчет_Часы").to_text(), "10.0");
  // Text that is no number becomes an integer zero and prints as "0", while the converted "10" is
  // a real and prints as "10.0".
  EXPECT_EQ(t.at(3, "Подсчет_Часы").to_text(), "0");
}

TEST(CountingSummaryFiles, NoCountingColumnNoFolder) {
  TempDir dir;
  Table t = general_table("Статус_Бюджет", {Cell("Бюджет")});
  write_counting_summaries(t, dir.path(), kStamp);
  // Checking the root folder also catches a summary folder that was created and left empty.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ListSummaryFiles, DataSheetsPerValueAndSliceFilesWithoutFrom) {
  TempDir dir;
  // The comma at the end of the last cell yields an empty piece, which becomes a list value of its
  // own. The wholly empty third cell yields no piece.
  Table t = general_table("Список_Кружки", {Cell("Футбол, Шахматы"), Cell("Шахматы"), Cell(""), Cell("Футбол,")});
  const ListValues values = write_list_summaries(t, dir.path(), kStamp);
  ASSERT_EQ(values.size(), 1u);

  const fs::path folder = dir / "Своды по колонкам Списков";
  EXPECT_EQ(files_in(folder),
            (std::vector<std::string>{"Данные по сводам Списков 10_00_00.xlsx", "Свод по по ОП 10_00_00.xlsx",
                                      "Свод по по возрастам 10_00_00.xlsx", "Свод по по годам рождения 10_00_00.xlsx",
                                      "Свод по по группам 10_00_00.xlsx", "Свод по по полам 10_00_00.xlsx"}));
  const fs::path data = folder / "Данные по сводам Списков 10_00_00.xlsx";
  // A sheet is named after the column without "Список_", then an underscore and the value, so the
  // empty value gives the bare "Кружки_".
  EXPECT_EQ(list_sheets(data), (std::vector<std::string>{"Кружки_", "Кружки_Футбол", "Кружки_Шахматы"}));
  // Rows are chosen by whether the cell contains the value. The empty text is contained in any
  // cell, so all four rows appear.
  EXPECT_EQ(read(data, "Кружки_").row_count(), 4u);
  EXPECT_EQ(column_texts(read(data, "Кружки_Шахматы"), 2), (std::vector<std::string>{"Студент 0", "Студент 1"}));

  const Table by_age = read(folder / "Свод по по возрастам 10_00_00.xlsx", "Список_Кружки");
  EXPECT_EQ(by_age.column_names()[0], "Текущий_возраст");
  // Index 1 belongs to the empty value, so the named values start at index 2.
  EXPECT_EQ(by_age.column_names()[2], "Футбол");
  EXPECT_EQ(by_age.column_names()[3], "Шахматы");
  // The first and last rows are both 16 and share one line, leaving three ages and the totals row.
  EXPECT_EQ(column_texts(by_age, 0), (std::vector<std::string>{"16", "17", "18", "Итого"}));
}

// Each list value gets a sheet of the data workbook, 252 to a file.
TEST(ListSummaryFiles, DataWorkbookChunkedBy252Sheets) {
  struct Case {
    int values;
    std::vector<std::pair<std::string, std::size_t>> files;  // name, sheet count
  };
  // A file holds up to 252 sheets, but the stamped name is kept only up to 251 values. At 252
  // there is still one file, already numbered 1. With 300 values the second file takes the
  // remaining 48.
  const std::vector<Case> cases = {
      {251, {{"Данные по сводам Списков 10_00_00.xlsx", 251}}},
      {252, {{"Данные по сводам Списков 1.xlsx", 252}}},
      {253, {{"Данные по сводам Списков 1.xlsx", 252}, {"Данные по сводам Списков 2.xlsx", 1}}},
      {300, {{"Данные по сводам Списков 1.xlsx", 252}, {"Данные по сводам Списков 2.xlsx", 48}}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh folder, so files of the previous case cannot be counted.
    TempDir dir;
    std::vector<Cell> cells;
    // Starting at 1000 keeps all numbers four digits long. Text order then equals number order,
    // and no value is part of another, so each sheet matches one row only.
    for (int i = 0; i < c.values; ++i) cells.emplace_back("В" + std::to_string(1000 + i));
    Table t = general_table("Список_Кружки", cells);
    write_list_summaries(t, dir.path(), kStamp);
    const fs::path folder = dir / "Своды по колонкам Списков";
    std::vector<std::pair<std::string, std::size_t>> found;
    for (const auto& name : files_in(folder)) {
      // Finding the prefix at position 0 keeps the data workbooks and passes over the five slice
      // files.
      if (name.rfind("Данные", 0) == 0) found.emplace_back(name, list_sheets(folder / to_path(name)).size());
    }
    EXPECT_EQ(found, c.files) << c.values;
    EXPECT_EQ(list_sheets(folder / to_path(c.files.front().first)).front(), "Кружки_В1000");
  }
}

// Empty cells give no pieces at all, unlike a trailing comma, so there is no sheet to put in a
// data workbook. The five slice files are written all the same.
TEST(ListSummaryFiles, NoValueAtAllWritesNoDataWorkbook) {
  TempDir dir;
  Table t = general_table("Список_Кружки", {Cell(""), Cell("")});
  write_list_summaries(t, dir.path(), kStamp);
  const auto files = files_in(dir / "Своды по колонкам Списков");
  EXPECT_EQ(files.size(), 5u);
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const auto& f) { return f.rfind("Данные", 0) == 0; }), 0);
}

Table status_general_table() {
  Table t({"Файл", "Группа", "ФИО", "Текущий_возраст", "Год_рождения", "Статус_ОП", "Статус_Пол", "Статус_Бюджет"});
  t.append_row({"ИТ", "ИТ-1", "Иванов", I(17), I(2007), "09.02.07 ИС", "муж", "Бюджет"});
  // The second student has the error text in place of both age and birth year, so these columns
  // mix numbers and text.
  t.append_row({"ЭК", "ЭК-1", "Петрова", Cell("Ошибочное значение!!!"), Cell("Ошибочное значение!!!"),
                "38.02.01 Эк", "жен", "Нет статуса"});
  return t;
}

TEST(StatusSummaryFiles, OwnColumnLeftOutAndFolderReused) {
  TempDir dir;
  const Table t = status_general_table();
  write_status_summaries(t, dir.path(), kStamp);
  write_status_summaries(t, dir.path(), "10_00_01");  // a second run into the same folder

  const fs::path folder = dir / "Своды по колонкам Статусов";
  // Each slice drops the sheet of the column it groups by: ОП is missing here and Пол from the
  // gender file. The group slice drops none.
  EXPECT_EQ(list_sheets(folder / "Свод по по ОП 10_00_00.xlsx"), (std::vector<std::string>{"Пол", "Бюджет"}));
  EXPECT_EQ(list_sheets(folder / "Свод по по группам 10_00_00.xlsx"), (std::vector<std::string>{"ОП", "Пол", "Бюджет"}));
  EXPECT_EQ(list_sheets(folder / "Свод по по полам 10_00_01.xlsx"), (std::vector<std::string>{"ОП", "Бюджет"}));
  const Table budget = read(folder / "Свод по по группам 10_00_00.xlsx", "Бюджет");
  // The slice captioned "по группам" groups by Файл, not by the Группа column.
  EXPECT_EQ(budget.column_names(), (std::vector<std::string>{"Файл", "Бюджет", "Нет статуса", "Итого"}));
  EXPECT_EQ(column_texts(budget, 3), (std::vector<std::string>{"1", "1", "2"}));
  // Five slices times two stamps make ten files, so the second run adds its own and removes
  // nothing.
  EXPECT_EQ(files_in(folder).size(), 10u);
}

// Runs openpyxl (Debian's python3) on a written workbook and returns what the script prints.
std::string inspect_with_openpyxl(const fs::path& file, const std::string& script) {
  const std::string python = testing::system_python();
  TempDir dir;
  const fs::path script_file = dir / "read_workbook_styles.py";
  // The stream is a temporary, closed at the end of this statement, so the script is fully on disk
  // before python starts. The fixed lines define wb for the caller's script.
  std::ofstream(script_file) << "import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n" << script;
  const fs::path out = dir / "out.txt";
  // The quotes keep file names with spaces as one shell argument.
  const std::string command = python + " '" + script_file.string() + "' '" + file.string() + "' > '" + out.string() + "'";
  // A failing script returns empty text, so the caller's comparison fails instead of being
  // skipped.
  if (std::system(command.c_str()) != 0) return "";
  return testing::read_file(out);
}

bool openpyxl_available() {
  const std::string python = testing::system_python();
  // With no python found the empty name stops the test before a command is run.
  return !python.empty() && std::system((python + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0;
}

TEST(StatusOverviewFile, HeaderRowsOfColumnBlocksPaintedInColumnsAAndB) {
  TempDir dir;
  Table t = status_general_table();
  t.append_column("Статус_Учёба", {Cell("Обучается"), Cell("Отчислен")});
  t.append_column("Совершеннолетие", {Cell("несовершеннолетний"), Cell("Ошибочное значение!!!")});
  t.append_column("СПО_Один", {Cell("17 лет"), Cell("Ошибочное значение!!!")});
  t.append_column("Подсчет_Часы", {Cell::of_real(2), Cell::of_real(3)});
  write_status_overview(t, {2, 2, nullptr, OverviewVariant::Standard}, dir.path(), kStamp);

  const fs::path file = dir / "Сводка от 10_00_00.xlsx";
  EXPECT_EQ(list_sheets(file), std::vector<std::string>{"Свод по статусам"});
  const Table overview = read(file, "Свод по статусам");
  EXPECT_EQ(overview.column_names(), (std::vector<std::string>{"Показатель", "Значение"}));
  EXPECT_EQ(overview.at(1, 1).to_text(), "Обучается - 1, Академ - 0, Не указан статус - 0,Отчислено - 1, Всего -  2");

  // The skip comes after the content checks, so those run even without openpyxl.
  if (!openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  // Prints a row only if one of its first three cells has a solid fill. Column C is included to
  // show that the paint stops at B.
  const std::string painted = inspect_with_openpyxl(file, R"(
ws = wb.active
for r in range(1, ws.max_row + 1):
    cells = [ws.cell(r, c) for c in (1, 2, 3)]
    fills = [c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else '-' for c in cells]
    if fills != ['-', '-', '-']:
        print(cells[0].value, fills[0], fills[1], fills[2], cells[0].font.color.rgb)
)");
  // The comparison is exact, so a painted value row would add a line and fail. Only block titles
  // may appear.
  EXPECT_EQ(painted,
            "Статус_СПО-1 00FFA500 00FFA500 - FF000000\n"
            "Статус_ОП 00FFA500 00FFA500 - FF000000\n"
            "Статус_Пол 00FFA500 00FFA500 - FF000000\n"
            "Статус_Бюджет 00FFA500 00FFA500 - FF000000\n"
            "Статус_Учёба 00FFA500 00FFA500 - FF000000\n"
            "Подсчет_Часы 00FFA500 00FFA500 - FF000000\n"
            "Статус_студентов по группам 00FFA500 00FFA500 - FF000000\n");
}

TEST(ColumnSummaryFile, SheetPerColumnMostFrequentFirst) {
  TempDir dir;
  Table t({"ФИО", "Статус_Кто?", "Подсчет_Часы"});
  for (int i = 0; i < 5; ++i) {
    t.append_row({"Студент " + std::to_string(i), i < 2 ? "муж" : "жен", i == 0 ? Cell::of_int(0) : Cell::of_real(5)});
  }
  write_column_summary(t, dir.path(), kStamp);

  const fs::path file = dir / "Свод по каждой колонке таблицы от 10_00_00.xlsx";
  EXPECT_EQ(list_sheets(file), (std::vector<std::string>{"ФИО", "Статус_Кто", "Подсчет_Часы"}));
  const Table who = read(file, "Статус_Кто");
  EXPECT_EQ(who.column_names(), (std::vector<std::string>{"Unnamed: 0", "Количество"}));
  EXPECT_EQ(column_texts(who, 0), (std::vector<std::string>{"жен", "муж"}));
  EXPECT_EQ(column_texts(who, 1), (std::vector<std::string>{"3", "2"}));
  // The four reals come before the single integer zero, and each keeps its own text form.
  EXPECT_EQ(column_texts(read(file, "Подсчет_Часы"), 0), (std::vector<std::string>{"5.0", "0"}));

  if (!openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(inspect_with_openpyxl(file, "print(wb['ФИО'].column_dimensions['A'].width)\n"), "50.0\n");
}

}  // namespace
}  // namespace tarvena
