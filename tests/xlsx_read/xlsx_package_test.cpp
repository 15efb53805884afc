// The .xlsx reader below tables: number formats and date systems, text escapes, the raw
// cells of a sheet, and files that are no workbooks or are hostile.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>


#include "base/errors.h"
#include "base/paths.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/cell_ref.h"
#include "xlsx/number_formats.h"
#include "xlsx/read_shared_strings.h"
#include "xlsx/read_workbook.h"

namespace tarvena::xlsx {
namespace {

namespace fs = std::filesystem;
using tarvena::testing::fixture;

TEST(NumberFormats, BuiltinFormats) {
  struct Case {
    std::uint32_t id;
    NumberFormatKind kind;
  };
  // The ids are picked on both sides of the borders between kinds: 17 and 18, 21 and 22, 47 and
  // 48. Ids from 164 up belong to the workbook's own formats, so 164 says nothing here and counts
  // as a number; its kind has to come from the format code.
  const Case cases[] = {
      {0, NumberFormatKind::Number},    {2, NumberFormatKind::Number},  {14, NumberFormatKind::DateTime},
      {17, NumberFormatKind::DateTime}, {18, NumberFormatKind::Time},   {21, NumberFormatKind::Time},
      {22, NumberFormatKind::DateTime}, {45, NumberFormatKind::Time},   {47, NumberFormatKind::Time},
      {48, NumberFormatKind::Number},   {49, NumberFormatKind::Number}, {164, NumberFormatKind::Number},
  };
  for (const auto& c : cases) EXPECT_EQ(builtin_format_kind(c.id), c.kind) << c.id;
}

TEST(NumberFormats, FormatCodes) {
  struct Case {
    const char* code;
    NumberFormatKind kind;
  };
  // A date part makes the code a date-time even beside a time; hours, minutes or seconds alone
  // make a time. "m" is ambiguous: a month by itself, minutes next to seconds. Letters in quotes,
  // after a backslash or in a colour or condition bracket do not count, so the "d" in [Red] is no
  // day, while [h], [mm] and [ss] are elapsed time.
  const Case cases[] = {
      {"dd.mm.yyyy", NumberFormatKind::DateTime},
      {"DD.MM.YYYY", NumberFormatKind::DateTime},
      {"dd\\.mm\\.yyyy", NumberFormatKind::DateTime},
      {"[$-419]d mmmm yyyy\\ \"г.\"", NumberFormatKind::DateTime},
      {"yyyy-mm-dd h:mm:ss", NumberFormatKind::DateTime},
      {"mmmm", NumberFormatKind::DateTime},  // a month alone
      {"hh:mm", NumberFormatKind::Time},
      {"mm:ss", NumberFormatKind::Time},    // minutes beside seconds
      {"[h]:mm:ss", NumberFormatKind::Time},
      {"[mm]", NumberFormatKind::Time},
      {"[ss].00", NumberFormatKind::Time},
      {"[$-F400]h:mm:ss\\ AM/PM", NumberFormatKind::Time},
      {"General", NumberFormatKind::Number},
      {"@", NumberFormatKind::Number},
      {"0.00E+00", NumberFormatKind::Number},
      {"#,##0.00\" руб.\"", NumberFormatKind::Number},
      {"0\" дней\";[Red]-0\" d\"", NumberFormatKind::Number},
      {"\"Дата: \"0", NumberFormatKind::Number},
      {"0\\d", NumberFormatKind::Number},       // an escaped letter is shown, not a date part
      {"_-* #,##0.00_-;\\-* #,##0.00_-", NumberFormatKind::Number},
      {"[Red][>=100]0;0", NumberFormatKind::Number},
      {"[Color10]0", NumberFormatKind::Number},
      {"0;0;0;\"d\"@", NumberFormatKind::Number},  // later sections do not count
  };
  for (const auto& c : cases) EXPECT_EQ(format_code_kind(c.code), c.kind) << c.code;
}

TEST(NumberFormats, SerialsToDateTimes) {
  struct Case {
    double serial;
    bool date1904;
    const char* text;  // nullptr: no date
  };
  // The 1900 system counts a 29 February that never existed: 59 and 60 both give 28 February and
  // 61 gives 1 March. The two systems lie 1462 days apart, so 38425 in one and 36963 in the other
  // are the same day. In 44197.5000058 the small remainder is 0.50112 seconds, which rounds to 501
  // milliseconds. The last valid serial is 2958465.
  const Case cases[] = {
      {1, false, "1900-01-01 00:00:00"},
      {59, false, "1900-02-28 00:00:00"},
      {60, false, "1900-02-28 00:00:00"},  // the fictitious 1900-02-29
      {60.5, false, "1900-02-28 12:00:00"},
      {61, false, "1900-03-01 00:00:00"},
      {38425, false, "2005-03-14 00:00:00"},
      {38425.5, false, "2005-03-14 12:00:00"},
      {44197.000011574, false, "2021-01-01 00:00:01"},  // rounded to the millisecond
      {44197.5000058, false, "2021-01-01 12:00:00.501000"},
      {0.9999999999, false, "1900-01-01 00:00:00"},
      {0, false, "1899-12-31 00:00:00"},
      {2958465, false, "9999-12-31 00:00:00"},
      {2958466, false, nullptr},
      {-1, false, nullptr},
      {NAN, false, nullptr},
      {0, true, "1904-01-01 00:00:00"},
      {36963, true, "2005-03-14 00:00:00"},
      {36963.25, true, "2005-03-14 06:00:00"},
  };
  for (const auto& c : cases) {
    const auto dt = serial_to_datetime(c.serial, c.date1904);
    if (c.text) {
      // Must hold before the value is used on the next line, so a failure here ends the test.
      ASSERT_TRUE(dt) << c.serial;
      EXPECT_EQ(dt->iso_text(), c.text) << c.serial;
    } else {
      EXPECT_FALSE(dt) << c.serial;
    }
  }
}

TEST(NumberFormats, SerialsToTimesOfDay) {
  EXPECT_EQ(serial_to_time(0)->text(), "00:00:00");
  EXPECT_EQ(serial_to_time(0.5)->text(), "12:00:00");
  EXPECT_EQ(serial_to_time(0.6041666666666666)->text(), "14:30:00");
  // 0.99998842592 of a day is 86399 seconds, the last full second before midnight.
  EXPECT_EQ(serial_to_time(0.99998842592)->text(), "23:59:59");
  EXPECT_EQ(serial_to_time(0.99999999999)->text(), "00:00:00");  // rounds to a whole day
  // Elapsed times ("[h]:mm:ss") count whole days; the time of day is what is left.
  EXPECT_EQ(serial_to_time(1)->text(), "00:00:00");
  // The 9 whole days are dropped; 0.63206018518519 of a day is 54610 seconds, that is 15:10:10.
  EXPECT_EQ(serial_to_time(9.63206018518519)->text(), "15:10:10");
  EXPECT_EQ(serial_to_time(38425.75)->text(), "18:00:00");
  EXPECT_FALSE(serial_to_time(-0.5));
  // The upper limit is the one for dates: a serial past the last valid day gives no time either,
  // even though only its fraction would be used.
  EXPECT_FALSE(serial_to_time(2958466));
  EXPECT_FALSE(serial_to_time(NAN));
}

TEST(SharedStrings, EscapesDecode) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Decoding is a single pass. In "_x005F_x000D_" the first escape yields an underscore, and the
  // result "_x000D_" is not decoded again, which is how a text can hold the escape's own spelling.
  // Two surrogate halves in a row join into one character; a lone half becomes U+FFFD. Bad hex
  // digits, a missing underscore or a capital X leave the text as it is.
  const Case cases[] = {
      {"без экранирования", "без экранирования"},
      {"a_x000D_b", "a\rb"},
      {"_x0009__x000A_", "\t\n"},
      {"_x005F_x000D_", "_x000D_"},
      {"__x0041__", "_A_"},
      {"_x0416_", "Ж"},
      {"_xD83D__xDE00_", "😀"},
      {"_xD83D_x", "\xEF\xBF\xBDx"},  // a lone surrogate
      {"_xDE00_", "\xEF\xBF\xBD"},
      {"_x12G4_ _x00 x000D_ _X000D_", "_x12G4_ _x00 x000D_ _X000D_"},
  };
  for (auto c : cases) {
    // Decoding works in place, so it runs on a copy and the input stays available for the failure
    // message.
    std::string text = c.in;
    decode_escapes(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// Keeps every raw cell and merged area of a sheet.
struct Recorder : SheetVisitor {
  // Turns each cell into one string such as "E2=n:17.000000". Numbers always show six decimals,
  // which the expected strings have to follow.
  bool cell(const RawCell& raw) override {
    std::string value;
    switch (raw.kind) {
      case ValueKind::Number: value = "n:" + std::to_string(raw.number); break;
      case ValueKind::Text: value = "s:" + std::string(raw.text); break;
      case ValueKind::Bool: value = raw.boolean ? "b:1" : "b:0"; break;
      case ValueKind::Error: value = "e:" + std::string(raw.text); break;
      case ValueKind::DateTime: value = "d:" + raw.datetime.iso_text(); break;
      case ValueKind::Time: value = "t:" + raw.time.text(); break;
    }
    // Row and column are zero-based here; cell_ref turns them into the usual form, so 0 and 0 give
    // "A1".
    cells.push_back(cell_ref(raw.row, raw.column) + "=" + value);
    // False asks the reader to stop. The cell is stored before the check, so a limit of 2 keeps
    // exactly two cells.
    return cells.size() < limit;
  }
  void merged_area(const CellRange& range) override {
    merged.push_back(cell_ref(range.first_row, range.first_column) + ":" + cell_ref(range.last_row, range.last_column));
  }
  std::vector<std::string> cells;
  std::vector<std::string> merged;
  // This default never stops a read.
  std::size_t limit = SIZE_MAX;
};

TEST(WorkbookReader, ListsSheetsWithStatesAndParts) {
  WorkbookReader book(fixture("xlsx/students.xlsx"));
  ASSERT_EQ(book.sheets().size(), 9u);
  // Index 5 and 6 are the hidden and very hidden sheets; they keep their places in the list, so an
  // index counts every sheet, visible or not.
  EXPECT_EQ(book.sheets()[5].name, "Скрытый");
  EXPECT_EQ(book.sheets()[5].state, SheetState::Hidden);
  EXPECT_EQ(book.sheets()[6].state, SheetState::VeryHidden);
  EXPECT_EQ(book.sheets()[0].state, SheetState::Visible);
  // The path is given from the root of the package, not relative to the workbook part.
  EXPECT_EQ(book.sheets()[0].part, "xl/worksheets/sheet1.xml");
  EXPECT_FALSE(book.date1904());
  EXPECT_TRUE(WorkbookReader(fixture("xlsx/dates1904.xlsx")).date1904());
}

TEST(WorkbookReader, DeliversRawCellsInFileOrderThenMergedAreas) {
  WorkbookReader book(fixture("xlsx/handmade.xlsx"));
  Recorder recorder;
  book.read_sheet(0, recorder);
  const auto& c = recorder.cells;
  // Looks for a cell by its whole description, so the position, the kind and the value must all
  // match.
  auto has = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) != c.end(); };
  EXPECT_TRUE(has("D2=e:#DIV/0!"));
  EXPECT_TRUE(has("C2=b:1"));
  EXPECT_TRUE(has("E2=n:17.000000"));
  EXPECT_TRUE(has("A3=s:без адреса"));
  EXPECT_TRUE(has("B3=n:-3.000000"));
  EXPECT_TRUE(has("F3=n:0.100000"));  // follows the referenced E3
  EXPECT_TRUE(has("C4=b:0"));
  EXPECT_TRUE(has("B5=s:"));  // an empty shared string is delivered; blank cells are not
  // F5 is blank, and a blank cell must not turn up as a zero.
  EXPECT_FALSE(has("F5=n:0.000000"));
  EXPECT_TRUE(has("E6=t:18:00:00"));
  EXPECT_TRUE(has("A5=d:2005-03-14 08:30:00"));
  EXPECT_TRUE(has("B7=s:скрыто"));  // the covered cell's value reaches the visitor as stored
  // The file stores these cells out of order, and they arrive as stored: C6, A6, then A5 from the
  // row above. A visitor therefore has to place cells by their row and column and cannot count on
  // rising positions.
  const auto c6 = std::find(c.begin(), c.end(), "C6=d:2005-03-14 00:00:00");
  const auto a6 = std::find(c.begin(), c.end(), "A6=s:строка\rещё");
  const auto a5 = std::find(c.begin(), c.end(), "A5=d:2005-03-14 08:30:00");
  // A missing C6 or A6 would be found at the end and break the chain; A5 was already checked
  // above.
  EXPECT_TRUE(c6 < a6 && a6 < a5);
  EXPECT_EQ(recorder.merged, std::vector<std::string>{"A7:B7"});

  Recorder first_two;
  first_two.limit = 2;
  // The same reader reads the sheet a second time, now cut short. Merged areas come after the
  // cells, so a stopped read delivers none of them.
  book.read_sheet(0, first_two);
  EXPECT_EQ(first_two.cells.size(), 2u);
  EXPECT_TRUE(first_two.merged.empty());
}

// Writes bytes to a file in the temporary folder.
fs::path write_bytes(const tarvena::testing::TempDir& dir, const std::string& name, const std::string& bytes) {
  const fs::path path = dir / name;
  // Binary mode keeps newline bytes unchanged, and the unnamed stream is closed at the end of the
  // statement, so the file is complete before it is opened again.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(WorkbookReader, FilesThatAreNoWorkbooksFailClearly) {
  tarvena::testing::TempDir dir;
  // A fixed seed makes the noise the same on every run.
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (auto& ch : noise) ch = static_cast<char>(random());
  const std::string good = tarvena::testing::read_file(fixture("xlsx/students.xlsx"));
  // A zip archive has its directory at the end, so this beginning and the half file below look
  // like archives but cannot be listed.
  std::string zip_header_only = good.substr(0, 200);

  // These must fail as soon as the workbook is opened, before a sheet is asked for. The last one
  // is a folder.
  const std::vector<fs::path> at_open = {
      write_bytes(dir, "шум.xlsx", noise),
      write_bytes(dir, "пустой.xlsx", ""),
      write_bytes(dir, "обрезан.xlsx", good.substr(0, good.size() / 2)),
      write_bytes(dir, "начало.xlsx", zip_header_only),
      fixture("xlsx/bad/old_format.xlsx"),
      fixture("xlsx/bad/no_workbook.xlsx"),
      fixture("xlsx/bad/document.xlsx"),
      fixture("xlsx/bad/doctype.xlsx"),
      dir.path(),
  };
  for (const auto& path : at_open) {
    try {
      WorkbookFile book(path);
      // Records the failure and goes on, so the remaining paths are still tried.
      ADD_FAILURE() << "opened " << path;
    } catch (const NotAWorkbook& e) {
      // The message must name the file, which is what tells the user which of several inputs is
      // bad.
      EXPECT_NE(std::string(e.what()).find(to_utf8(path.filename())), std::string::npos) << e.what();
    }
  }
  // A path that does not exist is a different error from a file that is no workbook.
  EXPECT_THROW(list_sheets(dir / "нет.xlsx"), FileNotFound);
}

// A named pipe would make the reading wait forever and a dangling link is no missing path:
// both are files that cannot be read. A link to a workbook is that workbook.
TEST(WorkbookReader, PathsThatAreNoRegularFiles) {
  tarvena::testing::TempDir dir;
  const fs::path pipe = dir / "канал.xlsx";
  // Checked first, so the test is skipped before it relies on a pipe that could not be made.
  if (!tarvena::testing::make_named_pipe(pipe)) GTEST_SKIP() << "no named pipes in this file system";
  fs::create_symlink(dir / "нет.xlsx", dir / "висячая.xlsx");
  fs::create_symlink(fixture("xlsx/students.xlsx"), dir / "ссылка.xlsx");
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {{pipe, "это не обычный файл"}, {dir / "висячая.xlsx", "ссылка ведёт к файлу, которого нет"}};
  for (const auto& c : cases) {
    try {
      WorkbookFile book(c.path);
      ADD_FAILURE() << "opened " << c.path;
    } catch (const NotAWorkbook& e) {
      // The whole message is compared, since the reason is the only part that tells the two cases
      // apart.
      EXPECT_EQ(std::string(e.what()), "Не удалось прочитать файл «" + to_utf8(c.path.filename()) + "»: " + c.reason);
    }
  }
  EXPECT_EQ(list_sheets(dir / "ссылка.xlsx"), list_sheets(fixture("xlsx/students.xlsx")));
}

TEST(WorkbookReader, DamagedSheetsFailWhenRead) {
  for (const char* name : {"bad_string_index.xlsx", "broken_xml.xlsx", "bad_reference.xlsx", "bomb.xlsx"}) {
    const fs::path path = fixture(std::string("xlsx/bad/") + name);
    WorkbookFile book(path);
    // Opening and listing work because the damage lies in what a sheet read needs; only read()
    // below meets it.
    EXPECT_EQ(book.sheet_names(), std::vector<std::string>{"Лист1"}) << name;
    EXPECT_THROW(book.read(), NotAWorkbook) << name;
  }
}

TEST(WorkbookReader, OldFormatMessageSaysWhatToDo) {
  try {
    list_sheets(fixture("xlsx/bad/old_format.xlsx"));
    FAIL();
  } catch (const NotAWorkbook& e) {
    // The message has to mention the old extension, so that the user learns it is the format and
    // not a damaged file.
    EXPECT_NE(std::string(e.what()).find(".xls"), std::string::npos);
  }
}

// Opens a workbook with the given limits and reads every sheet.
void read_everything(const fs::path& path, const ZipLimits& limits) {
  // The limits are given at opening, so a refusal may come from here or from a later sheet read;
  // the caller accepts either.
  WorkbookReader book(path, limits);
  Recorder recorder;
  for (std::size_t i = 0; i < book.sheets().size(); ++i) book.read_sheet(i, recorder);
}

TEST(WorkbookReader, SizeLimitsStopLargeParts) {
  const fs::path path = fixture("xlsx/handmade.xlsx");  // parts of 300 to 1940 bytes, 5450 in all
  // With the default limits the same file reads in full, so the refusals below come from the
  // lowered limits alone.
  EXPECT_NO_THROW(read_everything(path, ZipLimits{}));

  ZipLimits entry;
  entry.max_entry_size = 1000;  // only the first sheet is larger
  ZipLimits declared_total;
  // Each part is well below 5000 bytes; it is their sum of 5450 that exceeds the limit.
  declared_total.max_total_size = 5000;
  ZipLimits ratio;  // the sheet inflates 2.9 times
  ratio.max_ratio = 2;
  ratio.ratio_grace = 0;
  // Each of the three sets lowers a different limit, so each check has to refuse the file by
  // itself.
  for (const ZipLimits& limits : {entry, declared_total, ratio}) {
    EXPECT_THROW(read_everything(path, limits), NotAWorkbook);
  }
}

TEST(WorkbookReader, ReadingLeavesTheFileUnchanged) {
  const fs::path path = fixture("xlsx/students.xlsx");
  // Content and modification time are both noted before the workbook is opened, so a rewrite with
  // identical bytes would be noticed too.
  const std::string before = tarvena::testing::read_file(path);
  const auto stamp = fs::last_write_time(path);
  WorkbookFile book(path);
  // Reads every sheet, hidden ones included, since each read goes back to the workbook.
  for (const auto& name : book.sheet_names()) {
    ReadOptions options;
    options.sheet = name;
    book.read(options);
  }
  EXPECT_EQ(tarvena::testing::read_file(path), before);
  EXPECT_EQ(fs::last_write_time(path), stamp);
}

}  // namespace
}  // namespace tarvena::xlsx
