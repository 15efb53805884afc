/*
 * Converts between zero-based column numbers and spreadsheet letters, a base-26 notation without a
 * zero digit.
 */
#include "xlsx/cell_ref.h"

namespace tarvena::xlsx {

std::string column_letters(std::uint32_t column) {
  std::string out;
  std::uint64_t n = static_cast<std::uint64_t>(column) + 1;
  while (n > 0) {
    // Subtracting 1 first makes up for the missing zero: column 27 gives n = 28, "B", then n = 1,
    // "A", so "AB".
    const auto rem = static_cast<char>((n - 1) % 26);
    out.insert(out.begin(), static_cast<char>('A' + rem));
    n = (n - 1) / 26;
  }
  return out;
}

std::optional<std::uint32_t> column_from_letters(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  std::uint32_t n = 0;
  for (char ch : letters) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (ch < 'A' || ch > 'Z') return std::nullopt;
    n = n * 26 + static_cast<std::uint32_t>(ch - 'A' + 1);
  }
  // Three letters reach past the last column, XFD, which is 16384.
  if (n > 16384) return std::nullopt;
  return n - 1;
}

std::string cell_ref(std::uint32_t row, std::uint32_t column) {
  return column_letters(column) + std::to_string(row + 1);
}

}  // namespace tarvena::xlsx
