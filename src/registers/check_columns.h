// The column table of a register checker: which columns an upload file must have, in which
// order the processed table keeps them, how each must be filled, and the rule applied to
// it. One table per register (EGISSO, GIR VU); the procedure that applies a table to a file
// is shared.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "table/table.h"

namespace tarvena::registers {

enum class Fill {
  Required,  // an empty cell is an error
  Optional,  // a blank cell becomes empty
  Free,      // left as it is
};

// A column rule: the cell and, for a rule that reads another column of the same row, that
// column's already processed cell (an empty cell otherwise), and today's date.
using ColumnRule = std::function<Cell(Cell cell, const Cell& other, DateTime today)>;

struct CheckColumn {
  std::string name;
  Fill fill = Fill::Free;
  ColumnRule rule;             // none: the column gets only the common steps
  std::string depends_on = {};  // the column whose processed cell the rule reads
};

// The column names in table order.
std::vector<std::string> check_column_names(const std::vector<CheckColumn>& columns);

// Processes one file's table, reduced to the table's columns in its order:
// every cell trimmed and its semicolons replaced; the fill step; the column rules in
// table order (a rule sees the results of the rules before it); then the mixed-alphabet
// rule on every cell that holds no error text yet (the program's own messages quote the
// user's words and may mix alphabets themselves).
void apply_check_columns(Table& table, const std::vector<CheckColumn>& columns, DateTime today);

}  // namespace tarvena::registers
