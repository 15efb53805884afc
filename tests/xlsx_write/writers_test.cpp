// The styled table writers: sheet placement, the sheet-filling procedure, the width and
// "Итого" rules, the sheet names built from data, and plain export.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "package_probe.h"
#include "support/test_support.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using xlsx::CellValue;
using Names = std::vector<std::string>;

// Fills a SheetMap with small tables, hands it to one of the writers and inspects the result. The
// styled writers return a Workbook that is examined in memory and still contains the default
// sheet, which del_sheet can take away afterwards; export_plain writes a file, so its output is
// searched as XML. The header takes sheet row 0, so table row i is normally found at sheet row i +
// 1, or one lower when a label name has a row of its own. The boolean argument of the styled
// writers adds the label column, which moves the table's columns one to the right.
Table table_of(const Names& columns, const std::vector<std::vector<Cell>>& rows) {
  Table table(columns);
  for (const auto& row : rows) table.append_row(row);
  return table;
}

// Row i holds the text "Студент i" and the integer 2000 + i, one text and one numeric column, so a
// misplaced row can be recognised by its values.
Table rows_table(int rows) {
  Table table({"ФИО", "Год"});
  for (int i = 0; i < rows; ++i) table.append_row({Cell("Студент " + std::to_string(i)), Cell::of_int(2000 + i)});
  return table;
}

// Goes through std::string on purpose: a bare character pointer can convert to bool, which is
// another kind a cell may hold.
CellValue text(const char* s) { return CellValue(std::string(s)); }
CellValue integer(std::int64_t v) { return CellValue(v); }

// True when both the orange fill and the explicit black font are present. Fill and font are
// optional, so each is tested before its colour is read. Colours are compared in the eight-digit
// form in which they are stored.
bool highlighted(const xlsx::Workbook& book, const xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col) {
  const xlsx::Style& style = book.styles().style(sheet.style(row, col));
  return style.fill && style.fill->color == "00FFA500" && style.font && style.font->color == "FF000000";
}

TEST(WriteDfToExcel, EmptyTablesGoAfterTheOthersInReverseThenTheDefaultSheet) {
  SheetMap map;
  map.set("A", rows_table(3));
  map.set("B", Table({"ФИО", "Год"}));
  map.set("C", rows_table(2));
  map.set("D", Table());
  const xlsx::Workbook book = write_df_to_excel(map, false);
  // A and C have rows and keep their map order. B and D have none and follow in reverse, D before
  // B, ahead of the default sheet. B has column names and D has none at all, yet both count as
  // empty.
  EXPECT_EQ(book.sheet_names(), (Names{"A", "C", "D", "B", "Sheet"}));
  EXPECT_FALSE(book.find_sheet("B")->last_cell()) << "an empty table leaves its sheet without any cell";
  // The header and two data rows end at index 2.
  EXPECT_EQ(book.find_sheet("C")->last_cell()->row, 2u);
}

TEST(WriteDfToExcel, AnEmptyErrorTableGivesAnEmptySheetBeforeTheDefault) {
  SheetMap map;
  map.set("Ошибки", ErrorTable().table());
  const xlsx::Workbook book = write_df_to_excel(map, false);
  // The empty table's sheet still comes ahead of the default one, so it is found at index 0 below.
  EXPECT_EQ(book.sheet_names(), (Names{"Ошибки", "Sheet"}));
  EXPECT_FALSE(book.sheet(0).last_cell());
}

TEST(WriteDfToExcel, CellsKeepTheirKinds) {
  const DateTime date = DateTime::from_date(2005, 3, 14);
  SheetMap map;
  map.set("Данные", table_of({"Текст", "Целое", "Дробное", "Дата", "Лог", "Пусто"},
                             {{Cell("а"), Cell::of_int(17), Cell::of_real(17.0), Cell(date), Cell::of_bool(false), Cell()}}));
  const xlsx::Workbook book = write_df_to_excel(map, false);
  const xlsx::Worksheet& sheet = book.sheet(0);
  EXPECT_EQ(sheet.value(1, 0), text("а"));
  EXPECT_EQ(sheet.value(1, 1), integer(17));
  EXPECT_EQ(sheet.value(1, 2), CellValue(17.0));
  EXPECT_EQ(sheet.value(1, 3), CellValue(date));
  EXPECT_EQ(sheet.value(1, 4), CellValue(false));
  EXPECT_EQ(sheet.value(1, 5), std::nullopt);
}

TEST(SheetLimit, MoreThan252EntriesAreRefusedBeforeWriting) {
  SheetMap map;
  for (int i = 0; i < 252; ++i) map.set("Лист " + std::to_string(i), rows_table(1));
  // The default sheet is added on top of the 252 entries, hence 253. The limit is on the entries
  // in the map, not on the sheets in the result.
  EXPECT_EQ(write_df_to_excel(map, false).sheet_count(), 253u);
  EXPECT_EQ(write_sheets_to_excel(map, false).sheet_count(), 253u);
  map.set("Лист 252", rows_table(1));
  EXPECT_THROW(write_df_to_excel(map, false), ExceedingQuantity);
  EXPECT_THROW(write_sheets_to_excel(map, false), ExceedingQuantity);
  // This writer does not apply the limit: the same 253 entries pass and give 254 sheets.
  EXPECT_EQ(write_df_to_excel_report_zolk(map, false).sheet_count(), 254u);
}

// Each special character and space becomes "_" and the name is cut to 20 characters. "ОВЗ_Инвалид
// (детства)" has 21, so its closing bracket falls away. The second key matches the first once case
// is ignored and gets "_1", its position in the map; the suffix comes after the cut, so that name
// is 22 characters long.
TEST(WriteDfBigDct, ShortensAndCleansNamesAndSuffixesClashesByPosition) {
  SheetMap map;
  map.set("ОВЗ_Инвалид (детства)", rows_table(1));
  map.set("овз_Инвалид (детства)", rows_table(1));
  map.set("[a]'b+c(d)<e> f:g\"h?i*j|k\\l/m", rows_table(1));
  map.set("Пустая", Table({"ФИО"}));
  const xlsx::Workbook book = write_sheets_to_excel(map, false);
  EXPECT_EQ(book.sheet_names(),
            (Names{"ОВЗ_Инвалид__детства", "овз_Инвалид__детства_1", "_a__b_c_d__e__f_g_h_", "Пустая", "Sheet"}));
  EXPECT_EQ(book.find_sheet("Пустая")->value(0, 0), text("ФИО")) << "a table without rows keeps its header";
}

// Two steps work in turn. "A" clashes with "a" and takes its position, giving "A_2"; that clashes
// with "a_2", so the general name check adds "_1". "SHEET" also ends in "_1" although its position
// is 4, because its clash is with the default sheet and not with another key.
TEST(WriteDfBigDct, NamesThatWouldStillClashOrBeEmptyAreMadeValid) {
  SheetMap map;
  map.set("a_2", rows_table(1));
  map.set("a", rows_table(1));
  map.set("A", rows_table(1));  // "A_2" clashes with "a_2"
  map.set("", rows_table(1));
  map.set("SHEET", rows_table(1));  // the default sheet is still there
  const xlsx::Workbook book = write_sheets_to_excel(map, false);
  EXPECT_EQ(book.sheet_names(), (Names{"a_2", "a", "A_2_1", "Лист", "SHEET_1", "Sheet"}));
}

TEST(WriteDfToExcel, InvalidOrClashingKeysBecomeValidNamesAndKeepTheirData) {
  SheetMap map;
  map.set("ИТ-21/22", rows_table(1));
  // The default sheet holds this name while the data is written, so the table goes to "Sheet_1".
  map.set("Sheet", rows_table(2));
  xlsx::Workbook book = write_df_to_excel(map, false);
  // Takes away the default sheet alone. Had the table been written under the plain name "Sheet",
  // this call would have deleted its data.
  del_sheet(book, {"Sheet", "Sheet1", "Для подсчета"});
  EXPECT_EQ(book.sheet_names(), (Names{"ИТ-21_22", "Sheet_1"}));
  EXPECT_EQ(book.sheet(1).last_cell()->row, 2u);
}

TEST(WriteDfToExcelReportZolk, KeepsMapOrderAndHeadersOfEmptyTables) {
  SheetMap map;
  map.set("A", rows_table(2));
  map.set("B", Table({"Показатель", "Значение"}));
  map.set("C", rows_table(1));
  const xlsx::Workbook book = write_df_to_excel_report_zolk(map, false);
  // The table without rows stays in second place, unlike in write_df_to_excel, which moves such
  // tables behind the others.
  EXPECT_EQ(book.sheet_names(), (Names{"A", "B", "C", "Sheet"}));
  EXPECT_EQ(book.sheet(1).value(0, 1), text("Значение"));
  // "Значение" has 8 letters, plus 2. The width rule applies to a header with no data below it.
  EXPECT_EQ(book.sheet(1).column_width(1), 10.0);
}

TEST(DelSheet, RemovesTheListedSheetsItHasAndIgnoresTheRest) {
  SheetMap map;
  map.set("Для подсчета", rows_table(1));
  map.set("Итоги", rows_table(1));
  xlsx::Workbook book = write_df_to_excel(map, false);
  // Names the workbook does not have, such as "Sheet1", are skipped without an error, so one fixed
  // list can serve for different workbooks.
  del_sheet(book, {"Sheet", "Sheet1", "Для подсчета", "для подсчета"});
  EXPECT_EQ(book.sheet_names(), Names{"Итоги"});
}

TEST(FillSheet, LabelsAndTheLabelNameRow) {
  Table unnamed = rows_table(2);
  unnamed.set_labels({Cell("ИТ-1"), Cell("ИТ-2")});
  // A copy with the same labels, so the label name is the one difference between the two sheets.
  Table named = unnamed;
  named.set_label_name("Группа");
  SheetMap map;
  map.set("Без имени", unnamed);
  map.set("С именем", named);
  const xlsx::Workbook book = write_df_to_excel(map, true);

  const xlsx::Worksheet& first = book.sheet(0);
  EXPECT_EQ(first.value(0, 0), std::nullopt) << "the label column has an empty header cell";
  EXPECT_EQ(first.value(0, 1), text("ФИО"));
  EXPECT_EQ(first.value(1, 0), text("ИТ-1")) << "data from row 2";
  EXPECT_EQ(first.value(1, 1), text("Студент 0"));

  const xlsx::Worksheet& second = book.sheet(1);
  EXPECT_EQ(second.value(1, 0), text("Группа"));
  EXPECT_EQ(second.value(1, 1), std::nullopt) << "the label name stands alone in its row";
  EXPECT_EQ(second.value(2, 0), text("ИТ-1")) << "data from row 3";
  // The label name pushes the data down by one, and the label column pushes it right by one: the
  // second student's year, at table position (1, 1), lands at (3, 2).
  EXPECT_EQ(second.value(3, 2), integer(2001));
  EXPECT_EQ(second.last_cell()->row, 3u);
}

TEST(FillSheet, HeaderlessTablesWriteTheirColumnNamesAsNumbers) {
  Table table = table_of({"0", "1"}, {{Cell("а"), Cell("б")}});
  // The flag decides the kind of the header cells: with it the name "1" is written as the integer
  // 1, and without it the same name stays text.
  table.set_positional_names(true);
  Table named = table_of({"0", "1"}, {{Cell("а"), Cell("б")}});
  SheetMap map;
  map.set("Без заголовка", table);
  map.set("Заголовок", named);
  const xlsx::Workbook book = write_df_to_excel(map, false);
  EXPECT_EQ(book.sheet(0).value(0, 1), integer(1));
  EXPECT_EQ(book.sheet(1).value(0, 1), text("1"));
}

TEST(WidthRule, LongestTextInCharactersPlusTwoNumbersDoNotCount) {
  struct Case {
    std::string header;
    std::vector<Cell> cells;
    double width;
  };
  // 1999999 would need a width of 9 if numbers counted, but "Год" decides with 3 + 2. The date is
  // ignored in the same way and leaves 13 + 2 for its header. The full name has 22 characters and
  // gives 24; the 300 letters would give 302 and stop at 255.
  const Case cases[] = {
      {"Год", {Cell::of_int(2005), Cell::of_int(1999999)}, 5},          // numbers only: the header counts
      {"", {Cell::of_int(2005), Cell::of_real(123456.5)}, 2},           // no text at all
      {"Дата_рождения", {Cell(DateTime::from_date(2005, 3, 14))}, 15},  // characters, not bytes
      {"ФИО", {Cell("Иванова Мария Петровна"), Cell()}, 24},
      {"Ё", {Cell(std::string(300, 'x'))}, 255},  // Excel's widest column
  };
  for (const Case& c : cases) {
    Table table({c.header});
    for (const Cell& cell : c.cells) table.append_row({cell});
    SheetMap map;
    map.set("Лист", table);
    const xlsx::Workbook book = write_df_to_excel(map, false);
    EXPECT_EQ(book.sheet(0).column_width(0), c.width) << c.header;
  }
}

// Texts are measured once per distinct text of the workbook: a text in several columns or
// sheets counts in each, a cap holds whatever comes after it is reached, and bytes that
// are not UTF-8 count as one character each.
TEST(WidthRule, TextsSharedByColumnsAndSheetsAndTheCap) {
  xlsx::Workbook book;
  xlsx::Worksheet& first = book.sheet(0);
  // The last literal is split in two because a hexadecimal escape takes every hex digit that
  // follows, and "a" is one. Its two invalid bytes and the letter make 3 characters, so the width
  // is 5.
  const std::vector<std::vector<std::string>> columns = {
      {"abc", "Ёжик"}, {"Ёжик"}, {std::string(40, 'x'), "y", std::string(60, 'z')}, {"\xFF\xFE" "a"}};
  for (std::uint32_t c = 0; c < columns.size(); ++c) {
    for (std::uint32_t r = 0; r < columns[c].size(); ++r) first.write_text(r, c, columns[c][r]);
  }
  set_text_widths(first, 20.0);
  // Column 0 takes the longer of its two texts, 4 + 2. Column 2 reaches the cap at its first text,
  // which would need 42, and the shorter and longer ones after it leave the 20 unchanged.
  const std::optional<double> expected_first[] = {6, 6, 20, 5};
  for (std::uint32_t c = 0; c < 4; ++c) EXPECT_EQ(first.column_width(c), expected_first[c]) << "column " << c;

  xlsx::Worksheet& second = book.add_sheet("Второй");
  second.write_text(0, 0, "Ёжик");
  second.write_text(0, 1, std::string(40, 'x'));
  set_text_widths(second);
  EXPECT_EQ(second.column_width(0), 6.0);
  EXPECT_EQ(second.column_width(1), 42.0) << "the first sheet's cap does not stay with the text";
  EXPECT_EQ(second.column_width(2), std::nullopt);
}

TEST(WidthRule, LabelColumnAndColumnsWithoutValues) {
  Table table = table_of({"Количество"}, {{Cell::of_int(3)}, {Cell::of_int(4)}});
  SheetMap map;
  map.set("Лист", table);
  const xlsx::Workbook book = write_df_to_excel(map, true);
  // No labels were set, so the column is filled with numbers, which do not count. An empty header
  // adds nothing, and the 2 is the margin alone.
  EXPECT_EQ(book.sheet(0).column_width(0), 2.0) << "numeric labels under an empty header";
  EXPECT_EQ(book.sheet(0).column_width(1), 12.0);
  EXPECT_EQ(book.sheet(0).column_width(2), std::nullopt) << "no width beyond the last column";
}

TEST(HighlightRule, TotalRowsArePaintedAcrossTheWrittenColumns) {
  Table table = table_of({"Группа", "Кол-во", "Доля"}, {{Cell("ИТ-1"), Cell::of_int(3), Cell()},
                                                       {Cell("Всего Итого:"), Cell::of_int(3), Cell()},
                                                       {Cell("итого"), Cell::of_int(3), Cell()}});
  Table labelled = table;
  // The labels put the total on a different row than the table's first column does, so the two
  // workbooks show which cell the rule reads.
  labelled.set_labels({Cell("ИТ-1"), Cell("ИТ-2"), Cell("Итого")});
  SheetMap plain_map, labelled_map;
  plain_map.set("Лист", table);
  labelled_map.set("Лист", labelled);

  const xlsx::Workbook plain = write_df_to_excel(plain_map, false);
  const xlsx::Worksheet& p = plain.sheet(0);
  // Sheet row 2 is "Всего Итого:", so the word may stand anywhere in the first cell. The paint
  // covers all three columns, including the one without a value.
  for (std::uint32_t col = 0; col < 3; ++col) EXPECT_TRUE(highlighted(plain, p, 2, col)) << col;
  EXPECT_FALSE(highlighted(plain, p, 2, 3)) << "nothing beyond the table's columns";
  EXPECT_FALSE(highlighted(plain, p, 1, 0));
  EXPECT_FALSE(highlighted(plain, p, 3, 0)) << "the test is case-sensitive";
  EXPECT_FALSE(highlighted(plain, p, 0, 0));
  EXPECT_EQ(p.value(2, 2), std::nullopt) << "a painted empty cell stays empty";

  const xlsx::Workbook with_labels = write_df_to_excel(labelled_map, true);
  const xlsx::Worksheet& l = with_labels.sheet(0);
  // The label column counts among the written ones, so four columns are painted here instead of
  // three.
  for (std::uint32_t col = 0; col < 4; ++col) EXPECT_TRUE(highlighted(with_labels, l, 3, col)) << col;
  EXPECT_FALSE(highlighted(with_labels, l, 3, 4));
  EXPECT_FALSE(highlighted(with_labels, l, 2, 1)) << "with labels the first cell is the label";
  EXPECT_EQ(l.value(3, 0), text("Итого"));
}

TEST(HighlightRule, HeaderRowIsPaintedWhenAColumnNameMentionsTotal) {
  SheetMap map;
  map.set("Лист", table_of({"Итого по группе", "Число"}, {{Cell("ИТ-1"), Cell::of_int(1)}}));
  const xlsx::Workbook book = write_df_to_excel(map, false);
  // Column 1 is painted although its own name, "Число", does not contain the word: one match in
  // the header row colours the whole row.
  EXPECT_TRUE(highlighted(book, book.sheet(0), 0, 1));
  EXPECT_FALSE(highlighted(book, book.sheet(0), 1, 1));
}

TEST(ExportPlain, OneSheetWithABoldBorderedHeaderAndPlainData) {
  testing::TempDir dir;
  Table table = table_of({"ФИО", "Год"}, {{Cell("Итого"), Cell::of_int(2005)}});
  // Called without a name or a label choice, this gives a sheet called "Sheet1" and no label
  // column. The call below sets both.
  export_plain(table, dir / "plain.xlsx");
  export_plain(table, dir / "named.xlsx", "Свод", true);

  const std::string workbook = testing::entry_text(dir / "plain.xlsx", "xl/workbook.xml");
  EXPECT_NE(workbook.find("<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"), std::string::npos);
  const std::string sheet = testing::entry_text(dir / "plain.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.find("<cols>"), std::string::npos) << "no widths";
  EXPECT_NE(sheet.find("<c r=\"A1\" s=\"1\" t=\"s\">"), std::string::npos);
  // No s attribute means the default style. The "Итого" row is left plain on purpose, as the
  // highlight belongs to the styled writers.
  EXPECT_NE(sheet.find("<c r=\"A2\" t=\"s\">"), std::string::npos) << "data unstyled, nothing highlighted";
  const std::string styles = testing::entry_text(dir / "plain.xlsx", "xl/styles.xml");
  EXPECT_NE(styles.find("<font><b/></font>"), std::string::npos);
  EXPECT_NE(styles.find("<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/>"
                        "<bottom style=\"thin\"/><diagonal/></border>"),
            std::string::npos);
  EXPECT_NE(styles.find("<alignment horizontal=\"center\" vertical=\"top\"/>"), std::string::npos);

  const std::string named = testing::entry_text(dir / "named.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_NE(testing::entry_text(dir / "named.xlsx", "xl/workbook.xml").find("<sheet name=\"Свод\""), std::string::npos);
  // Labels that were not set are numbered from 0, and the first one stands in A2 under an empty
  // header cell.
  EXPECT_NE(named.find("<c r=\"A2\" s=\"1\"><v>0</v></c>"), std::string::npos) << "labels styled like the header";
}

TEST(ExportPlain, SeveralTablesInOneFile) {
  testing::TempDir dir;
  SheetMap map;
  map.set("1 таблица Дубликаты", rows_table(1));
  map.set("2 таблица Дубликаты", rows_table(2));
  export_plain(map, dir / "dups.xlsx", true);
  const std::string workbook = testing::entry_text(dir / "dups.xlsx", "xl/workbook.xml");
  // The closing tag right after the second sheet shows that no default sheet is added to a plain
  // export.
  EXPECT_NE(workbook.find("<sheet name=\"1 таблица Дубликаты\" sheetId=\"1\" r:id=\"rId1\"/>"
                          "<sheet name=\"2 таблица Дубликаты\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"),
            std::string::npos);
}

}  // namespace
}  // namespace tarvena
