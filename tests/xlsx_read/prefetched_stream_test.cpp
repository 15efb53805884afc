// A part inflated on a second thread: the reader gets the same bytes whatever the block
// size, a failure while inflating reaches the reader as the usual error, and a reader that
// stops early leaves no thread behind.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "support/test_support.h"
#include "xlsx/prefetched_stream.h"
#include "xlsx/zip_reader.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {
namespace {

std::string numbered_lines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "строка " + std::to_string(i) + "\n";
  return out;
}

std::filesystem::path write_zip(const std::filesystem::path& path, const std::string& content) {
  ZipWriter writer(path);
  writer.add("part.xml", content);
  writer.close();
  return path;
}

std::string read_all(PrefetchedStream& stream, std::size_t piece) {
  std::string out;
  std::string buffer(piece, '\0');
  while (const std::size_t n = stream.read(buffer.data(), buffer.size())) out.append(buffer.data(), n);
  return out;
}

TEST(PrefetchedStream, GivesThePartWhateverTheBlockAndPieceSizes) {
  testing::TempDir dir;
  const std::string content = numbered_lines(20000);
  const auto path = write_zip(dir / "a.zip", content);
  struct Case {
    std::size_t block, blocks, piece;
  };
  for (const Case& c : {Case{7, 3, 5}, Case{4096, 2, 100000}, Case{256 * 1024, 4, 4096}}) {
    ZipReader zip(path);
    PrefetchedStream stream(zip.open("part.xml"), c.block, c.blocks);
    EXPECT_EQ(read_all(stream, c.piece), content) << "block " << c.block;
  }
  // Byte by byte through one-byte blocks (kept short: every byte is a hand-over).
  const std::string small = numbered_lines(50);
  const auto small_path = write_zip(dir / "b.zip", small);
  ZipReader zip(small_path);
  PrefetchedStream stream(zip.open("part.xml"), 1, 2);
  EXPECT_EQ(read_all(stream, 1), small);
  EXPECT_EQ(stream.read(nullptr, 0), 0u);
}

TEST(PrefetchedStream, AFailureWhileInflatingReachesTheReaderAfterTheGoodBytes) {
  testing::TempDir dir;
  const std::string content = numbered_lines(100000);
  const auto path = write_zip(dir / "a.zip", content);
  ZipLimits limits;
  limits.max_ratio = 1.5;  // the text compresses far better: crossed once the grace is used
  limits.ratio_grace = 100000;
  ZipReader zip(path, limits);
  PrefetchedStream stream(zip.open("part.xml"), 4096, 3);
  std::size_t delivered = 0;
  char buffer[1000];
  EXPECT_THROW(
      {
        while (const std::size_t n = stream.read(buffer, sizeof buffer)) delivered += n;
      },
      NotAWorkbook);
  EXPECT_GT(delivered, 0u);
  EXPECT_LT(delivered, content.size());
}

TEST(PrefetchedStream, AReaderThatStopsEarlyEndsTheThread) {
  testing::TempDir dir;
  const auto path = write_zip(dir / "a.zip", numbered_lines(200000));
  ZipReader zip(path);
  for (int run = 0; run < 20; ++run) {
    PrefetchedStream stream(zip.open("part.xml"), 1024, 2);
    char buffer[10];
    EXPECT_EQ(stream.read(buffer, sizeof buffer), sizeof buffer);
  }  // each destructor must stop a thread that is waiting for a free block
  PrefetchedStream untouched(zip.open("part.xml"));
}

}  // namespace
}  // namespace tarvena::xlsx
