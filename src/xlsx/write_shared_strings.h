// The shared strings part (xl/sharedStrings.xml): every distinct text of the in-memory
// sheets stored once, referred to by its index.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvena::xlsx {

class SharedStringTable {
 public:
  // The index of a text, adding it when new.
  std::uint32_t intern(std::string_view text);
  std::string_view text(std::uint32_t index) const { return texts_[index]; }
  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }

  // Writes the part into `file` (a temporary file), in index order.
  void write_part(std::FILE* file) const;

 private:
  std::deque<std::string> texts_;  // a deque keeps the texts in place for the index's views
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

}  // namespace tarvena::xlsx
