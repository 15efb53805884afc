// Cell formats copied between workbooks: the styles part of a result workbook, kept as it
// is and extended with the fonts, fills, borders, number formats and cell formats that cells
// copied from other workbooks use. An equal entry is stored once (shared by every cell and
// every source that uses it); custom number formats get new ids in the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena::xlsx {

class StyleTable {
 public:
  // `xml`: the result's styles part; empty for a package without one (the default styles
  // are used then). Throws NotAWorkbook when it is not a styles part.
  explicit StyleTable(std::string_view xml);
  ~StyleTable();
  StyleTable(const StyleTable&) = delete;
  StyleTable& operator=(const StyleTable&) = delete;

  // Whether anything was added; the part is then written anew.
  bool changed() const;
  // The styles part: the original bytes when nothing was added.
  std::string xml() const;
  // The number of cell formats.
  std::size_t format_count() const;

 private:
  friend class StyleSource;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The styles of one source workbook, mapped into a StyleTable as its cells ask for them.
class StyleSource {
 public:
  // `xml`: the source's styles part (empty when it has none). Throws NotAWorkbook.
  StyleSource(StyleTable& target, std::string_view xml);
  ~StyleSource();
  StyleSource(const StyleSource&) = delete;
  StyleSource& operator=(const StyleSource&) = delete;

  // The result's index of the source's cell format `index` (the "s" of a cell): 0 for the
  // default format and for an index the source does not define.
  std::uint32_t map(std::uint32_t index);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvena::xlsx
