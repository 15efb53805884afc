/*
 * Applies a register's column table to one file's data in four passes over the whole table,
 * changing its cells in place. The order matters: rules get trimmed and filled cells, and the
 * mixing check comes last so that it can skip the errors written before it.
 */
#include "registers/check_columns.h"

#include "rules/cells/error_text.h"
#include "rules/cells/fill.h"
#include "rules/cells/mixing.h"
#include "rules/cells/trim.h"

namespace tarvena::registers {

std::vector<std::string> check_column_names(const std::vector<CheckColumn>& columns) {
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const auto& column : columns) names.push_back(column.name);
  return names;
}

void apply_check_columns(Table& table, const std::vector<CheckColumn>& columns, DateTime today) {
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    for (Cell& cell : table.column(c).cells) cell = rules::delete_semicolon(rules::strip_if_string(std::move(cell)));
  }
  for (const auto& column : columns) {
    if (column.fill == Fill::Free) continue;
    const auto fill = column.fill == Fill::Required ? rules::fill_required : rules::fill_optional;
    for (Cell& cell : table.cells(column.name)) cell = fill(std::move(cell));
  }
  const Cell none;
  for (const auto& column : columns) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!column.rule) continue;
    std::vector<Cell>& cells = table.cells(column.name);
    // The column read must stand earlier in `columns`; a later one would hand over cells that are
    // trimmed and filled but not yet changed by their own rule.
    const std::vector<Cell>* other = column.depends_on.empty() ? nullptr : &table.cells(column.depends_on);
    for (std::size_t r = 0; r < cells.size(); ++r) {
      cells[r] = column.rule(std::move(cells[r]), other ? (*other)[r] : none, today);
    }
  }
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    for (Cell& cell : table.column(c).cells) {
      if (!rules::is_error(cell)) cell = rules::check_mixing(std::move(cell));
    }
  }
}

}  // namespace tarvena::registers
