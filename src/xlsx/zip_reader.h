// Reading the zip package of a workbook: opening it once, finding parts by name, reading
// small parts whole and streaming large ones in chunks, with limits against hostile files
// (entry and total uncompressed size, compression ratio).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace tarvena::xlsx {

struct ZipLimits {
  std::uint64_t max_entry_size = 1ULL << 30;   // uncompressed bytes of one part
  std::uint64_t max_total_size = 4ULL << 30;   // uncompressed bytes of all parts read
  std::uint64_t max_small_part = 64ULL << 20;  // parts read whole (workbook, styles, relations)
  double max_ratio = 200;                      // uncompressed / compressed bytes …
  std::uint64_t ratio_grace = 4ULL << 20;      // … checked once this much was inflated
};

class ZipReader;
class Inflater;

// One part being read; bytes come in the order of the part, limits checked as they come.
class ZipEntryStream {
 public:
  ZipEntryStream(ZipEntryStream&&) noexcept;
  ZipEntryStream& operator=(ZipEntryStream&&) = delete;
  ~ZipEntryStream();

  // Reads up to `size` bytes into `buffer`; 0 at the end of the part. Throws NotAWorkbook.
  std::size_t read(char* buffer, std::size_t size);

  // The uncompressed size the package declares for the part (0 when it gives none); only a
  // hint for choosing buffer sizes, since a damaged or hostile file may declare anything.
  std::uint64_t size_hint() const { return size_hint_; }

 private:
  friend class ZipReader;
  // A deflated part is read as its compressed bytes and inflated here (ISA-L), its CRC-32
  // and length checked at its end; other parts are read through libzip.
  struct Deflated {
    std::unique_ptr<Inflater> inflater;
    std::unique_ptr<char[]> input;
    std::size_t input_size = 0;
    std::uint32_t expected_crc = 0;
    bool check_crc = false;
    std::uint64_t declared_size = 0;
    bool check_size = false;
  };
  ZipEntryStream(ZipReader& owner, zip_file* file, std::string name, std::uint64_t compressed_size,
                 std::uint64_t size_hint, std::unique_ptr<Deflated> deflated);
  std::size_t read_deflated(char* buffer, std::size_t size);
  std::size_t count(std::size_t got);
  ZipReader* owner_;
  zip_file* file_;
  std::string name_;
  std::uint64_t compressed_size_;
  std::uint64_t size_hint_;
  std::uint64_t inflated_ = 0;
  std::unique_ptr<Deflated> deflated_;
};

class ZipReader {
 public:
  // Throws FileNotFound when the path does not exist, NotAWorkbook when it is not a zip
  // package (an encrypted or old-format Office file included).
  explicit ZipReader(const std::filesystem::path& path, ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The stored name of a part, matched exactly or else without regard to case (part names
  // of a package are case-insensitive); nothing when missing.
  std::optional<std::string> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).has_value(); }
  // The stored names of all parts, in the order of the package.
  std::vector<std::string> part_names() const;

  // A whole part, at most `limits.max_small_part` bytes. Throws NotAWorkbook.
  std::string read_all(std::string_view name);
  // A part to read in chunks. Throws NotAWorkbook.
  ZipEntryStream open(std::string_view name);

  // Throws NotAWorkbook with the file's name and `reason`.
  [[noreturn]] void fail(std::string_view reason) const;

 private:
  friend class ZipEntryStream;
  void count_inflated(std::uint64_t bytes);
  std::filesystem::path path_;
  ZipLimits limits_;
  zip* archive_ = nullptr;
  std::uint64_t total_inflated_ = 0;
};

}  // namespace tarvena::xlsx
