#include "xlsx/cell_ref.h"

namespace tarvena::xlsx {

std::string column_letters(std::uint32_t column) {
  std::string out;
  std::uint64_t n = static_cast<std::uint64_t>(column) + 1;
  while (n > 0) {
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
  if (n > 16384) return std::nullopt;
  return n - 1;
}

// Read for every cell of a sheet, so done in one pass without building anything.
std::optional<CellRef> parse_cell_ref(std::string_view ref) {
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

std::string cell_ref(std::uint32_t row, std::uint32_t column) {
  return column_letters(column) + std::to_string(row + 1);
}

}  // namespace tarvena::xlsx
