// What the writers write, the program's own reader reads back: values, kinds, texts that
// need escaping, and the order of the sheets.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;

// Columns of one kind each, so that the typed read keeps every kind as written.
Table typed_table() {
  Table table({"Текст", "Целое", "Дробное", "Дата", "Время", "Лог"});
  // Each text has something that plain XML would lose or misread: markup characters, edge spaces,
  // a literal that looks like an escape, control characters and U+FFFF (bytes EF BF BF), which XML
  // 1.0 does not allow, and a carriage return, which a parser turns into a line feed.
  const std::string texts[] = {
      "Иванов & <Ко> \"Рога\"", "  пробелы  ", "_x0041_ буквально", std::string("упр\x01\x1F и \r\n конец"),
      "\xEF\xBF\xBF не символ",
  };
  for (int i = 0; i < 5; ++i) {
    // The integers run from -3 to 3999999999997, past 32 bits but still exact in a double. The
    // first date is 1900-01-28, before March 1900, where the 1900 date system counts a 29 February
    // that never existed; the last is 2020-05-28 04:59:58.
    table.append_row({Cell(texts[i]), Cell::of_int(-3 + 1000000000000LL * i), Cell::of_real(0.1 + i),
                      Cell(DateTime::from_parts({1900 + 30 * i, 1 + i, 28, i, 59, 58})),
                      Cell(TimeOfDay::from_parts(i, 30, 15)), Cell::of_bool(i % 2 == 0)});
  }
  return table;
}

// The size checks are fatal and come first because the loops index both tables by the written
// one's size. Cell mismatches are not fatal, so one run reports them all.
void expect_same_cells(const Table& read, const Table& written) {
  ASSERT_EQ(read.column_names(), written.column_names());
  ASSERT_EQ(read.row_count(), written.row_count());
  for (std::size_t c = 0; c < written.column_count(); ++c) {
    for (std::size_t r = 0; r < written.row_count(); ++r) {
      const Cell& a = read.at(r, c);
      const Cell& b = written.at(r, c);
      EXPECT_EQ(a.kind(), b.kind()) << written.column_name(c) << " row " << r;
      EXPECT_EQ(a, b) << written.column_name(c) << " row " << r << ": " << a.to_text() << " vs " << b.to_text();
    }
  }
}

TEST(RoundTrip, TypedReadGivesBackEveryValueAndKind) {
  TempDir dir;
  SheetMap map;
  map.set("Данные", typed_table());
  xlsx::Workbook book = write_df_to_excel(map, false);
  // With the default sheet gone, the data sheet is the only one, and the read below needs no sheet
  // name.
  del_sheet(book, {"Sheet"});
  book.save(dir / "book.xlsx");
  ReadOptions options;
  options.mode = ReadMode::Typed;
  expect_same_cells(read_sheet(dir / "book.xlsx", options), typed_table());
}

TEST(RoundTrip, StreamingSheetsReadBackLikeInMemoryOnes) {
  TempDir dir;
  const Table table = typed_table();
  xlsx::Workbook book;
  fill_sheet(book.add_sheet("Поток", 0, xlsx::SheetMode::Streaming), table, false);
  book.save(dir / "stream.xlsx");
  ReadOptions options;
  options.mode = ReadMode::Typed;
  options.sheet = "Поток";
  expect_same_cells(read_sheet(dir / "stream.xlsx", options), table);
}

TEST(RoundTrip, TextReadShowsDatesAndNumbersInTheirTextForms) {
  TempDir dir;
  Table table({"Дата_рождения", "СНИЛС", "Балл"});
  // The eleven-digit integer does not fit 32 bits and must come back digit for digit, with no
  // exponent or decimal part.
  table.append_row({Cell(DateTime::from_date(2005, 3, 14)), Cell::of_int(12345678901), Cell::of_real(4.5)});
  export_plain(table, dir / "plain.xlsx");
  const Table read = read_sheet(dir / "plain.xlsx");
  EXPECT_EQ(read.at(0, 0), Cell("2005-03-14 00:00:00"));
  EXPECT_EQ(read.at(0, 1), Cell("12345678901"));
  EXPECT_EQ(read.at(0, 2), Cell("4.5"));
}

TEST(RoundTrip, SheetOrderAndHeaderlessTables) {
  TempDir dir;
  Table headerless({"0", "1"});
  headerless.append_row({Cell("а"), Cell::of_int(1)});
  headerless.set_positional_names(true);
  SheetMap map;
  map.set("A", typed_table());
  map.set("B", Table({"x"}));
  map.set("C", headerless);
  write_df_to_excel(map, false).save(dir / "book.xlsx");
  // B has a column but no rows, so it comes after C although it was set before it; the default
  // sheet stays last.
  EXPECT_EQ(list_sheets(dir / "book.xlsx"), (std::vector<std::string>{"A", "C", "B", "Sheet"}));

  ReadOptions options;
  options.sheet = "C";
  const Table c = read_sheet(dir / "book.xlsx", options);
  EXPECT_EQ(c.column_names(), (std::vector<std::string>{"0", "1"})) << "numbers in the header read as their text";
  options.sheet = "B";
  // A table without rows leaves no header behind, so column x is not there to read.
  EXPECT_EQ(read_sheet(dir / "book.xlsx", options).column_count(), 0u);
}

TEST(RoundTrip, LabelsAndTheirNameReadAsRows) {
  TempDir dir;
  Table counts({"Количество"});
  counts.append_row({Cell::of_int(2)}, Cell("ИТ-1"));
  counts.append_row({Cell::of_int(5)}, Cell("Итого"));
  counts.set_label_name("Группа");
  SheetMap map;
  map.set("Свод", counts);
  write_df_to_excel(map, true).save(dir / "book.xlsx");
  const Table read = read_sheet(dir / "book.xlsx");
  // The header cell above the labels is empty, so the reader names that column "Unnamed: 0". The
  // label name takes a row of its own, which makes three rows from the two appended: Группа, ИТ-1,
  // Итого.
  EXPECT_EQ(read.column_names(), (std::vector<std::string>{"Unnamed: 0", "Количество"}));
  ASSERT_EQ(read.row_count(), 3u);
  EXPECT_EQ(read.at(0, 0), Cell("Группа"));
  EXPECT_TRUE(read.at(0, 1).is_empty());
  EXPECT_EQ(read.at(2, 0), Cell("Итого"));
  EXPECT_EQ(read.at(2, 1), Cell("5"));
}

}  // namespace
}  // namespace tarvena
