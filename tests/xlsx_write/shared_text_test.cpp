// Texts written by reference to the workbook's shared strings read back as the texts, in
// streaming and in-memory sheets alike, and one index serves every sheet of the workbook.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/workbook.h"
#include "xlsx/write_xml.h"

namespace tarvena {
namespace {

using testing::TempDir;

TEST(SharedTexts, ReadBackAsTheirTextsInEverySheetKind) {
  const std::vector<std::string> texts = {"Заголовок", "Иванов & <Ко>", "  пробелы  ", "_x0041_ буквально",
                                          std::string("упр\x01 и \r\n конец")};
  TempDir dir;
  xlsx::Workbook book;
  book.remove_sheet(xlsx::kDefaultSheetName);
  xlsx::Worksheet& stream = book.add_sheet("Поток", xlsx::SheetMode::Streaming);
  xlsx::Worksheet& memory = book.add_sheet("Память");
  std::vector<std::uint32_t> indexes;
  for (const auto& text : texts) indexes.push_back(stream.share_text(text));
  EXPECT_EQ(memory.share_text(texts[1]), indexes[1]);  // one table for the whole workbook
  for (std::uint32_t r = 0; r < texts.size(); ++r) {
    stream.write_shared_text(r, 0, indexes[r]);
    stream.write_text(r, 1, texts[r]);  // beside the same text written inline
    memory.write_shared_text(r, 0, indexes[texts.size() - 1 - r]);
  }
  EXPECT_THROW(stream.write_shared_text(9, 0, 1000), std::out_of_range);
  book.save(dir / "shared.xlsx");

  ReadOptions options;
  options.header = false;
  options.sheet = "Поток";
  const Table streamed = read_sheet(dir / "shared.xlsx", options);
  options.sheet = "Память";
  const Table in_memory = read_sheet(dir / "shared.xlsx", options);
  ASSERT_EQ(streamed.row_count(), texts.size());
  ASSERT_EQ(in_memory.row_count(), texts.size());
  for (std::size_t r = 0; r < texts.size(); ++r) {
    EXPECT_EQ(streamed.at(r, 0), Cell(texts[r])) << r;
    EXPECT_EQ(streamed.at(r, 1), Cell(texts[r])) << r;
    EXPECT_EQ(in_memory.at(r, 0), Cell(texts[texts.size() - 1 - r])) << r;
  }
}

// The length of a text as Excel counts it: UTF-16 code units.
std::size_t excel_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) units += text::next_code_point(text, pos) > 0xFFFF ? 2 : 1;
  return units;
}

// Every way a text reaches a cell (inline in a streaming sheet, shared in an in-memory one,
// shared by index) holds at most 32 767 characters; a longer text keeps its beginning and
// ends in "…", a text that fits is written whole.
TEST(CellTextLimit, EveryWriterCutsALongTextVisibly) {
  const std::string fits = std::string(32766, 'a') + "я";  // 32 767 characters, more bytes
  std::string long_cyrillic;
  for (int i = 0; i < 40001; ++i) long_cyrillic += "ж";
  std::string astral = "a";  // characters beyond the 16-bit range count twice
  for (int i = 0; i < 20000; ++i) astral += "\U0001F600";
  const std::vector<std::string> texts = {fits, long_cyrillic, astral, std::string(98876, 'b')};

  TempDir dir;
  xlsx::Workbook book;
  book.remove_sheet(xlsx::kDefaultSheetName);
  xlsx::Worksheet& stream = book.add_sheet("Поток", xlsx::SheetMode::Streaming);
  xlsx::Worksheet& memory = book.add_sheet("Память");
  for (std::uint32_t r = 0; r < texts.size(); ++r) {
    stream.write_text(r, 0, texts[r]);
    stream.write_shared_text(r, 1, stream.share_text(texts[r]));
    memory.write_text(r, 0, texts[r]);
    memory.write(r, 1, xlsx::CellValue(texts[r]));
  }
  book.save(dir / "long.xlsx");

  for (const std::string sheet : {"Поток", "Память"}) {
    ReadOptions options;
    options.header = false;
    options.sheet = sheet;
    const Table read = read_sheet(dir / "long.xlsx", options);
    ASSERT_EQ(read.row_count(), texts.size());
    for (std::size_t r = 0; r < texts.size(); ++r) {
      for (std::size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(sheet + " row " + std::to_string(r) + " column " + std::to_string(c));
        const std::string got = read.at(r, c).to_text();
        if (r == 0) {
          EXPECT_EQ(got, fits);
          continue;
        }
        EXPECT_EQ(excel_length(got), xlsx::kMaxCellTextLength - (r == 2 ? 1 : 0));  // no pair is split
        EXPECT_TRUE(got.ends_with("…"));
        EXPECT_TRUE(texts[r].starts_with(got.substr(0, got.size() - std::string("…").size())));
      }
    }
  }
}

}  // namespace
}  // namespace tarvena
