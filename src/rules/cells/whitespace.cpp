#include "rules/cells/whitespace.h"

#include "rules/cells/error_text.h"
#include "rules/cells/letters.h"

namespace tarvena::rules {

std::string without_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (!is_white_space(decode(text, pos))) out.append(text.substr(start, pos - start));
  }
  return out;
}

Cell drop_space_symbols(Cell cell, SpaceVariant variant) {
  // A date stays a date: its text form would carry a space that is no typing error.
  if (cell.is_datetime() || cell.is_time()) return cell;
  if (variant == SpaceVariant::Reconciliation && !cell.is_text()) cell = Cell(cell.to_text());
  if (!cell.is_text() || is_error_text(cell.as_text())) return cell;
  std::string stripped = without_white_space(cell.as_text());
  if (variant == SpaceVariant::Reconciliation && stripped.empty()) return Cell(kReconciliationOnlySpaces);
  return Cell(std::move(stripped));
}

}  // namespace tarvena::rules
