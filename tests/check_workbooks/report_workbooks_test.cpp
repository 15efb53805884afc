// The error, duplicates, counts and mixing workbooks, written and read back.
#include <string>
#include <vector>

#include "base/paths.h"
#include "rules/cells/mixing.h"
#include "steps/check_workbooks.h"
#include "workbook_probe.h"

namespace tarvena::check_workbooks {
namespace {

namespace fs = std::filesystem;
using testing::read_back;
using testing::TempDir;
using testing::texts_of;

// The callers pass the time as text, so no fixed clock is needed and the file names below are
// known in advance.
constexpr std::string_view kStamp = "10_00_00";

// Takes the rows by value and moves them into the table. Each row must have as many cells as there
// are columns.
Table table_of(std::vector<std::string> columns, std::vector<std::vector<Cell>> rows) {
  Table t(std::move(columns));
  for (auto& row : rows) t.append_row(std::move(row));
  return t;
}

// Gives a braced list its type inside EXPECT_EQ. The macro would split a bare list at its commas;
// the parentheses of this call keep it together.
std::vector<std::string> names(std::vector<std::string> v) { return v; }

// The "Unnamed: 1" column gets no sheet even though it holds an error. Row numbers are those of
// the source sheet, where the header is row 1: index 0 becomes 2 and index 2 becomes 4.
TEST(ErrorWorkbook, SheetPerColumnWithErrorsFirstColumnIncludedUnnamedSkipped) {
  TempDir dir;
  const Table source = table_of({"RecType", "Unnamed: 1", "SNILS_recip", "Gender_recip"},
                                {
                                    {"Ошибка: значение fact", "Ошибка: x", "12345678901", "М"},
                                    {"Fact", "", "Ошибка: В СНИЛС", "Ж"},
                                    {"Ошибка: пусто", "", "Ошибка: еще", "М"},
                                });
  const fs::path file = dir / "Базовые ошибки f.xlsx";
  ASSERT_TRUE(write_error_workbook(source, column_sheet_names(), file));

  EXPECT_EQ(list_sheets(file), names({"RecType", "SNILS_recip"}));
  const Table rec = read_back(file, "RecType");
  EXPECT_EQ(rec.column_names(), names({"№ строки с ошибкой в исходном файле", "RecType"}));
  EXPECT_EQ(texts_of(rec, 0), names({"2", "4"}));
  EXPECT_EQ(texts_of(rec, 1), names({"Ошибка: значение fact", "Ошибка: пусто"}));
  EXPECT_EQ(texts_of(read_back(file, "SNILS_recip"), 0), names({"3", "4"}));
}

TEST(ErrorWorkbook, NoErrorWritesNothingAndLabelsGiveRowNumbers) {
  TempDir dir;
  const fs::path none = dir / "none.xlsx";
  // Neither text counts as an error: the second has the word in lower case, without the colon.
  // With nothing to report the call returns false and creates no file.
  EXPECT_FALSE(write_error_workbook(table_of({"a"}, {{"Не заполнено"}, {"ошибка"}}), column_sheet_names(), none));
  EXPECT_FALSE(fs::exists(none));

  // Rows joined from several files keep their row in their own file through the labels.
  Table joined = table_of({"ФИО"}, {{"Ошибка: 1"}, {"ok"}, {"Ошибка: 2"}});
  // The number is the label plus 2, not the position plus 2: label 7 gives 9, and the third row
  // with label 0 gives 2, as the first row of another file would.
  joined.set_labels({Cell::of_int(7), Cell::of_int(0), Cell::of_int(0)});
  const fs::path file = dir / "joined.xlsx";
  ASSERT_TRUE(write_error_workbook(joined, column_sheet_names(), file));
  EXPECT_EQ(texts_of(read_back(file, "ФИО"), 0), names({"9", "2"}));
}

// Blanks become underscores and the name is cut to 27 characters. The two results then differ only
// in the case of the first letter, which Excel treats as the same sheet name, so the second gets
// "_2". At 29 characters it still fits Excel's limit of 31.
TEST(ErrorWorkbook, ShortenedNamesOfTheListPreparation) {
  TempDir dir;
  const std::string a = "Серия и номер паспорта гражданина РФ";
  const std::string b = "серия и номер паспорта гражданина другой";
  const Table source = table_of({"x", a, b}, {{"1", "Ошибка: a", "Ошибка: b"}});
  const fs::path file = dir / "Ошибки.xlsx";
  ASSERT_TRUE(write_error_workbook(source, shortened_sheet_names(27), file));
  EXPECT_EQ(list_sheets(file), names({"Серия_и_номер_паспорта_граж", "серия_и_номер_паспорта_граж_2"}));
}

// Empty cells count as duplicates of one another, so rows 5 and 6 are listed, after the filled
// values. Every column of the source is kept beside the row number, so the reader sees the whole
// row. A column whose values are all different gets no sheet.
TEST(DuplicatesWorkbook, DuplicatedRowsSortedWithEmptyLastAndAllColumns) {
  TempDir dir;
  const Table source = table_of({"Буква", "Номер", "Единственные"}, {
                                                                       {"А", Cell::of_int(1), "x1"},
                                                                       {"Б", Cell::of_int(2), "x2"},
                                                                       {"А", Cell::of_int(3), "x3"},
                                                                       {Cell(), Cell::of_int(4), "x4"},
                                                                       {Cell(), Cell::of_int(5), "x5"},
                                                                   });
  const fs::path file =
      write_duplicates_workbook(source, {"Буква", "Единственные"}, column_sheet_names(), dir.path(), kStamp);
  EXPECT_EQ(file, dir / "Дубликаты в каждой колонке 10_00_00.xlsx");

  EXPECT_EQ(list_sheets(file), names({"Буква"}));
  const Table sheet = read_back(file, "Буква");
  EXPECT_EQ(sheet.column_names(), names({"№ строки дубликата ", "Буква", "Номер", "Единственные"}));
  EXPECT_EQ(texts_of(sheet, 0), names({"2", "4", "5", "6"}));
  EXPECT_EQ(texts_of(sheet, 1), names({"А", "А", "", ""}));
  EXPECT_EQ(texts_of(sheet, 3), names({"x1", "x3", "x4", "x5"}));
}

// "б" occurs once and is left out. The numbers come before the texts although the first row holds
// a text.
TEST(DuplicatesWorkbook, NumbersBeforeTextsAndSingleEmptySheetWithoutDuplicates) {
  TempDir dir;
  const Table source = table_of({"Пол"}, {{"Ошибка: 3"}, {Cell::of_int(2)}, {"Ошибка: 3"}, {Cell::of_int(2)}, {"б"}});
  const fs::path file = write_duplicates_workbook(source, {"Пол"}, column_sheet_names(), dir.path(), kStamp);
  EXPECT_EQ(texts_of(read_back(file, "Пол"), 1), names({"2", "2", "Ошибка: 3", "Ошибка: 3"}));

  // A second folder, because the same stamp would give the same file name as above.
  TempDir other;
  const fs::path empty =
      write_duplicates_workbook(table_of({"a"}, {{"1"}, {"2"}}), {"a"}, column_sheet_names(), other.path(), kStamp);
  // A workbook must have at least one sheet, so an empty one is written when there is nothing to
  // list.
  EXPECT_EQ(list_sheets(empty).size(), 1u);
  EXPECT_EQ(read_back(empty, list_sheets(empty)[0]).column_count(), 0u);
}

// "А" occurs twice and "Б" once, so the total is 3 and not 5: the two empty cells are in neither
// the lines nor the total.
TEST(CountsWorkbook, MostFrequentFirstTotalAndEmptyNotCounted) {
  TempDir dir;
  const Table source = table_of({"Буква", "Пол"}, {
                                                      {"А", Cell::of_int(1)},
                                                      {"Б", Cell::of_int(2)},
                                                      {"А", Cell::of_int(2)},
                                                      {Cell(), Cell::of_int(1)},
                                                      {Cell(), Cell()},
                                                  });
  const fs::path file = write_counts_workbook(source, column_sheet_names(), dir.path(), kStamp);
  EXPECT_EQ(file, dir / "Количество 10_00_00.xlsx");
  EXPECT_EQ(list_sheets(file), names({"Буква", "Пол"}));

  const Table letters = read_back(file, "Буква");
  EXPECT_EQ(letters.column_names(), names({"Unnamed: 0", "Количество"}));
  EXPECT_EQ(texts_of(letters, 0), names({"А", "Б", "Итого"}));
  EXPECT_EQ(texts_of(letters, 1), names({"2", "1", "3"}));
  // Equal counts keep the order of first appearance.
  const Table genders = read_back(file, "Пол");
  EXPECT_EQ(texts_of(genders, 0), names({"1", "2", "Итого"}));
  EXPECT_EQ(texts_of(genders, 1), names({"2", "2", "4"}));

  // Stands last so that the checks above still run on a machine without openpyxl, which is needed
  // only to read the widths.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(testing::column_widths(file, "Буква", 2), "50.0\nNone\n");
}

// The sheets are named by the position of their column, counted from 1, whatever the column is
// called.
TEST(CountsWorkbook, SheetsNumberedByPosition) {
  TempDir dir;
  const fs::path file =
      write_counts_workbook(table_of({"ФИО", "Пол"}, {{"a", "b"}}), numbered_sheet_names(), dir.path(), kStamp);
  EXPECT_EQ(list_sheets(file), names({"1", "2"}));
}

TEST(MixingWorkbook, ReportsOnlyShortenedNameSortedWithRowNumbers) {
  TempDir dir;
  const std::string column = "Полное наименование школы";  // 25 characters, spaces inside
  Table source({"ФИО", column});
  // The second name has a Latin "o" and the fourth a Latin "A"; the other two are wholly Cyrillic
  // and must give no report. These letters look alike, so retyping a name can quietly undo the
  // test.
  for (const char* org : {"Колледж", "Кoлледж связи", "Школа", "Aгентство"}) {
    source.append_row({"Иванов", rules::check_mixing(Cell(org))});
  }
  const fs::path file = write_mixing_workbook(source, dir.path(), kStamp);
  EXPECT_EQ(file, dir / "Смешения русских и английских букв в словах 10_00_00.xlsx");

  // The sheet's name is cut to 20 characters, blanks replaced, while the column inside keeps its
  // full name. "ФИО" has no report and gets no sheet.
  EXPECT_EQ(list_sheets(file), names({"Полное_наименование_"}));
  const Table sheet = read_back(file, "Полное_наименование_");
  EXPECT_EQ(sheet.column_names(), names({"№ строки смешения ", "ФИО", column}));
  // Sorted by the report texts: after the same beginning, Latin «A» comes before «К».
  EXPECT_EQ(texts_of(sheet, 0), names({"5", "3"}));
  // The first line is the one from row 5, so its report must quote the name with the Latin "A".
  EXPECT_NE(texts_of(sheet, 2)[0].find("Aгентство"), std::string::npos);
  EXPECT_EQ(texts_of(sheet, 1), names({"Иванов", "Иванов"}));
}

// As with the duplicates, the file is written even when there is nothing to report.
TEST(MixingWorkbook, SingleEmptySheetWithoutReports) {
  TempDir dir;
  const fs::path file = write_mixing_workbook(table_of({"a"}, {{"Иванов"}}), dir.path(), kStamp);
  EXPECT_EQ(list_sheets(file).size(), 1u);
}

}  // namespace
}  // namespace tarvena::check_workbooks
