// Parts deflated and inflated through ISA-L: streams joined from pieces inflate as one,
// the CRC-32 of joined pieces is combined correctly, and a part whose bytes, CRC or length
// do not match what the package declares is refused as a damaged workbook, never read.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "support/test_support.h"
#include "xlsx/compression.h"
#include "xlsx/zip_reader.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {
namespace {

std::string sample_text(int rows) {
  std::string out;
  for (int i = 0; i < rows; ++i) out += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7) + "</v></c></row>";
  return out;
}

// Reads to the end, where read gives 0, because the CRC and length of a part can be judged only
// after its last byte.
std::string read_part(const std::filesystem::path& path) {
  ZipReader zip(path);
  auto stream = zip.open("part.xml");
  std::string out;
  char buffer[4096];
  while (const std::size_t n = stream.read(buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

TEST(Compression, CrcOfJoinedPiecesIsTheCrcOfTheWhole) {
  const std::string a = "Иванов;", b = sample_text(3000), c;
  EXPECT_EQ(crc32_update(0, "123456789"), 0xCBF43926u);  // the CRC-32 check value
  // Combining needs the length of the second piece as well as both CRCs. The next two lines cover
  // an empty second piece and an empty first one, whose CRC is 0.
  EXPECT_EQ(crc32_combine(crc32_update(0, a), crc32_update(0, b), b.size()), crc32_update(0, a + b));
  EXPECT_EQ(crc32_combine(crc32_update(0, a), crc32_update(0, c), 0), crc32_update(0, a));
  EXPECT_EQ(crc32_combine(0, crc32_update(0, b), b.size()), crc32_update(0, b));
}

TEST(Compression, StreamsJoinedFromPiecesInflateAsOne) {
  const std::string head = "<worksheet><sheetData>", rows = sample_text(20000), tail = "</sheetData></worksheet>";
  Deflater deflater;
  std::string body;
  deflater.write(rows.substr(0, 1000), body);
  // The false keeps the stream open: the flushed bytes can be followed by more, and only the tail
  // below closes the stream.
  deflater.flush(body, false);  // writing goes on after a flush
  deflater.write(rows.substr(1000), body);
  deflater.flush(body, false);
  const std::string joined = deflate_text(head, false) + body + deflate_text(tail, true);
  EXPECT_EQ(testing::inflate_all(joined, 1000), head + rows + tail);
  // Flushing and joining must not cost the compression: the result stays under a quarter of the
  // rows' size.
  EXPECT_LT(joined.size(), rows.size() / 4);
  EXPECT_EQ(testing::inflate_all(deflate_text("", true), 1000), "");
  // The low three bits of 0xff announce a last block of the reserved type 3, which no inflater may
  // accept.
  EXPECT_THROW(testing::inflate_all("\xff\xff\xff\xff", 1000), DeflateError);
}

TEST(Compression, PartNotMatchingItsHeadersIsADamagedWorkbook) {
  testing::TempDir dir;
  const std::string text = sample_text(5000);
  // Each case below starts from this valid piece and spoils one thing, so a refusal can be traced
  // to that thing.
  const CompressedPiece good = compress_piece(text, true);

  struct Case {
    const char* name;
    CompressedPiece piece;
  };
  CompressedPiece wrong_crc = good;
  // Flipping one bit guarantees a CRC different from the right one.
  wrong_crc.crc ^= 1;
  CompressedPiece wrong_size = good;
  wrong_size.size += 1;
  CompressedPiece cut = good;
  cut.bytes.resize(cut.bytes.size() / 2);
  CompressedPiece garbage = good;
  // Starts at byte 0, so the first block header is already invalid.
  for (std::size_t i = 0; i < garbage.bytes.size(); i += 2) garbage.bytes[i] = '\xff';
  for (const Case& c : {Case{"crc", wrong_crc}, Case{"size", wrong_size}, Case{"cut", cut}, Case{"garbage", garbage}}) {
    const auto path = dir / (std::string(c.name) + ".zip");
    ZipWriter writer(path);
    std::vector<CompressedPiece> pieces;
    pieces.push_back(c.piece);
    writer.add_compressed("part.xml", std::move(pieces));
    writer.close();
    EXPECT_THROW(read_part(path), NotAWorkbook) << c.name;
  }
  // The same text written the ordinary way must read back whole, which shows that read_part does
  // not throw on a good archive.
  const auto ok = dir / "ok.zip";
  ZipWriter writer(ok);
  writer.add("part.xml", text);
  writer.close();
  EXPECT_EQ(read_part(ok), text);
}

}  // namespace
}  // namespace tarvena::xlsx
