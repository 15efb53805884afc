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

// "B3" -> {row 2, column 1}; nothing when malformed. Inline: read for every cell of a sheet.
inline std::optional<CellRef> parse_cell_ref(std::string_view ref) {
  std::size_t i = 0;
  std::uint32_t column = 0;
  for (; i < ref.size(); ++i) {
    const char ch = ref[i];
    std::uint32_t letter = 0;
    if (ch >= 'A' && ch <= 'Z') {
      letter = static_cast<std::uint32_t>(ch - 'A' + 1);
    } else if (ch >= 'a' && ch <= 'z') {
      letter = static_cast<std::uint32_t>(ch - 'a' + 1);
    } else {
      break;
    }
    if (i == 3) return std::nullopt;  // more than three letters
    column = column * 26 + letter;
  }
  if (i == 0 || column > 16384 || i == ref.size() || ref.size() - i > 7) return std::nullopt;
  std::uint32_t row = 0;
  for (std::size_t j = i; j < ref.size(); ++j) {
    if (ref[j] < '0' || ref[j] > '9') return std::nullopt;
    row = row * 10 + static_cast<std::uint32_t>(ref[j] - '0');
  }
  if (row == 0 || row > 1048576) return std::nullopt;
  return CellRef{row - 1, column - 1};
}

std::string cell_ref(std::uint32_t row, std::uint32_t column);

}  // namespace tarvena::xlsx
