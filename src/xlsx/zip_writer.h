// Writing a zip package with libzip, every entry deflated by us (ISA-L, see compression.h)
// and copied by libzip as it is. Every entry gets the same fixed time stamp, so the same
// content gives the same bytes.
//
// Large entries (sheets, shared strings) arrive compressed already: their rows are deflated
// into a temporary file as they are produced (DeflatedFile), the XML before and after them
// is compressed at the end (compress_piece), and the pieces are joined as one deflate
// stream. So a sheet never exists uncompressed on disk or in memory, and the XML that is
// only known at the end (its extent, its column widths) can still come first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace tarvena::xlsx {

// A piece of an entry's deflate stream: its compressed bytes (a text, or the whole content
// of a temporary file), and the CRC-32 and length of the data they hold. Every piece but
// the last ends on a byte boundary without closing the stream; the last closes it.
struct CompressedPiece {
  std::string bytes;
  std::FILE* file = nullptr;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

// Compresses a text as one piece (`last`: the piece that closes the stream).
CompressedPiece compress_piece(std::string_view text, bool last);

// A deflate stream written to a temporary file as the data comes, in constant memory.
// piece() ends what was written so far on a byte boundary; writing may go on afterwards.
class DeflatedFile {
 public:
  DeflatedFile();
  ~DeflatedFile();
  DeflatedFile(const DeflatedFile&) = delete;
  DeflatedFile& operator=(const DeflatedFile&) = delete;

  void write(std::string_view data);
  // Flushes the stream and describes it; the file stays owned by this object. Gives back
  // the compression's memory like release_memory().
  CompressedPiece piece();
  // Ends what was written so far on a byte boundary and gives back the memory of the
  // compression (a few hundred kilobytes), so that thousands of parts waiting in their files
  // for the package to be written cost little; a later write starts a new compression.
  void release_memory();

 private:
  struct Stream;
  void write_out();
  std::unique_ptr<Stream> stream_;
  std::FILE* file_ = nullptr;
  std::string out_;
  std::uint32_t crc_ = 0;
  std::uint64_t size_ = 0;
};

class ZipWriter {
 public:
  // Nothing is written to `file` before close(). Throws std::system_error or FileError.
  explicit ZipWriter(const std::filesystem::path& file);
  // Discards an archive that was not closed.
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds a small entry, compressed whole.
  void add(std::string_view name, std::string data);
  // Adds an entry from compressed pieces, copied as they are.
  void add_compressed(std::string_view name, std::vector<CompressedPiece> pieces);

  // Writes the archive. Throws std::system_error (with the system's error code) when the
  // file system refuses, FileError for other failures.
  void close();

  struct Source;  // the data of one entry (internal)

 private:
  void add_source(std::string_view name, Source& source);
  zip* archive_ = nullptr;
  std::deque<Source> sources_;
};

}  // namespace tarvena::xlsx
