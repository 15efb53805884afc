// Spreadsheet cell references: column letters and "A1" references.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvena::xlsx {

// Zero-based column index to letters: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string column_letters(std::uint32_t column);
// Letters to a zero-based column index; nothing when not letters A..XFD.
std::optional<std::uint32_t> column_from_letters(std::string_view letters);

struct CellRef {
  std::uint32_t row = 0;     // zero-based
  std::uint32_t column = 0;  // zero-based
};

// "B3" -> {row 2, column 1}; nothing when malformed.
std::optional<CellRef> parse_cell_ref(std::string_view ref);
std::string cell_ref(std::uint32_t row, std::uint32_t column);

}  // namespace tarvena::xlsx
