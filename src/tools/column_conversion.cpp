/*
 * Rewrites the chosen columns of a table in place as trimmed text, reporting a position outside
 * the table and carrying on.
 */
#include "tools/column_conversion.h"

#include "base/utf8.h"

namespace tarvena::tools {

void convert_columns_to_str(Table& table, const std::vector<long long>& positions, Reporter& reporter) {
  for (const long long position : positions) {
    if (position < 0 || static_cast<std::size_t>(position) >= table.column_count()) {
      reporter.error(kBadColumnNumberText, kTablesTitle);
      continue;
    }
    for (Cell& cell : table.column(static_cast<std::size_t>(position)).cells) {
      // Conversion comes first because as_text() below needs a text cell.
      if (!cell.is_text()) cell = Cell(cell.to_text());
      cell.as_text() = text::trim(cell.as_text());
    }
  }
}

}  // namespace tarvena::tools
