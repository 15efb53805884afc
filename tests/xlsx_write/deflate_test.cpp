// Written parts are deflated the same way whatever memory the deflater is given (memory
// left dirty by earlier work must not change a stream), and every kind of piece the writer
// makes inflates back: empty heads and tails, small parts, rows deflated in slices.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "xlsx/compression.h"

namespace tarvena::xlsx {
namespace {

std::string rows_of(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += "<row r=\"" + std::to_string(i + 1) + "\"><c><v>" + std::to_string(i * 31) + "</v></c><c t=\"s\"><v>" +
           std::to_string(i % 17) + "</v></c></row>";
  }
  return out;
}

// Allocates and frees blocks of the deflater's working-memory sizes, filled with garbage,
// so that the next allocations are likely to get them back dirty.
void dirty_the_heap(unsigned char fill) {
  for (const std::size_t size : {std::size_t{24} << 10, std::size_t{84} << 10, std::size_t{276} << 10}) {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    for (int i = 0; i < 4; ++i) {
      blocks.emplace_back(new unsigned char[size]);
      std::memset(blocks.back().get(), fill, size);
    }
  }
}

// A sheet's rows as the worksheet deflates them: in slices, ended on a byte boundary.
std::string deflate_in_slices(const std::string& text) {
  Deflater deflater;
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += 1 << 16) deflater.write(std::string_view(text).substr(at, 1 << 16), out);
  deflater.flush(out, false);
  return out;
}

TEST(Deflate, SameStreamWhateverMemoryTheDeflaterGets) {
  // Empty pieces (a part's head or tail), a small part (the least working memory), one
  // just above that and a sheet's rows; pieces that close their stream and pieces that
  // others follow.
  const std::vector<std::string> texts = {"", rows_of(5), rows_of(300), rows_of(20000)};
  std::vector<std::string> first;
  for (const bool last : {false, true}) {
    for (const std::string& text : texts) first.push_back(deflate_text(text, last));
  }
  for (int round = 0; round < 20; ++round) {
    dirty_the_heap(static_cast<unsigned char>(0x11 * (round % 15 + 1)));
    std::size_t i = 0;
    for (const bool last : {false, true}) {
      for (const std::string& text : texts) {
        const std::string again = deflate_text(text, last);
        ASSERT_EQ(again, first[i++]) << text.size() << " bytes, last " << last << ", round " << round;
        // A stream left open inflates once a closing piece follows.
        const std::string closed = last ? again : again + deflate_text("", true);
        ASSERT_EQ(testing::inflate_all(closed), text) << text.size() << " bytes, round " << round;
      }
    }
    for (const std::string& text : texts) {
      const std::string sliced = deflate_in_slices(text);
      ASSERT_EQ(testing::inflate_all(sliced + deflate_text("", true)), text) << text.size() << " bytes in slices, round " << round;
    }
  }
}

}  // namespace
}  // namespace tarvena::xlsx
