// Writing a zip package with libzip. Every entry gets the same fixed time stamp, so the
// same content gives the same bytes.
#pragma once

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace tarvena::xlsx {

class ZipWriter {
 public:
  // A part of an entry: a text, or the whole content of an open temporary file.
  struct Piece {
    std::string text;
    std::FILE* file = nullptr;
  };

  // Nothing is written to `file` before close(). Throws std::system_error or FileError.
  explicit ZipWriter(const std::filesystem::path& file);
  // Discards an archive that was not closed.
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Adds an entry, compressed with deflate at `level` (1 fastest … 9 smallest).
  void add(std::string_view name, std::string data, int level = 6);
  void add(std::string_view name, std::vector<Piece> pieces, int level = 6);

  // Writes the archive. Throws std::system_error (with the system's error code) when the
  // file system refuses, FileError for other failures.
  void close();

  struct Source;  // the data of one entry (internal)

 private:
  zip* archive_ = nullptr;
  std::deque<Source> sources_;
};

}  // namespace tarvena::xlsx
