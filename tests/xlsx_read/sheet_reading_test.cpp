// The reading rules: extent, header naming, as-text and typed values, missing markers,
// skipped rows, header-less and header-only reads, column ranges, merged cells.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/zip_writer.h"
#include "xlsx_read/read_support.h"

namespace tarvena {
namespace {

using testing::describe_column;
using testing::describe_row;
using testing::fixture;
using testing::write_plain_workbook;
using Strings = std::vector<std::string>;

// Most tests here spell out the contents of this workbook, down to its sheet order and row counts,
// so a change to the fixture must be matched in them.
const std::filesystem::path kStudents = fixture("xlsx/students.xlsx");

// Takes the options by value and overwrites their sheet, so one options object can serve several
// sheets in a test: the typed test reads "Типы" and then "Группа 1" with the same one.
Table read(const std::string& sheet, ReadOptions options = {}) {
  options.sheet = sheet;
  return read_sheet(kStudents, options);
}

TEST(SheetReading, TextModeGivesTheTextFormOfEveryKind) {
  const Table t = read("Группа 1");
  EXPECT_EQ(t.column_names(), (Strings{"ФИО", "Дата_рождения", "СНИЛС", "Балл", "Курс", "Бюджет", "Примечание"}));
  // A wrong count ends the test here, because rows 0 to 3 are indexed below.
  ASSERT_EQ(t.row_count(), 4u);  // the inner empty row kept, the formatted trailing rows dropped
  // A date shows as its ISO text with the time part, and a text of three blanks is kept as it is:
  // it is neither trimmed nor taken for missing.
  EXPECT_EQ(describe_row(t, 0),
            (Strings{"Иванов Иван", "2005-03-14 00:00:00", "12345678901", "4.5", "1", "True", "   "}));
  // The last cell holds the text "NA", a missing marker, so it reads as empty; the next test reads
  // the same cell with the markers off and sees the text.
  EXPECT_EQ(describe_row(t, 1),
            (Strings{"Петрова Анна", "2004-12-01 00:00:00", "98765432109", "17", "2", "False", "<empty>"}));
  EXPECT_EQ(describe_row(t, 2), Strings(7, "<empty>"));
  // A date typed as text stays as typed, "14.03.2005", unlike the real dates above it, and the
  // lower-case "na" is no marker.
  EXPECT_EQ(describe_row(t, 3),
            (Strings{"Сидоров Пётр", "14.03.2005", "123-456-789 01", "17", "3", "<empty>", "na"}));
  EXPECT_FALSE(t.positional_names());
}

TEST(SheetReading, WithoutMarkersEmptyCellsAreEmptyTextsAndNoTextIsMissing) {
  ReadOptions options;
  // Turning the markers off changes two things at once: marker texts stay as they are, and cells
  // with nothing in them become empty texts instead of Empty cells.
  options.missing_markers = false;
  const Table t = read("Группа 1", options);
  EXPECT_EQ(describe_row(t, 1)[6], "NA");
  // The helper describes an Empty cell as "<empty>" and an empty text as "", so this comparison
  // tells the two kinds apart.
  EXPECT_EQ(describe_row(t, 2), Strings(7, ""));
  EXPECT_EQ(describe_row(t, 3)[5], "");
}

// Reads one sheet twice: the read without markers gives the stored text of each row, and the read
// with them gives the verdict to compare. The test needs no list of the markers, only of the
// look-alikes that must survive.
TEST(SheetReading, EveryMissingMarkerReadsEmptyAndOnlyThose) {
  const Table with = read("Пропуски");
  ReadOptions off;
  off.missing_markers = false;
  const Table without = read("Пропуски", off);
  // Texts on the sheet that resemble markers but stay text; matching is by exact spelling, so case
  // counts.
  const Strings kept = {"Na", "na", "None"};
  ASSERT_EQ(with.row_count(), 19u);
  for (std::size_t r = 0; r < with.row_count(); ++r) {
    const std::string& text = without.at(r, 0).as_text();
    // True when the text is not in the kept list, that is, when the row is expected to read as
    // empty.
    const bool marker = std::find(kept.begin(), kept.end(), text) == kept.end();
    EXPECT_EQ(with.at(r, 0).is_empty(), marker) << text;
    // The public predicate has to agree with what the reader did to the same text, so the two
    // cannot drift apart.
    EXPECT_EQ(is_missing_marker(text), marker) << text;
  }
  EXPECT_TRUE(is_missing_marker("#N/A"));
  // An empty text is no marker by itself; blank cells become empty by the reader's own rule. The
  // next line shows that blanks around a marker are not trimmed either.
  EXPECT_FALSE(is_missing_marker(""));
  EXPECT_FALSE(is_missing_marker(" NA"));
}

// In a column of numbers, one fraction or one gap turns the whole column real; a column that also
// holds texts or dates keeps each cell's own kind.
TEST(SheetReading, TypedModeKeepsKindsAndAppliesTheNumberColumnRule) {
  ReadOptions options;
  options.mode = ReadMode::Typed;
  const Table t = read("Типы", options);
  EXPECT_EQ(describe_column(t, 0), (Strings{"int:1", "int:2", "int:3"}));
  // The gap alone makes the column real: the integers 1 and 3 come back as 1.0 and 3.0.
  EXPECT_EQ(describe_column(t, 1), (Strings{"real:1.0", "<empty>", "real:3.0"}));
  // Here no cell is missing, but the 1.5 turns its whole neighbours into 2.0 and 3.0.
  EXPECT_EQ(describe_column(t, 2), (Strings{"real:1.5", "real:2.0", "real:3.0"}));
  EXPECT_EQ(describe_column(t, 3), (Strings{"dt:2005-03-14 00:00:00", "dt:2004-12-01 10:15:00", "<empty>"}));
  // With a text and a date in the column the number rule does not apply, so 1 stays an integer.
  EXPECT_EQ(describe_column(t, 4), (Strings{"int:1", "текст", "dt:2001-01-02 00:00:00"}));
  EXPECT_EQ(describe_column(t, 5), (Strings{"bool:True", "bool:False", "bool:True"}));
  EXPECT_EQ(describe_column(t, 6), (Strings{"time:08:30:00", "time:14:45:10", "time:00:00:00"}));

  const Table group = read("Группа 1", options);
  EXPECT_EQ(describe_column(group, 3), (Strings{"real:4.5", "real:17.0", "<empty>", "real:17.0"}));
  // The column has a gap, yet its integers stay integers because the last cell is a text; compare
  // the "Балл" column above, where 17 becomes 17.0.
  EXPECT_EQ(describe_column(group, 2), (Strings{"int:12345678901", "int:98765432109", "<empty>", "123-456-789 01"}));
}

TEST(SheetReading, TypedModeWithoutMarkersKeepsIntegersBesideEmptyTexts) {
  ReadOptions options;
  options.mode = ReadMode::Typed;
  options.missing_markers = false;
  // The same column reads as real with the markers on. Here the blank cell is an empty text, so
  // the column is no longer made of numbers and gaps alone, and 1 and 3 keep their kind.
  EXPECT_EQ(describe_column(read("Типы", options), 1), (Strings{"int:1", "", "int:3"}));
}

TEST(SheetReading, TextModeShowsTimesAsTimesOfDay) {
  EXPECT_EQ(describe_column(read("Типы"), 6), (Strings{"08:30:00", "14:45:10", "00:00:00"}));
}

TEST(SheetReading, HeaderNamesUnnamedAndRepeatedColumns) {
  const Table t = read("Заголовки");
  // "Unnamed: N" carries the zero-based position of the column. "ФИО " with its trailing blank is
  // a name of its own and gets no suffix. The eighth column has no name in the header row and
  // exists because of the rows below it.
  EXPECT_EQ(t.column_names(),
            (Strings{"ФИО", "Unnamed: 1", "Пол", "ФИО.1", "2024", "ФИО.1.1", "ФИО ", "Unnamed: 7"}));
  EXPECT_EQ(t.row_count(), 1u);
}

TEST(SheetReading, DedupeHeaderFollowsTheSuffixRule) {
  struct Case {
    std::vector<std::optional<std::string>> in;
    Strings out;
  };
  // A repeat gets a numbered suffix, and if that name is taken too, the suffix is extended. In the
  // third case the last "a" would be "a.1", which the second column already has, so it becomes
  // "a.1.1" and not "a.2". The last case shows a generated name clashing with a real one:
  // whichever comes later is changed.
  const Case cases[] = {
      {{"ФИО", std::nullopt, "Пол", "ФИО"}, {"ФИО", "Unnamed: 1", "Пол", "ФИО.1"}},
      {{"a", "a", "a"}, {"a", "a.1", "a.2"}},
      {{"a", "a.1", "a"}, {"a", "a.1", "a.1.1"}},
      {{"a", "a", "a.1"}, {"a", "a.1", "a.1.1"}},
      {{std::nullopt, "Unnamed: 0"}, {"Unnamed: 0", "Unnamed: 0.1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dedupe_header(c.in), c.out);
  // The second argument is the position of the first column: the unnamed one at index 1 becomes
  // "Unnamed: 2". A column range needs this to keep the sheet's own numbering.
  EXPECT_EQ(dedupe_header({"Unnamed: 0", std::nullopt}, 1), (Strings{"Unnamed: 0", "Unnamed: 2"}));
}

TEST(SheetReading, OnlyHeaderAndEmptySheets) {
  const Table header = read("Только заголовок");
  EXPECT_EQ(header.column_names(), (Strings{"Фамилия", "Имя"}));
  EXPECT_EQ(header.row_count(), 0u);

  // A sheet without cells gives a table without columns, not an error, and the same holds when no
  // header is expected.
  const Table empty = read("Пустой");
  EXPECT_EQ(empty.column_count(), 0u);
  EXPECT_EQ(empty.row_count(), 0u);
  ReadOptions headerless;
  headerless.header = false;
  EXPECT_EQ(read("Пустой", headerless).column_count(), 0u);
}

TEST(SheetReading, ErrorValuesAndCoveredMergedCellsReadEmpty) {
  const Table t = read("Ошибки");
  // The fourth column has no value in the header row, so it is named by its position.
  EXPECT_EQ(t.column_names(), (Strings{"Значение", "Формула", "Объединено", "Unnamed: 3", "Итог"}));
  // Only the first cell of the merged block, "шапка", has a value; the cells it covers read as
  // empty in this row and the next.
  EXPECT_EQ(describe_row(t, 0), (Strings{"<empty>", "<empty>", "шапка", "<empty>", "1"}));
  EXPECT_EQ(describe_row(t, 1), (Strings{"x", "<empty>", "<empty>", "<empty>", "2"}));
}

TEST(SheetReading, SkipHeaderlessHeaderOnlyAndColumnRange) {
  ReadOptions skip;
  // Skipping comes before the header is taken, so the first student becomes the header: the date
  // turns into a name in its text form, and 3 of the 4 rows remain.
  skip.skip_rows = 1;
  const Table skipped = read("Группа 1", skip);
  EXPECT_EQ(skipped.column_names()[0], "Иванов Иван");
  EXPECT_EQ(skipped.column_names()[1], "2005-03-14 00:00:00");
  EXPECT_EQ(skipped.row_count(), 3u);

  ReadOptions headerless;
  // Without a header the names are positions written as text, and the header row counts as data: 4
  // rows become 5, with "ФИО" in the first cell.
  headerless.header = false;
  const Table plain = read("Группа 1", headerless);
  EXPECT_EQ(plain.column_names(), (Strings{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_TRUE(plain.positional_names());
  EXPECT_EQ(plain.row_count(), 5u);
  EXPECT_EQ(plain.at(0, 0).as_text(), "ФИО");

  ReadOptions header_only;
  header_only.header_only = true;
  const Table names = read("Заголовки", header_only);
  EXPECT_EQ(names.column_count(), 7u);  // the header row's own width
  EXPECT_EQ(names.row_count(), 0u);
  // header_only is still set, so this reads names alone from a sheet said to have no header:
  // positions for the 7 cells of its first row, and no rows.
  header_only.header = false;
  const Table positions = read("Заголовки", header_only);
  EXPECT_EQ(positions.column_names(), (Strings{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(positions.row_count(), 0u);

  ReadOptions range;
  // Zero-based with both ends included: 1 to 2 means columns B and C. The unnamed one keeps its
  // sheet position, "Unnamed: 1", although it is the first column of this table.
  range.columns = std::make_pair(1u, 2u);
  const Table bc = read("Заголовки", range);
  EXPECT_EQ(bc.column_names(), (Strings{"Unnamed: 1", "Пол"}));
  EXPECT_EQ(describe_row(bc, 0), (Strings{"b", "c"}));

  ReadOptions beyond;
  // More rows than the sheet has; the result is a table without columns, as for an empty sheet.
  beyond.skip_rows = 10;
  EXPECT_EQ(read("Группа 1", beyond).column_count(), 0u);
}

TEST(SheetReading, FirstSheetByDefaultAndHiddenSheetsListed) {
  WorkbookFile book(kStudents);
  EXPECT_EQ(book.sheet_names(), (Strings{"Группа 1", "Типы", "Заголовки", "Только заголовок", "Пустой", "Скрытый",
                                         "Очень скрытый", "Ошибки", "Пропуски"}));
  // With no sheet given, the first one in workbook order is read.
  EXPECT_EQ(book.read().column_name(0), "ФИО");
  ReadOptions hidden;
  hidden.sheet = "Скрытый";
  // Hidden sheets are listed and can be read by name like the others.
  EXPECT_EQ(book.read(hidden).column_names(), Strings{"Секрет"});
  EXPECT_EQ(list_sheets(kStudents), book.sheet_names());
}

TEST(SheetReading, MissingSheetIsSheetNotFound) {
  ReadOptions options;
  options.sheet = "группа 1";  // names compare exactly
  EXPECT_THROW(read_sheet(kStudents, options), SheetNotFound);
  EXPECT_FALSE(WorkbookFile(kStudents).has_sheet("группа 1"));
}

TEST(SheetReading, HandmadePackageReadsEveryStoredKind) {
  const std::filesystem::path path = fixture("xlsx/handmade.xlsx");
  const Table t = read_sheet(path);
  // A number in the header becomes a name in its text form, and the blanks around " пробелы " are
  // kept.
  EXPECT_EQ(t.column_names(), (Strings{"Фамилия", "Строка", "Богатая", "Формула", "2024", " пробелы "}));
  ASSERT_EQ(t.row_count(), 6u);
  EXPECT_EQ(describe_row(t, 0), (Strings{"Иванов И.", "東京", "True", "<empty>", "17", "1234.5"}));
  // A large whole number is written out in full, with no exponent and no decimal part.
  EXPECT_EQ(describe_row(t, 1), (Strings{"без адреса", "-3", "<empty>", "<empty>", "10000000000000000", "0.1"}));
  EXPECT_EQ(describe_row(t, 2), (Strings{"<empty>", "7", "False", "<empty>", "<empty>", "<empty>"}));
  EXPECT_EQ(describe_row(t, 3), (Strings{"2005-03-14 08:30:00", "<empty>", "<empty>", "<empty>", "1900-02-28 00:00:00",
                                        "<empty>"}));
  // The first two texts show escapes decoded exactly once: one holds a real carriage return, while
  // the other still reads "_x000D_" as visible characters.
  EXPECT_EQ(describe_row(t, 4), (Strings{"строка\rещё", "_x000D_ и A и 😀", "2005-03-14 00:00:00", "12:00:00",
                                        "18:00:00", "2005-03-14 12:00:00"}));
  // The second cell is covered by the merge. The package tests see a stored value in it, B7, which
  // the table leaves out.
  EXPECT_EQ(describe_row(t, 5), (Strings{"объединено", "<empty>", "<empty>", "<empty>", "<empty>", "<empty>"}));

  ReadOptions typed;
  typed.mode = ReadMode::Typed;
  typed.sheet = "Без адресов";
  const Table plain = read_sheet(path, typed);
  EXPECT_EQ(plain.column_names(), (Strings{"А", "Б"}));
  EXPECT_EQ(describe_column(plain, 0), (Strings{"int:1", "int:3"}));
  // The missing second value makes this column real, while the full column beside it stays
  // integer.
  EXPECT_EQ(describe_column(plain, 1), (Strings{"real:2.0", "<empty>"}));
}

TEST(SheetReading, LibreOfficeWorkbookWithFormulasDatesAndMerges) {
  ReadOptions typed;
  typed.mode = ReadMode::Typed;
  const Table t = read_sheet(fixture("xlsx/libreoffice.xlsx"), typed);
  EXPECT_EQ(t.column_names(), (Strings{"ФИО", "Дата_рождения", "Начало", "Курс", "Курс_x2"}));
  // The last column holds formulas, and the table gets their results with a kind like any other
  // number: 2 gives the integer 4.
  EXPECT_EQ(describe_row(t, 0), (Strings{"Иванов Иван", "dt:2005-03-14 00:00:00", "time:08:30:00", "int:2", "int:4"}));
  EXPECT_EQ(describe_row(t, 1), (Strings{"Объединено", "<empty>", "<empty>", "int:3", "int:6"}));
}

// Big declared sizes make the reader reserve room and fault it in ahead of the rows; the
// table must not depend on that, whether the size is true, too small or far too large.
TEST(SheetReading, BigSheetsReadTheSameWhateverSizeTheyDeclare) {
  testing::TempDir dir;
  // The rows after the header run from 2 to kRows + 1, so the last one is sheet row 20001.
  constexpr int kRows = 20000;
  std::string data = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Номер</t></is></c>"
                     "<c r=\"B1\" t=\"inlineStr\"><is><t>Квадрат</t></is></c></row>";
  for (int r = 2; r <= kRows + 1; ++r) {
    const std::string row = std::to_string(r);
    data += "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + row + "</v></c><c r=\"B" + row + "\"><v>" +
            std::to_string(static_cast<long long>(r) * r) + "</v></c></row>";
  }
  // The read without a declared size is the reference for the comparisons below.
  const Table plain = read_sheet(write_plain_workbook(dir / "без размера.xlsx", "", data));
  ASSERT_EQ(plain.row_count(), std::size_t{kRows});
  // Table row 19999 is sheet row 20001, holding 20001 and its square, 400040001.
  EXPECT_EQ(describe_row(plain, kRows - 1), (Strings{std::to_string(kRows + 1),
                                                     std::to_string(static_cast<long long>(kRows + 1) * (kRows + 1))}));
  // In turn the true size, one that covers only the first 100 rows, one about fifty times too
  // large, and the largest sheet the format allows.
  for (const std::string dimension : {"A1:B20001", "A1:B100", "A1:B1000000", "A1:XFD1048576"}) {
    // Cutting the first three characters, "A1:", leaves the end cell for the file name, such as
    // "B100", and keeps the colon out of it.
    const auto path = write_plain_workbook(dir / ("размер " + dimension.substr(3) + ".xlsx"), dimension, data);
    const Table t = read_sheet(path);
    EXPECT_EQ(t.column_names(), plain.column_names()) << dimension;
    ASSERT_EQ(t.row_count(), plain.row_count()) << dimension;
    for (std::size_t c = 0; c < t.column_count(); ++c) {
      EXPECT_EQ(t.column(c).cells, plain.column(c).cells) << dimension;
    }
  }
}

// Cell shapes that spreadsheet programs write: an empty shared-string value, an inline
// string that also carries a <v>, and error values, which read as empty and so give no
// value to a row (trailing error-only rows go) or a name to a header.
TEST(SheetReading, EmptySharedStringsInlineStringsWithValuesAndErrors) {
  testing::TempDir dir;
  const std::string data =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"e\"><v>#REF!</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>Код</t></is></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v/></c><c r=\"B2\"><v>5</v></c>"
      "<c r=\"C2\" t=\"inlineStr\"><is><t>1.</t></is><v>01.</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><v>01.</v><is><r><t>2</t></r><r><t>.</t></r></is></c>"
      "<c r=\"B3\" t=\"s\"><v></v></c><c r=\"C3\" t=\"s\"><v>1</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"e\"><v>#N/A</v></c><c r=\"B4\" t=\"e\"><v>#DIV/0!</v></c></row>"
      "<row r=\"5\"><c r=\"D5\" t=\"e\"><v>#VALUE!</v></c><c r=\"E5\" t=\"s\"><v/></c></row>";
  const auto path = write_plain_workbook(dir / "формы.xlsx", "A1:E5", data, "<si><t>Имя</t></si><si><t>x</t></si>");
  const Table t = read_sheet(path);
  // Columns D and E hold only an error and an empty shared string, both in the last row, so they
  // add no columns although the declared size reaches E5.
  EXPECT_EQ(t.column_names(), (Strings{"Имя", "Unnamed: 1", "Код"}));
  ASSERT_EQ(t.row_count(), 2u);
  // C2 carries both an inline text "1." and a value "01."; the inline text wins. The empty shared
  // string in A2 reads as empty.
  EXPECT_EQ(describe_row(t, 0), (Strings{"<empty>", "5", "1."}));
  // In A3 the value comes before the inline string and still loses to it; the two rich-text runs
  // join into "2.".
  EXPECT_EQ(describe_row(t, 1), (Strings{"2.", "<empty>", "x"}));

  // A header made only of an error value is no header; a sheet of errors alone is empty.
  const Table only_errors = read_sheet(write_plain_workbook(
      dir / "ошибки.xlsx", "", "<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row>"));
  EXPECT_EQ(only_errors.column_count(), 0u);
  EXPECT_EQ(only_errors.row_count(), 0u);
  ReadOptions typed;
  typed.mode = ReadMode::Typed;
  const Table error_header = read_sheet(
      write_plain_workbook(dir / "шапка.xlsx", "",
                           "<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>3</v></c></row><row r=\"3\"><c r=\"A3\" t=\"e\"><v>#N/A</v></c></row>"
                           "<row r=\"4\"><c r=\"A4\"><v>4</v></c></row>"),
      typed);
  // Unlike the sheet of errors alone, rows with values follow, so the first row still serves as
  // the header and its column is named by position.
  EXPECT_EQ(error_header.column_names(), Strings{"Unnamed: 0"});
  // An error row between values stays as a gap, and that gap makes the integers 3 and 4 real.
  EXPECT_EQ(describe_column(error_header, 0), (Strings{"real:3.0", "<empty>", "real:4.0"}));
}

// Many cells repeating one long shared string would make a small file ask for any amount
// of memory: such a sheet is refused as unreadable, naming the file.
TEST(SheetReading, RepeatedLongSharedStringsAreBounded) {
  testing::TempDir dir;
  // One mebibyte of a single letter, stored once in the package and shared by all the cells.
  const std::string long_text(1 << 20, 'x');
  std::string data;
  // 600 rows of 2 cells make 1200 references to the text, about 1.26 GB if each were given its own
  // copy.
  for (int r = 1; r <= 600; ++r) {
    const std::string row = std::to_string(r);
    data += "<row r=\"" + row + "\">";
    for (const char* column : {"A", "B"}) data += "<c r=\"" + std::string(column) + row + "\" t=\"s\"><v>0</v></c>";
    data += "</row>";
  }
  const auto path = write_plain_workbook(dir / "повторы.xlsx", "", data, "<si><t>" + long_text + "</t></si>");
  // The repeated letter compresses to almost nothing, so the size of the file gives no warning of
  // what reading it would take.
  EXPECT_LT(std::filesystem::file_size(path), 100'000u);
  try {
    read_sheet(path);
    FAIL() << "read a sheet of 1.2 GB of text";
  } catch (const NotAWorkbook& e) {
    EXPECT_NE(std::string(e.what()).find("«повторы.xlsx»"), std::string::npos) << e.what();
  }
  // The same text a few times reads as usual.
  const auto few = write_plain_workbook(dir / "немного.xlsx", "",
                                        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>",
                                        "<si><t>" + long_text + "</t></si>");
  const Table t = read_sheet(few);
  // The first of the two cells is the header, which leaves one row. The limit is on the sum of the
  // repeats, not on the length of one string.
  ASSERT_EQ(t.row_count(), 1u);
  EXPECT_EQ(t.at(0, 0).as_text(), long_text);
}

TEST(SheetReading, Dates1904System) {
  const Table t = read_sheet(fixture("xlsx/dates1904.xlsx"));
  // The dates must come out in the calendar of the workbook's own date system; a bare time of day
  // has no date to shift.
  EXPECT_EQ(describe_row(t, 0), (Strings{"2005-03-14 00:00:00", "2005-03-14 08:30:00", "12:00:00"}));
}

}  // namespace
}  // namespace tarvena
