// Texts written by reference to the workbook's shared strings read back as the texts, in
// streaming and in-memory sheets alike, and one index serves every sheet of the workbook.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/workbook.h"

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

}  // namespace
}  // namespace tarvena
