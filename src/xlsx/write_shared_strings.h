// The shared strings part (xl/sharedStrings.xml): every distinct text of the in-memory
// sheets stored once, referred to by its index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena::xlsx {

class DeflatedFile;

// All texts live in one buffer and are found through an open-addressing index, so that a
// hundred thousand distinct texts cost a few large allocations rather than one each.
class SharedStringTable {
 public:
  // The index of a text, adding it when new.
  std::uint32_t intern(std::string_view text);
  std::string_view text(std::uint32_t index) const;
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Writes the part, in index order.
  void write_part(DeflatedFile& file) const;

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t index = kEmpty;  // kEmpty: a free slot
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  void grow();

  std::string pool_;
  std::vector<std::size_t> ends_;  // end of each text in the pool
  std::vector<Slot> slots_;        // size a power of two, at most half full
};

}  // namespace tarvena::xlsx
