// The plain and the highlighting writer of the checkers, and the sheet-name shortening.
#include <string>
#include <vector>

#include "base/errors.h"
#include "steps/check_workbooks.h"
#include "table/writers.h"
#include "workbook_probe.h"

namespace tarvena::check_workbooks {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Takes the rows by value so that each one can be moved into the table. The column names have to
// come first, because a row is appended to a table that already has its columns.
Table table_of(std::vector<std::string> columns, std::vector<std::vector<Cell>> rows) {
  Table t(std::move(columns));
  for (auto& row : rows) t.append_row(std::move(row));
  return t;
}

// Removes the default "Sheet" that the writers leave at the end, so the file on disk lists the
// data sheets alone. The name lists checked below hold no "Sheet1" and no "Для подсчета", so a
// name that is absent has to be passed over.
fs::path save(xlsx::Workbook workbook, const TempDir& dir, const std::string& name) {
  del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
  const fs::path file = dir / name;
  workbook.save(file);
  return file;
}

// The length is counted in characters, not in UTF-8 bytes, and after the replacements. "Дата
// рождения (ДД.ММ.ГГГГ.)" has its blank and its bracket each turned into "_", and the cut at 20
// falls right after "ММ". Line breaks, tabs and "\b" survive in the InMemory mode, while Streaming
// turns each into "_", so "\r\n" gives two.
TEST(CheckSheetNames, ShorteningReplacesCharactersAndCountsCharacters) {
  struct Case {
    std::string column;
    std::size_t length;
    NameChars chars;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Общий свод", 20, NameChars::InMemory, "Общий_свод"},
      {"Данные", 20, NameChars::InMemory, "Данные"},
      {"Дата рождения (ДД.ММ.ГГГГ.)", 20, NameChars::InMemory, "Дата_рождения__ДД.ММ"},
      {"a[b]c'd+e(f)g<h>i:j?k*l|m\\n/o\"p q", 40, NameChars::InMemory, "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q"},
      {"Строка\r\nи\tтаб\b", 20, NameChars::InMemory, "Строка\r\nи\tтаб\b"},
      {"Строка\r\nи\tтаб\b", 20, NameChars::Streaming, "Строка__и_таб_"},
      {"Серия и номер паспорта гражданина", 27, NameChars::InMemory, "Серия_и_номер_паспорта_граж"},
  };
  for (const auto& c : cases) EXPECT_EQ(shorten_sheet_name(c.column, c.length, c.chars), c.expected) << c.column;
}

// The number passed in is used only on a clash: 3 ends up in "овз_инвалид_3", while 4 leaves
// "Другое" as it is. Excel takes names that differ only in case as the same, which is why the
// second name counts as taken.
TEST(CheckSheetNames, NameGivenBeforeGetsNumberWithoutRegardToCase) {
  SheetNameBook book;
  EXPECT_EQ(book.take("ОВЗ_Инвалид", 0), "ОВЗ_Инвалид");
  EXPECT_EQ(book.take("овз_инвалид", 3), "овз_инвалид_3");
  EXPECT_EQ(book.take("Другое", 4), "Другое");
  // A name Excel refuses is still made valid.
  EXPECT_EQ(book.take("a:b", 5), "a_b");
}

// A width is the longest text plus 2: "Название файла" has 14 characters and gives 16, and 70 + 2
// is cut to 60. Whole numbers add nothing, so 2024 under "Год" gives 3 + 2 = 5, and 1 under an
// empty header gives 2.
TEST(PlainWriter, SheetsInOrderHeaderAlwaysWidthsCappedAt60) {
  TempDir dir;
  SheetMap sheets;
  const std::string long_text(70, 'x');
  sheets.set("Критические ошибки", table_of({"Название файла", "Описание ошибки"}, {{"f1", long_text}}));
  sheets.set("Пустой", Table({"Год", "Название"}));
  sheets.set("Числа", table_of({"Год", ""}, {{Cell::of_int(2024), Cell::of_int(1)}}));
  xlsx::Workbook workbook = write_df_to_excel_checking_egisso(sheets);
  EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Критические ошибки", "Пустой", "Числа", "Sheet"}));
  const fs::path file = save(std::move(workbook), dir, "plain.xlsx");

  EXPECT_EQ(list_sheets(file), (std::vector<std::string>{"Критические ошибки", "Пустой", "Числа"}));
  const Table empty = testing::read_back(file, "Пустой");
  EXPECT_EQ(empty.column_names(), (std::vector<std::string>{"Год", "Название"}));
  EXPECT_EQ(empty.row_count(), 0u);
  const Table numbers = testing::read_back(file, "Числа");
  EXPECT_EQ(numbers.at(0, 0), Cell::of_int(2024));

  // GTEST_SKIP leaves the test at once, so the checks that need no openpyxl stand above it and
  // still run.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(testing::column_widths(file, "Критические ошибки", 2), "16.0\n60.0\n");
  EXPECT_EQ(testing::column_widths(file, "Числа", 2), "5.0\n2.0\n");
  EXPECT_EQ(testing::painted_rows(file, "Критические ошибки"), "1: - - / - -\n2: - - / - -\n");
}

// 253 is the first count refused. Each sheet has a name of its own, so none replaces another in
// the map.
TEST(PlainWriter, RefusesMoreThan252Sheets) {
  SheetMap sheets;
  for (int i = 0; i < 253; ++i) sheets.set("Лист " + std::to_string(i), Table({"a"}));
  EXPECT_THROW(write_df_to_excel_checking_egisso(sheets), ExceedingQuantity);
  EXPECT_THROW(write_df_error_egisso_to_excel(sheets), ExceedingQuantity);
}

// A row is painted across all its columns when "Ошибка" stands anywhere in a text from the second
// column on. The header is sheet row 1, so the second and fourth data rows are rows 3 and 5; the
// third, with its error in the first column, stays plain.
TEST(HighlightingWriter, RowsWithErrorsInColumnsTwoToNPainted) {
  TempDir dir;
  SheetMap sheets;
  sheets.set("Общий свод", table_of({"Файл", "ФИО", "СНИЛС"}, {
                                                                  {"f", "Иванов", "12345678901"},
                                                                  {"f", "Ошибка: в значение x", "12345678901"},
                                                                  {"Ошибка: только в первой", "Петров", "1"},
                                                                  {"f", "Сидоров", "текст с Ошибка внутри"},
                                                              }));
  xlsx::Workbook workbook = write_df_error_egisso_to_excel(sheets);
  EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Общий_свод", "Sheet"}));
  const fs::path file = save(std::move(workbook), dir, "highlighted.xlsx");

  const Table back = testing::read_back(file, "Общий_свод");
  EXPECT_EQ(back.row_count(), 4u);
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(testing::painted_rows(file, "Общий_свод"),
            "1: - - - / - - -\n"
            "2: - - - / - - -\n"
            "3: 00FFA500 00FFA500 00FFA500 / FF000000 FF000000 FF000000\n"
            "4: - - - / - - -\n"
            "5: 00FFA500 00FFA500 00FFA500 / FF000000 FF000000 FF000000\n");
}

// The header row goes through the same test as the data. "Ошибка в названии" is the second column
// name, so row 1 is painted; on the other sheet "Ошибка" is the first name, so nothing is.
TEST(HighlightingWriter, FirstColumnErrorAloneNeverPaintsHeaderOnlyByColumnName) {
  TempDir dir;
  SheetMap sheets;
  sheets.set("Данные", table_of({"RecType", "Ошибка в названии", "x"}, {{"Ошибка: значение fact", "a", "b"}}));
  sheets.set("Первая", table_of({"Ошибка", "b"}, {{"Ошибка: 1", "b"}}));
  const fs::path file = save(write_df_error_egisso_to_excel(sheets), dir, "header.xlsx");

  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(testing::painted_rows(file, "Данные"),
            "1: 00FFA500 00FFA500 00FFA500 / FF000000 FF000000 FF000000\n"
            "2: - - - / - - -\n");
  EXPECT_EQ(testing::painted_rows(file, "Первая"), "1: - - / - -\n2: - - / - -\n");
}

// Both names are cut to 20 characters and then differ only in case, so the second gets its
// position in the map, counted from 0. The suffix comes on top of the 20. Widths are 50 + 2 cut to
// 40, and 1 + 2 = 3.
TEST(HighlightingWriter, ClashingShortNamesGetSheetPositionAndWidthsCapAt40) {
  TempDir dir;
  SheetMap sheets;
  sheets.set("Очень длинное название листа номер один", table_of({"a"}, {{std::string(50, 'y')}}));
  sheets.set("очень длинное название листа номер два", table_of({"a"}, {{"z"}}));
  xlsx::Workbook workbook = write_df_error_egisso_to_excel(sheets);
  EXPECT_EQ(workbook.sheet_names(),
            (std::vector<std::string>{"Очень_длинное_назван", "очень_длинное_назван_1", "Sheet"}));
  const fs::path file = save(std::move(workbook), dir, "names.xlsx");
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is not installed";
  EXPECT_EQ(testing::column_widths(file, "Очень_длинное_назван", 1), "40.0\n");
  EXPECT_EQ(testing::column_widths(file, "очень_длинное_назван_1", 1), "3.0\n");
}

}  // namespace
}  // namespace tarvena::check_workbooks
