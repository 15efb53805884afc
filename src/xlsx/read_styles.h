// The styles part, as far as reading values needs it: for each cell format (the "s" index
// of a cell) whether its number format shows a date, a time or a plain number.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "xlsx/number_formats.h"
#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

class Styles {
 public:
  Styles() = default;
  explicit Styles(std::vector<NumberFormatKind> kinds) : kinds_(std::move(kinds)) {}
  // The kind of a cell format; Number for an index the workbook does not define.
  NumberFormatKind kind(std::size_t style_index) const {
    return style_index < kinds_.size() ? kinds_[style_index] : NumberFormatKind::Number;
  }

 private:
  std::vector<NumberFormatKind> kinds_;
};

Styles read_styles(ZipReader& zip, std::string_view part);

}  // namespace tarvena::xlsx
