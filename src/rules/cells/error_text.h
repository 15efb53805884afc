// Error texts in cells. Every rejected value becomes a text containing "Ошибка", and every
// later stage (the guards of the rules, the error sheets, the row highlighting) recognises an
// error by that one test on the cell's text form.
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

inline constexpr std::string_view kErrorWord = "Ошибка";
// The list preparation's mark of a missing value that must be filled.
inline constexpr std::string_view kErrorNotFilled = "Ошибка: Не заполнено";
// The fixed part of a mixed-alphabet report, which the mixing workbooks search for.
inline constexpr std::string_view kMixingMarker = "найдено смешение русского и английского:";

bool is_error_text(std::string_view text);
// The cell's text form contains "Ошибка" (only a text cell can).
bool is_error(const Cell& cell);
bool is_mixing_report(const Cell& cell);

// The text a rule looks at: a text cell's own text without a copy, any other cell's text
// form ("nan" for an empty cell, digits for an integer, …).
class CellText {
 public:
  explicit CellText(const Cell& cell);
  CellText(const CellText&) = delete;
  CellText& operator=(const CellText&) = delete;
  std::string_view view() const { return view_; }
  std::string str() const { return std::string(view_); }

 private:
  std::string owned_;
  std::string_view view_;
};

}  // namespace tarvena::rules
