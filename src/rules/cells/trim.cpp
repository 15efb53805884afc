#include "rules/cells/trim.h"

#include <algorithm>

#include "rules/cells/letters.h"

namespace tarvena::rules {
namespace {

// Start of the code point that ends at `end` (exclusive).
std::size_t last_char_start(std::string_view s, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

Cell strip_if_string(Cell cell) {
  if (!cell.is_text()) return cell;
  std::string& text = cell.as_text();
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_white_space(decode(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = last_char_start(text, end);
    std::size_t pos = start;
    const char32_t c = decode(text, pos);
    // A stray continuation byte decodes as one replacement character, which is no space.
    if (pos != end || !is_white_space(c)) break;
    end = start;
  }
  if (begin > 0 || end < text.size()) {
    text.erase(end);
    text.erase(0, begin);
  }
  return cell;
}

Cell delete_semicolon(Cell cell) {
  if (cell.is_text()) std::replace(cell.as_text().begin(), cell.as_text().end(), ';', ' ');
  return cell;
}

}  // namespace tarvena::rules
