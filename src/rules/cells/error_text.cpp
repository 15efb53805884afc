/*
 * Recognises error texts by searching for a marker anywhere in a text cell, and gives rules a
 * uniform text view.
 */
#include "rules/cells/error_text.h"

namespace tarvena::rules {

bool is_error_text(std::string_view text) { return text.find(kErrorWord) != std::string_view::npos; }

bool is_error(const Cell& cell) { return cell.is_text() && is_error_text(cell.as_text()); }

bool is_mixing_report(const Cell& cell) {
  return cell.is_text() && cell.as_text().find(kMixingMarker) != std::string::npos;
}

CellText::CellText(const Cell& cell) {
  if (cell.is_text()) {
    // Borrowed, so the cell must outlive this object and keep its text unchanged.
    view_ = cell.as_text();
  } else {
    owned_ = cell.to_text();
    view_ = owned_;
  }
}

}  // namespace tarvena::rules
