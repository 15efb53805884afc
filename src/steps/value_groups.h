// A column's rows grouped by value, for the check workbooks that list duplicates and count
// values (private to them).
#pragma once

#include <cstddef>
#include <vector>

#include "table/cell.h"

namespace tarvena::check_workbooks {

// Groups of equal cells (`compare_cells`), the groups in the order of their values (empty
// cells last, as one group) and each group's rows in table order: what a stable sort of the
// rows by value gives. Group g holds rows[ends[g - 1]] … rows[ends[g] - 1].
struct ValueGroups {
  std::vector<std::size_t> rows;
  std::vector<std::size_t> ends;

  std::size_t count() const { return ends.size(); }
  std::size_t begin(std::size_t group) const { return group == 0 ? 0 : ends[group - 1]; }
  std::size_t size(std::size_t group) const { return ends[group] - begin(group); }
};

ValueGroups group_by_value(const std::vector<Cell>& cells);

}  // namespace tarvena::check_workbooks
