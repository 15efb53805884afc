/*
 * Reads a cell as text without trimming, so two spaces come back as they are, not as kNotFilled.
 */
#include "rules/cells/not_filled.h"

namespace tarvena::rules {

std::string clean_value(const Cell& cell) {
  if (cell.is_empty()) return std::string(kNotFilled);
  std::string text = cell.is_text() ? cell.as_text() : cell.to_text();
  if (text.empty() || text == " ") return std::string(kNotFilled);
  return text;
}

}  // namespace tarvena::rules
