// Rows grouped by value: the groups and their order are what a stable sort of the rows by
// value gives, whether the column holds only texts (hashed) or other kinds too (sorted).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "steps/value_groups.h"

namespace tarvena::check_workbooks {
namespace {

ValueGroups stable_sort_groups(const std::vector<Cell>& cells) {
  ValueGroups expected;
  expected.rows.resize(cells.size());
  std::iota(expected.rows.begin(), expected.rows.end(), std::size_t{0});
  std::stable_sort(expected.rows.begin(), expected.rows.end(),
                   [&](std::size_t a, std::size_t b) { return compare_cells(cells[a], cells[b]) < 0; });
  for (std::size_t i = 1; i <= cells.size(); ++i) {
    if (i == cells.size() || compare_cells(cells[expected.rows[i - 1]], cells[expected.rows[i]]) != 0) {
      expected.ends.push_back(i);
    }
  }
  return expected;
}

TEST(ValueGroups, SameAsAStableSortByValue) {
  const std::vector<std::vector<Cell>> columns = {
      {},
      {Cell(), Cell()},
      {Cell("б"), Cell("а"), Cell(), Cell("б"), Cell("Ё"), Cell("ё"), Cell("А"), Cell(), Cell("а"), Cell("б")},
      {Cell("10"), Cell("9"), Cell("10 "), Cell(" 10"), Cell("10"), Cell("abc"), Cell("ABC"), Cell("")},
      {Cell("единственный")},
      {Cell::of_int(2), Cell("2"), Cell::of_real(2.0), Cell(), Cell::of_int(1), Cell("1"), Cell::of_int(2)},
      {Cell(DateTime::from_date(2005, 3, 14)), Cell("14.03.2005"), Cell(DateTime::from_date(2005, 3, 14)), Cell()},
  };
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const ValueGroups got = group_by_value(columns[c]);
    const ValueGroups expected = stable_sort_groups(columns[c]);
    EXPECT_EQ(got.rows, expected.rows) << "column " << c;
    EXPECT_EQ(got.ends, expected.ends) << "column " << c;
  }
}

}  // namespace
}  // namespace tarvena::check_workbooks
