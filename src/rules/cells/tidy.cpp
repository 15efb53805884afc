/*
 * Walks the text by code points and holds each space back until a further visible character
 * arrives, so spaces at the end are never written.
 */
#include "rules/cells/tidy.h"

#include "rules/cells/error_text.h"
#include "rules/cells/letters.h"

namespace tarvena::rules {

std::string collapse_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (is_white_space(decode(text, pos))) {
      // While out is still empty no space is owed, which drops leading ones; « a  b » gives «a b».
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    out.append(text.substr(start, pos - start));
  }
  return out;
}

Cell processing_many_text(Cell cell) {
  if (!cell.is_text() || is_error_text(cell.as_text())) return cell;
  return Cell(collapse_white_space(cell.as_text()));
}

}  // namespace tarvena::rules
