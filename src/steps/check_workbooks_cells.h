// Writing single cells of a table to the sheets of the check workbooks and the reconciliation
// workbooks.
#pragma once

#include <cstdint>

#include "table/cell.h"
#include "xlsx/write_worksheet.h"

namespace tarvena::check_workbooks {

// Writes a cell's value as its kind (text, number, date, …); an empty cell is left blank.
inline void write_value(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col, const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: break;
    case Cell::Kind::Text: sheet.write_text(row, col, cell.as_text()); break;
    case Cell::Kind::Integer: sheet.write_integer(row, col, cell.as_int()); break;
    case Cell::Kind::Real: sheet.write_number(row, col, cell.as_real()); break;
    case Cell::Kind::DateTime: sheet.write_datetime(row, col, cell.as_datetime()); break;
    case Cell::Kind::Time: sheet.write_time(row, col, cell.as_time()); break;
    case Cell::Kind::Bool: sheet.write_bool(row, col, cell.as_bool()); break;
  }
}

}  // namespace tarvena::check_workbooks
