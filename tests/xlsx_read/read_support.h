// Helpers of the reader tests: a cell described as one short string, so that whole columns
// compare at once with their kinds.
#pragma once

#include <string>
#include <vector>

#include "table/table.h"

namespace tarvena::testing {

// "<empty>", the text itself, "int:17", "real:17.0", "dt:2005-03-14 00:00:00",
// "time:08:30:00", "bool:True".
inline std::string describe(const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: return "<empty>";
    case Cell::Kind::Text: return cell.as_text();
    case Cell::Kind::Integer: return "int:" + cell.to_text();
    case Cell::Kind::Real: return "real:" + cell.to_text();
    case Cell::Kind::DateTime: return "dt:" + cell.to_text();
    case Cell::Kind::Time: return "time:" + cell.to_text();
    case Cell::Kind::Bool: return "bool:" + cell.to_text();
  }
  return {};
}

inline std::vector<std::string> describe_column(const Table& table, std::size_t column) {
  std::vector<std::string> out;
  for (const auto& cell : table.column(column).cells) out.push_back(describe(cell));
  return out;
}

inline std::vector<std::string> describe_row(const Table& table, std::size_t row) {
  std::vector<std::string> out;
  for (const auto& cell : table.row(row)) out.push_back(describe(cell));
  return out;
}

}  // namespace tarvena::testing
