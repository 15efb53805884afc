// A table as JSON: every kind of cell, escapes, positional names, and output of any size
// handed on in blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "table/table_json.h"

namespace tarvena {
namespace {

// Joins the blocks in the order they arrive, copying each one before the callback returns.
// `blocks` is increased, not reset, so the caller starts it at zero.
std::string json_of(const Table& table, int* blocks = nullptr) {
  std::string out;
  write_table_json(table, [&](std::string_view block) {
    out.append(block);
    if (blocks) ++*blocks;
  });
  return out;
}

// Expected forms that are easy to break: a whole real keeps its ".0" to stay apart from an
// integer, and NaN and infinity become null because JSON has no number for them. Dates and times
// are wrapped in an object so that a reader can tell them from texts; the fraction appears only
// when it isn't zero, and years are padded to four digits.
TEST(TableJson, EveryKindOfCell) {
  struct Case {
    Cell cell;
    const char* json;
  } cases[] = {
      {Cell(), "null"},
      {Cell(""), R"("")"},
      {Cell("Иванов \"Ваня\"\\ 😀"), R"("Иванов \"Ваня\"\\ 😀")"},
      {Cell(std::string("a\nb\r\t\b\f\x01\x1f", 9) + std::string(1, '\0')), R"("a\nb\r\t\b\f\u0001\u001f\u0000")"},
      {Cell::of_int(17), "17"},
      {Cell::of_int(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Cell::of_real(17.0), "17.0"},
      {Cell::of_real(-0.1), "-0.1"},
      {Cell::of_real(1e-05), "1e-05"},
      {Cell::of_real(1.5e16), "1.5e+16"},
      {Cell::of_real(0.30000000000000004), "0.30000000000000004"},
      {Cell::of_real(NAN), "null"},
      {Cell::of_real(-INFINITY), "null"},
      {Cell::of_bool(true), "true"},
      {Cell::of_bool(false), "false"},
      {Cell(DateTime::from_date(2005, 3, 14)), R"({"datetime":"2005-03-14T00:00:00"})"},
      {Cell(DateTime::from_parts({1899, 12, 31, 23, 5, 9, 120})), R"({"datetime":"1899-12-31T23:05:09.000120"})"},
      {Cell(DateTime::from_date(5, 1, 2)), R"({"datetime":"0005-01-02T00:00:00"})"},
      {Cell(TimeOfDay::from_parts(8, 30, 0)), R"({"time":"08:30:00"})"},
      {Cell(TimeOfDay::from_parts(23, 59, 59, 500000)), R"({"time":"23:59:59.500000"})"},
  };
  for (const auto& c : cases) {
    Table table(std::vector<std::string>{"A"});
    table.append_row({c.cell});
    // The whole document is compared, closing line break included.
    EXPECT_EQ(json_of(table), std::string(R"({"columns":["A"],"rows":[[)") + c.json + "]]}\n") << c.json;
  }
}

TEST(TableJson, NamesRowsAndEmptyTables) {
  EXPECT_EQ(json_of(Table()), "{\"columns\":[],\"rows\":[]}\n");
  Table named(std::vector<std::string>{"ФИО", "Unnamed: 1", "с \"кавычками\""});
  named.append_row({Cell("Иванов"), Cell(), Cell::of_int(1)});
  named.append_row({Cell(), Cell("x"), Cell::of_int(2)});
  EXPECT_EQ(json_of(named),
            "{\"columns\":[\"ФИО\",\"Unnamed: 1\",\"с \\\"кавычками\\\"\"],"
            "\"rows\":[[\"Иванов\",null,1],[null,\"x\",2]]}\n");
  Table positional(std::vector<std::string>{"0", "1"});
  // With this flag the names "0" and "1" go out as bare numbers; without it they would be quoted
  // strings.
  positional.set_positional_names(true);
  EXPECT_EQ(json_of(positional), "{\"columns\":[0,1],\"rows\":[]}\n");
}

// A big table goes out in several blocks that join into the same text.
TEST(TableJson, BigTablesGoOutInBlocks) {
  Table table(std::vector<std::string>{"Текст", "Число"});
  const std::string text(100, 'x');
  // A row takes about 110 bytes, so the output comes to some 1.3 million bytes, enough to need
  // more than one block.
  for (int r = 0; r < 12000; ++r) table.append_row({Cell(text), Cell::of_int(r)});
  int blocks = 0;
  const std::string json = json_of(table, &blocks);
  EXPECT_GT(blocks, 1);
  EXPECT_TRUE(json.starts_with("{\"columns\":[\"Текст\",\"Число\"],\"rows\":[[\"" + text + "\",0],[")) << json.substr(0, 80);
  EXPECT_TRUE(json.ends_with("],[\"" + text + "\",11999]]}\n"));
  std::size_t rows = 0;
  // This sequence stands only between two rows: the column list ends in `],"rows"` and the texts
  // are all x. So 12000 rows give 11999 hits, and a piece lost or doubled at a block border would
  // change the count.
  for (std::size_t at = json.find("],["); at != std::string::npos; at = json.find("],[", at + 1)) ++rows;
  EXPECT_EQ(rows, 11999u);
}

}  // namespace
}  // namespace tarvena
