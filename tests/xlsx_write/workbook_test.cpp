// The workbook writer: sheet order and names, cells and their read-back, styles stored
// exactly as given, streaming sheets, and saving safely.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "base/errors.h"
#include "package_probe.h"
#include "support/test_support.h"
#include "xlsx/read_workbook.h"
#include "xlsx/workbook.h"

namespace tarvena::xlsx {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// Repeats whole UTF-8 sequences, so 32 copies of "Ё" are 32 characters but 64 bytes. That lets the
// name tests tell a limit in characters from one in bytes. A count of zero or less gives an empty
// string.
std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(WorkbookSheets, NewWorkbookHoldsOneSheetNamedSheet) {
  Workbook book;
  EXPECT_EQ(book.sheet_names(), std::vector<std::string>{"Sheet"});
}

// Each position refers to the list as it stands at that call: A at 0 gives A, Sheet; B at 0 gives
// B, A, Sheet; C at 1 gives B, C, A, Sheet. Position 99 lies past the end and appends, as does a
// call without a position.
TEST(WorkbookSheets, InsertsBeforeTheSheetAtAPosition) {
  Workbook book;
  book.add_sheet("A", 0);
  book.add_sheet("B", 0);
  book.add_sheet("C", 1);
  book.add_sheet("D", 99);
  book.add_sheet("E");
  EXPECT_EQ(book.sheet_names(), (std::vector<std::string>{"B", "C", "A", "Sheet", "D", "E"}));
}

// Removal matches letter case exactly, unlike the duplicate check, and a name that is not found
// returns false instead of throwing.
TEST(WorkbookSheets, RemovesByExactNameOnly) {
  Workbook book;
  book.add_sheet("Данные");
  EXPECT_FALSE(book.remove_sheet("sheet"));
  EXPECT_FALSE(book.remove_sheet("данные"));
  EXPECT_TRUE(book.remove_sheet("Sheet"));
  EXPECT_EQ(book.sheet_names(), std::vector<std::string>{"Данные"});
}

TEST(WorkbookSheets, RefusesNamesExcelRejects) {
  const std::string bad_names[] = {
      "", "a:b", "a\\b", "a/b", "a?b", "a*b", "a[b", "a]b", "'a", "a'", "tab\there", "line\nbreak",
      repeat("Ё", 32),
      "bad\xFFutf8",
  };
  for (const std::string& name : bad_names) {
    // A new workbook for each name, so that a refusal can come from the name itself and not from a
    // clash with an earlier one.
    Workbook book;
    EXPECT_THROW(book.add_sheet(name), std::invalid_argument) << name;
  }
  Workbook book;
  // 31 characters pass although they take 62 bytes; the 32 in the list above are one too many.
  EXPECT_NO_THROW(book.add_sheet(repeat("Ё", 31)));
  // An apostrophe is refused at either end of a name but accepted inside it. The characters XML
  // reserves are accepted too, so they have to be escaped when the file is written.
  EXPECT_NO_THROW(book.add_sheet("Д'Артаньян (1) + <2> & \"3\""));
}

TEST(WorkbookSheets, RefusesADuplicateWithoutRegardToCase) {
  Workbook book;
  book.add_sheet("Ёлки Группа");
  // The comparison has to fold Cyrillic letters as well as ASCII ones.
  EXPECT_THROW(book.add_sheet("ёлки группа"), std::invalid_argument);
  EXPECT_THROW(book.add_sheet("SHEET"), std::invalid_argument);
  EXPECT_THROW(book.rename_sheet("Sheet", "ЁЛКИ ГРУППА"), std::invalid_argument);
  book.rename_sheet("Sheet", "sheet");  // its own name in other letters
  EXPECT_EQ(book.sheet_names(), (std::vector<std::string>{"sheet", "Ёлки Группа"}));
  EXPECT_TRUE(book.has_sheet_like("ЁЛКИ группа"));
}

TEST(WorksheetCells, EveryKindReadsBack) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  const DateTime date = DateTime::from_date(2005, 3, 14);
  const TimeOfDay time = TimeOfDay::from_parts(9, 5, 7);
  sheet.write_text(0, 0, "Иванов");
  sheet.write_integer(0, 1, -17);
  sheet.write_number(0, 2, 2.5);
  sheet.write_datetime(0, 3, date);
  sheet.write_time(0, 4, time);
  sheet.write_bool(0, 5, true);
  sheet.write(0, 6, CellValue(std::string("через вариант")));
  EXPECT_EQ(sheet.value(0, 0), CellValue(std::string("Иванов")));
  // Spelling out std::int64_t selects the integer kind, which the sheet keeps apart from the
  // floating-point kind of the next cell.
  EXPECT_EQ(sheet.value(0, 1), CellValue(std::int64_t{-17}));
  EXPECT_EQ(sheet.value(0, 2), CellValue(2.5));
  EXPECT_EQ(sheet.value(0, 3), CellValue(date));
  EXPECT_EQ(sheet.value(0, 4), CellValue(time));
  EXPECT_EQ(sheet.value(0, 5), CellValue(true));
  EXPECT_EQ(sheet.value(0, 6), CellValue(std::string("через вариант")));
  // A cell that was not written reads as nullopt, which differs from holding an empty text.
  EXPECT_EQ(sheet.value(0, 7), std::nullopt);
}

TEST(WorksheetCells, FormulasAreComputedOnOpening) {
  TempDir dir;
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  sheet.write_integer(0, 0, 2);
  // The leading "=" belongs to what a user types, not to the stored formula: "=A1*2" is kept as
  // "A1*2", the same form as the Formula value in the next call, which has no sign at all.
  sheet.write_formula(1, 0, "=A1*2");
  sheet.write(1, 1, CellValue(Formula{"IF(A1>1,\"да\",\"нет\")"}));
  Worksheet& stream = book.add_sheet("Поток", SheetMode::Streaming);
  stream.write_formula(0, 0, "SUM(Sheet!A1:A2)");
  EXPECT_EQ(sheet.value(1, 0), CellValue(Formula{"A1*2"}));
  book.save(dir / "book.xlsx");
  // The formula cells carry no <v> result, so the workbook must ask for a full calculation on
  // load, which is checked below. Quotes and ">" are escaped inside <f>, and B2 has no reference
  // because it directly follows A2.
  EXPECT_NE(testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet1.xml")
                .find("<c r=\"A2\"><f>A1*2</f></c><c><f>IF(A1&gt;1,&quot;да&quot;,&quot;нет&quot;)</f></c>"),
            std::string::npos);
  EXPECT_NE(testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet2.xml").find("<f>SUM(Sheet!A1:A2)</f>"),
            std::string::npos);
  EXPECT_NE(testing::entry_text(dir / "book.xlsx", "xl/workbook.xml").find("<calcPr fullCalcOnLoad=\"1\"/>"),
            std::string::npos);
}

TEST(WorksheetCells, RewritingReplacesAndBlankRemoves) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  sheet.write_text(3, 2, "первое");
  sheet.write_text(1, 5, "раньше");  // written out of order: kept in order
  sheet.write_integer(3, 2, 5);
  EXPECT_EQ(sheet.value(3, 2), CellValue(std::int64_t{5}));
  // The last cell is the corner of the used area, not a cell that exists: row 3 comes from (3, 2)
  // and column 5 from (1, 5), while (3, 5) is empty.
  EXPECT_EQ(sheet.last_cell()->row, 3u);
  EXPECT_EQ(sheet.last_cell()->column, 5u);
  sheet.write_blank(3, 2);
  EXPECT_EQ(sheet.value(3, 2), std::nullopt);
  // With (3, 2) gone, (1, 5) is the one cell left, so the used area shrinks back to row 1.
  EXPECT_EQ(sheet.last_cell()->row, 1u);
}

// NaN leaves the cell without a value, while the infinities turn into the texts "inf" and "-inf",
// so a reader gets a text cell where a number was written.
TEST(WorksheetCells, NumbersAFileCannotHold) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  sheet.write_number(0, 0, std::nan(""));
  sheet.write_number(0, 1, INFINITY);
  sheet.write_number(0, 2, -INFINITY);
  EXPECT_EQ(sheet.value(0, 0), std::nullopt);
  EXPECT_EQ(sheet.value(0, 1), CellValue(std::string("inf")));
  EXPECT_EQ(sheet.value(0, 2), CellValue(std::string("-inf")));
}

TEST(WorksheetCells, RefusesCellsBeyondTheSheet) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  // Indexes count from zero, so kMaxRows and kMaxColumns are themselves the first ones out of
  // range. The last usable cell is one less in both directions.
  EXPECT_THROW(sheet.write_text(kMaxRows, 0, "x"), std::out_of_range);
  EXPECT_THROW(sheet.write_integer(0, kMaxColumns, 1), std::out_of_range);
  EXPECT_NO_THROW(sheet.write_integer(kMaxRows - 1, kMaxColumns - 1, 1));
}

TEST(Styles, EqualStylesShareOneFormatAndColoursAreKeptAsGiven) {
  StyleRegistry styles;
  Style orange;
  orange.fill = Fill::solid("00FFA500");
  Style same = orange;
  // Styles are matched by content: adding an equal copy returns the id of the first one and adds
  // no second format.
  EXPECT_EQ(styles.add(orange), styles.add(same));
  EXPECT_NE(styles.add(orange), kDefaultStyle);

  Style six_digits;
  // Six digits are completed with a leading "00" and put in capitals, so "ffa500" becomes
  // "00FFA500" before the fills are compared. Without that step the same orange would be stored
  // twice.
  six_digits.fill = Fill::solid("ffa500");
  styles.add(six_digits);
  const std::string xml = styles.xml();
  EXPECT_NE(xml.find("<fgColor rgb=\"00FFA500\"/>"), std::string::npos);
  // Both spellings of the same colour end as one fill.
  EXPECT_EQ(xml.find("<fgColor rgb=\"00FFA500\"/>"), xml.rfind("<fgColor rgb=\"00FFA500\"/>"));

  Style bad;
  // The colour is checked when the style is added, not when it is assigned. A colour word is
  // refused because the file format wants hexadecimal digits.
  bad.font.emplace().color = "orange";
  EXPECT_THROW(styles.add(bad), std::invalid_argument);
}

TEST(Styles, EveryPartOfAFormatReachesTheStylesPart) {
  StyleRegistry styles;
  Style style;
  // The two false flags leave no element in the expected font, where only <b/> and <i/> appear.
  style.font = Font{"Arial", 14, true, true, false, false, "FFFF0000"};
  // The sides come in the order left, right, top, bottom. A side without a style becomes an empty
  // element, and a side without a colour, like the top one here, gets no <color> child.
  style.border = Border{{BorderStyle::Medium, "FF0000FF"}, {}, {BorderStyle::Thin, std::nullopt}, {}};
  style.alignment = Alignment{HAlign::Right, VAlign::Center, true};
  style.protection = Protection{false, true};
  style.number_format = "dd.mm.yyyy";
  styles.add(style);
  Style builtin;
  // "0.00" is one of the formats built into the file format, with id 2, so it needs no <numFmt>
  // entry. Custom formats are numbered from 164, the id "dd.mm.yyyy" receives.
  builtin.number_format = "0.00";
  styles.add(builtin);
  const std::string xml = styles.xml();
  // Id 0 of fonts, fills and borders is the default, so the first custom font and border get id 1.
  // Each apply flag appears just for a part the style sets, which is why there is no applyFill
  // here. The two fills are the pair Excel expects at the start of the list, present although
  // neither style asks for a fill.
  const std::string fragments[] = {
      "<numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>",
      "<font><b/><i/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font>",
      "<border><left style=\"medium\"><color rgb=\"FF0000FF\"/></left><right/><top style=\"thin\"/><bottom/>",
      "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyNumberFormat=\"1\" "
      "applyFont=\"1\" applyBorder=\"1\" applyAlignment=\"1\" applyProtection=\"1\">"
      "<alignment horizontal=\"right\" vertical=\"center\" wrapText=\"1\"/>"
      "<protection locked=\"0\" hidden=\"1\"/></xf>",
      "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>",
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/>",
  };
  for (const std::string& fragment : fragments) EXPECT_NE(xml.find(fragment), std::string::npos) << fragment;
}

TEST(Styles, DatesKeepADateFormatWhateverStyleTheyGet) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  Style bold;
  bold.font.emplace().bold = true;
  const StyleId bold_id = book.add_style(bold);
  Style dotted;
  dotted.number_format = "dd.mm.yyyy";
  const StyleId dotted_id = book.add_style(dotted);

  sheet.write_datetime(0, 0, DateTime::from_date(2024, 1, 2));
  sheet.write_datetime(0, 1, DateTime::from_date(2024, 1, 2), dotted_id);
  sheet.write_time(0, 2, TimeOfDay::from_parts(8, 0, 0));
  // The bold style has no number format of its own. Storing its id unchanged would make the date
  // show as a bare serial number, so the cell ends with a style that joins the bold font and the
  // date format.
  sheet.set_style(0, 0, bold_id);  // restyled: bold, and still a date

  const StyleRegistry& styles = book.styles();
  EXPECT_EQ(styles.style(sheet.style(0, 0)).number_format, std::string(kDateTimeFormat));
  EXPECT_TRUE(styles.style(sheet.style(0, 0)).font->bold);
  // A style that already brings a number format is used as it is, under the same id.
  EXPECT_EQ(sheet.style(0, 1), dotted_id);
  EXPECT_EQ(styles.style(sheet.style(0, 2)).number_format, std::string(kTimeFormat));
}

// A streaming sheet moves forward, left to right within a row and then down. Gaps are allowed, as
// in the jump from row 0 to row 5, but a column at or before the last one written in the row, or
// an earlier row, throws logic_error. Restyling or reading a written cell is refused in the same
// way.
TEST(StreamingSheets, RowsMustComeInOrder) {
  Workbook book;
  Worksheet& sheet = book.add_sheet("Поток", SheetMode::Streaming);
  sheet.write_text(0, 0, "a");
  sheet.write_text(0, 2, "b");
  EXPECT_THROW(sheet.write_text(0, 1, "left of b"), std::logic_error);
  EXPECT_THROW(sheet.write_text(0, 2, "b again"), std::logic_error);
  sheet.write_integer(5, 0, 1);
  EXPECT_THROW(sheet.write_integer(4, 0, 1), std::logic_error);
  EXPECT_THROW(sheet.set_style(5, 0, kDefaultStyle), std::logic_error);
  EXPECT_THROW(sheet.value(5, 0), std::logic_error);
  EXPECT_EQ(sheet.last_cell()->row, 5u);
  // Column 2 comes from row 0, since row 5 has a cell in column 0 alone: the extent covers all
  // rows written so far, not just the current one.
  EXPECT_EQ(sheet.last_cell()->column, 2u);
}

TEST(StreamingSheets, WritesTheSameRowsAsAnInMemorySheet) {
  TempDir dir;
  Workbook book;
  // With the default sheet removed, the in-memory sheet becomes sheet1.xml and the streaming one
  // sheet2.xml.
  book.remove_sheet("Sheet");
  Worksheet& memory = book.add_sheet("Память");
  Worksheet& stream = book.add_sheet("Поток", SheetMode::Streaming);
  for (Worksheet* sheet : {&memory, &stream}) {
    // Widths are set before the first row because <cols> stands ahead of <sheetData> in the
    // sheet's XML, the order in which a stream is written.
    sheet->set_column_width(0, 12);
    for (std::uint32_t r = 0; r < 3000; ++r) {
      sheet->write_text(r, 0, "строка " + std::to_string(r));
      sheet->write_integer(r, 1, r);
      // Column 2 stays empty, so every row contains a gap. The remainder keeps the day between 1
      // and 28, a valid January date for each of the 3000 rows.
      sheet->write_datetime(r, 3, DateTime::from_date(2000, 1, 1 + r % 28));
    }
  }
  book.save(dir / "book.xlsx");
  const std::string a = testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet1.xml");
  const std::string b = testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet2.xml");
  // Same layout (only the first sheet is selected); texts are shared strings in one and
  // inline strings in the other.
  const auto layout = [](const std::string& xml) {
    // Takes the part from <dimension up to the rows, which holds the used area, the view and the
    // column widths. The dimension is included, so the streaming sheet must report its full extent
    // although its rows were still to come when it was created.
    const std::size_t from = xml.find("<dimension");
    return xml.substr(from, xml.find("<sheetData>") - from);
  };
  // The 11 replaced characters are exactly "<sheetView " with its space. Putting tabSelected into
  // the second layout removes the one difference allowed between the two.
  EXPECT_EQ(layout(a), std::string(layout(b)).replace(layout(b).find("<sheetView "), 11, "<sheetView tabSelected=\"1\" "));
  // Row index 2999 is row 3000 in the file, where rows count from one.
  EXPECT_NE(a.find("<c r=\"A3000\" t=\"s\"><v>"), std::string::npos);
  EXPECT_NE(b.find("<c r=\"A3000\" t=\"inlineStr\"><is><t>строка 2999</t></is></c>"), std::string::npos);
  EXPECT_NE(b.rfind("</row></sheetData>"), std::string::npos);
}

TEST(StreamingSheets, RowsMayContinueAfterASave) {
  TempDir dir;
  Workbook book;
  // Position 0 puts the stream ahead of the default sheet, so it is saved as sheet1.xml.
  Worksheet& sheet = book.add_sheet("Поток", 0, SheetMode::Streaming);
  sheet.write_text(0, 0, "a");
  book.save(dir / "one.xlsx");
  // Still row 0, so the first save must not have closed that row for good. The second file has to
  // show both cells inside a single <row>, with the earlier one kept.
  sheet.write_text(0, 1, "b");
  sheet.write_text(1, 0, "c");
  book.save(dir / "two.xlsx");
  const std::string xml = testing::entry_text(dir / "two.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c><c t=\"inlineStr\"><is><t>b</t>"),
            std::string::npos);
  EXPECT_NE(xml.find("</row><row r=\"2\"><c r=\"A2\""), std::string::npos);
}

// A cell carries its reference only where a reader could not infer it: first in its row,
// or after a gap. Both kinds of sheet write the same cells alike.
TEST(Worksheets, CellReferencesOnlyWhereACellDoesNotFollowThePreviousOne) {
  for (const SheetMode mode : {SheetMode::InMemory, SheetMode::Streaming}) {
    TempDir dir;
    Workbook book;
    Worksheet& sheet = book.add_sheet("Лист", 0, mode);
    // Row 0 fills columns 0, 1, 3 and 4: A1 is named as the first of its row, the next cell
    // follows it and is not, D1 is named after the gap, and the cell after D1 is not. Row 2 starts
    // anew with C3 although it does not begin at column A.
    sheet.write_integer(0, 0, 1);
    sheet.write_integer(0, 1, 2);
    sheet.write_integer(0, 3, 4);
    sheet.write_integer(0, 4, 5);
    sheet.write_integer(2, 2, 33);
    sheet.write_integer(2, 3, 34);
    Style two_places;
    two_places.number_format = "0.00";
    // A blank with a style is still written as a cell, so that the style has somewhere to live,
    // and it names itself F3 because column 4 was skipped.
    sheet.write_blank(2, 5, sheet.add_style(two_places));
    book.save(dir / "book.xlsx");
    const std::string xml = testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c><v>2</v></c><c r=\"D1\"><v>4</v></c>"
                       "<c><v>5</v></c></row><row r=\"3\"><c r=\"C3\"><v>33</v></c><c><v>34</v></c><c r=\"F3\" s=\""),
              std::string::npos)
        << xml;
    // Read back, every value is where it was written.
    WorkbookReader reader(dir / "book.xlsx");
    // Collects what the reader reports as "reference=value". For cells saved without a reference
    // the position is the reader's own count, so a miscount would show here as a shifted name. F3
    // is absent from the expected list because it has a style but no value.
    struct Positions : SheetVisitor {
      bool cell(const RawCell& c) override {
        seen.push_back(cell_ref(c.row, c.column) + "=" + std::to_string(static_cast<int>(c.number)));
        return true;
      }
      std::vector<std::string> seen;
    } positions;
    reader.read_sheet(0, positions);
    EXPECT_EQ(positions.seen, (std::vector<std::string>{"A1=1", "B1=2", "D1=4", "E1=5", "C3=33", "D3=34"}));
  }
}

TEST(Saving, SameContentGivesSameBytesWithFixedTimes) {
  TempDir dir;
  // Each call builds a separate workbook, so equal files mean that nothing from the clock, from
  // memory addresses or from an earlier save reaches the bytes.
  const auto build = [] {
    Workbook book;
    Worksheet& sheet = book.add_sheet("Данные", 0);
    sheet.write_text(0, 0, "ФИО");
    sheet.write_datetime(1, 0, DateTime::from_date(2005, 3, 14));
    sheet.set_column_width(0, 7);
    return book;
  };
  build().save(dir / "a.xlsx");
  build().save(dir / "b.xlsx");
  EXPECT_EQ(testing::read_file(dir / "a.xlsx"), testing::read_file(dir / "b.xlsx"));
  for (const std::time_t t : testing::entry_times(dir / "a.xlsx")) {
    std::tm local{};
    // ZIP times have no time zone, so the fixed time is compared as local time. It is 1 January
    // 1980, the earliest date the format can express; tm_yday counts from zero.
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, 1980);
    EXPECT_EQ(local.tm_yday, 0);
  }
}

TEST(Saving, WidthsAndColoursAreStoredExactly) {
  TempDir dir;
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  // The width goes into the file as the number given, without the padding Excel adds to widths set
  // in its own window. Column index 2 becomes min and max 3, and column 1, left alone, gets no
  // <col>.
  sheet.set_column_width(0, 7);
  sheet.set_column_width(2, 12.5);
  Style highlight;
  highlight.font.emplace().color = "FF000000";
  highlight.fill = Fill::solid("00FFA500");
  sheet.write_text(0, 0, "Итого", book.add_style(highlight));
  book.save(dir / "book.xlsx");
  const std::string xml = testing::entry_text(dir / "book.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find("<col min=\"1\" max=\"1\" width=\"7\" customWidth=\"1\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<col min=\"3\" max=\"3\" width=\"12.5\" customWidth=\"1\"/>"), std::string::npos);
  const std::string styles = testing::entry_text(dir / "book.xlsx", "xl/styles.xml");
  // A font that sets nothing but a colour gets no invented name or size.
  EXPECT_NE(styles.find("<font><color rgb=\"FF000000\"/></font>"), std::string::npos);
  EXPECT_NE(styles.find("<patternFill patternType=\"solid\"><fgColor rgb=\"00FFA500\"/></patternFill>"),
            std::string::npos);
}

TEST(Saving, AWorkbookWithoutSheetsGetsOneEmptySheet) {
  TempDir dir;
  Workbook book;
  // Removing the last sheet is allowed. A package needs at least one sheet, so saving supplies an
  // empty one named "Sheet".
  book.remove_sheet("Sheet");
  book.save(dir / "empty.xlsx");
  EXPECT_NE(testing::entry_text(dir / "empty.xlsx", "xl/workbook.xml").find("<sheet name=\"Sheet\" sheetId=\"1\""),
            std::string::npos);
  const auto names = testing::entry_names(dir / "empty.xlsx");
  // Without any text cell the shared strings part is left out entirely.
  EXPECT_EQ(std::count(names.begin(), names.end(), "xl/sharedStrings.xml"), 0);
}

TEST(Saving, ReplacesAnExistingFileAndLeavesNothingElse) {
  TempDir dir;
  { std::ofstream(dir / "Отчет.xlsx") << "an older file, not even a workbook"; }
  Workbook book;
  book.sheet(0).write_text(0, 0, "новое");
  book.save(dir / "Отчет.xlsx");
  EXPECT_EQ(testing::entry_text(dir / "Отчет.xlsx", "xl/sharedStrings.xml").find("<t>новое</t>") != std::string::npos,
            true);
  // The finished file is the folder's single entry, so whatever the save used on the way has been
  // renamed or removed.
  EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{"Отчет.xlsx"});
}

TEST(Saving, FailuresNameTheirCauseAndHarmNothing) {
  TempDir dir;
  const fs::path existing = dir / "Отчет.xlsx";
  { std::ofstream(existing) << "keep me"; }
  fs::create_directory(dir / "Папка.xlsx");
  const fs::path read_only = dir / "Только чтение.xlsx";
  { std::ofstream(read_only) << "read-only"; }
  // perm_options::remove clears these three bits and keeps the others, so the file can still be
  // read for the comparison at the end.
  fs::permissions(read_only, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  Workbook book;
  book.sheet(0).write_text(0, 0, "данные");
  EXPECT_THROW(book.save(dir / "Нет такой папки" / "Отчет.xlsx"), SavePathError);
  // 305 characters with the extension, more than the 255 that common file systems allow for one
  // name. It counts as a bad path, like the missing folder above, not as a locked file.
  EXPECT_THROW(book.save(dir / (std::string(300, 'x') + ".xlsx")), SavePathError);
  // A folder that occupies the target name is reported as locked, the same answer as for a
  // read-only file.
  EXPECT_THROW(book.save(dir / "Папка.xlsx"), SaveLocked);
  // On POSIX systems a rename can replace a read-only file when its folder is writable, so a
  // failing rename alone would not protect this one.
  EXPECT_THROW(book.save(read_only), SaveLocked);

  EXPECT_EQ(testing::read_file(existing), "keep me");
  EXPECT_EQ(testing::read_file(read_only), "read-only");
  auto names = leftovers(dir.path());
  // directory_iterator gives entries in no particular order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Отчет.xlsx", "Папка.xlsx", "Только чтение.xlsx"}));
  // A temporary file must not have been moved into the folder that has the target's name.
  EXPECT_TRUE(fs::is_empty(dir / "Папка.xlsx"));
}

#ifdef _WIN32
// Excel keeps the workbooks it shows open without sharing: the save is refused as locked,
// and the open file, its neighbours and the folder stay as they were.
TEST(Saving, FileHeldOpenByAnotherProgramIsLockedAndKept) {
  TempDir dir;
  const fs::path result = dir / "Свод от 18.12.2026.xlsx";
  { std::ofstream(result) << "earlier result"; }
  // The zero share mode refuses every other open for reading, writing or deleting while the handle
  // lives, which imitates Excel.
  HANDLE held = CreateFileW(result.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Stops the test here, since without the handle nothing would be locked and the next check would
  // prove nothing.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Workbook book;
  book.sheet(0).write_text(0, 0, "данные");
  EXPECT_THROW(book.save(result), SaveLocked);
  // The handle has to be closed before the file is read back, because its share mode would block
  // that read too.
  CloseHandle(held);
  EXPECT_EQ(testing::read_file(result), "earlier result");
  EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{"Свод от 18.12.2026.xlsx"});
}
#endif

}  // namespace
}  // namespace tarvena::xlsx
