// A .docx file as a zip package of named parts. Opening reads and checks every entry (sizes
// and compression ratio bounded, so a hostile file cannot exhaust memory); saving writes the
// entries in their original order, copying the untouched ones from the source file without
// recompressing them, into a temporary file that is renamed into place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace tarvena::docx {

// A file that is no readable .docx (not a zip, damaged, too large, parts missing).
class DamagedDocument : public Error {
 public:
  explicit DamagedDocument(const std::string& text, std::source_location where = std::source_location::current())
      : Error(text, where) {}
  const char* kind() const noexcept override { return "DamagedDocument"; }
};

// Bounds applied when a package is opened.
struct PackageLimits {
  std::size_t max_entries = 10'000;
  std::size_t max_entry_size = 256u << 20;
  std::size_t max_total_size = 1024u << 20;
  // Entries larger than `ratio_checked_size`, and all entries together once larger than
  // `whole_ratio_checked_size`, may not expand more than `max_ratio` times.
  std::size_t max_ratio = 200;
  std::size_t ratio_checked_size = 1u << 20;
  std::size_t whole_ratio_checked_size = 64u << 20;
};

class Package {
 public:
  Package();
  ~Package();
  Package(const Package&);
  Package& operator=(const Package&);
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;

  // Throws FileNotFound when the path does not exist, FileError when it cannot be read,
  // DamagedDocument when it is no sound zip package.
  static Package open(const std::filesystem::path& path, const PackageLimits& limits = {});
  // A package read from zip bytes in memory (fuzzing, tests).
  static Package from_bytes(std::string bytes, const PackageLimits& limits = {});

  // Entry names in their stored order.
  std::vector<std::string> names() const;
  bool has(std::string_view name) const;
  // Throws DamagedDocument when the part is missing.
  const std::string& part(std::string_view name) const;
  // Replaces a part or adds it at the end.
  void set(std::string_view name, std::string data);

  // Throws SaveLocked (target locked or access denied), SavePathError (folder missing,
  // path too long) or FileError.
  void save(const std::filesystem::path& path) const;

 private:
  struct Source;
  struct Entry {
    std::string name;
    std::shared_ptr<const std::string> data;  // shared between copies of a package
    long long source_index = -1;              // index in the source archive while unchanged
  };
  std::shared_ptr<Source> source_;
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;

  static Package read(std::shared_ptr<Source> source, const PackageLimits& limits);
  const Entry* find(std::string_view name) const;
};

}  // namespace tarvena::docx
