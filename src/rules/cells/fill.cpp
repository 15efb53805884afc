/*
 * Rewrites the cells of the named columns in place, passing each one through the rule for required
 * or for optional columns.
 */
#include "rules/cells/fill.h"

#include "base/utf8.h"

namespace tarvena::rules {
namespace {
bool is_blank_text(const Cell& cell) { return cell.is_text() && text::trim_view(cell.as_text()).empty(); }

void apply(Table& table, const std::vector<std::string>& columns, Cell (*rule)(Cell)) {
  for (const auto& name : columns) {
    for (Cell& cell : table.cells(name)) cell = rule(std::move(cell));
  }
}
}  // namespace

Cell fill_required(Cell cell) {
  if (cell.is_empty()) return Cell(kCellNotFilled);
  if (is_blank_text(cell)) return Cell(kCellOnlySpaces);
  return cell;
}

Cell fill_optional(Cell cell) {
  if (is_blank_text(cell)) return Cell();
  return cell;
}

void fill_required_and_optional(Table& table, const std::vector<std::string>& required,
                                const std::vector<std::string>& optional) {
  // Required columns go first: a blank in a column named in both lists becomes an error text,
  // which the optional rule then keeps.
  apply(table, required, fill_required);
  apply(table, optional, fill_optional);
}

}  // namespace tarvena::rules
