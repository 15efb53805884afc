// Summaries of the counting columns ("Подсчет_"): mean, sum, median, minimum, maximum and
// number of rows per slice value.
#include "reports/summaries.h"
#include "table/operations.h"

namespace tarvena {

namespace {

double number_of(const Cell& cell) {
  const Cell number = cell.is_number() ? cell : convert_number(cell);
  return number.as_number();
}

Table counting_table(const Table& table, const Grouping& slices, std::string_view slice_column,
                     std::string_view counting_column) {
  const auto& cells = table.cells(counting_column);
  std::vector<std::vector<double>> groups(slices.keys.size());
  for (std::size_t r = 0; r < table.row_count(); ++r) groups[slices.row_key[r]].push_back(number_of(cells[r]));

  Table out({std::string(slice_column), "Среднее", "Сумма", "Медиана", "Минимум", "Максимум", "Количество"});
  for (std::size_t key : ascending_order(slices.keys)) {
    // Rows without any slice value belong to no group, as in every group-by.
    if (slices.keys[key].is_empty()) continue;
    const NumberStats stats = describe_numbers(groups[key]);
    out.append_row({slices.keys[key], stats.mean, stats.sum, stats.median, stats.min, stats.max,
                    Cell::of_int(static_cast<std::int64_t>(stats.count))});
  }
  return out;
}

}  // namespace

SheetMap svod_counting_tables(const Table& table, std::string_view slice_column,
                              const std::vector<std::string>& counting_columns) {
  const Grouping slices = group_rows(table.cells(slice_column));
  SheetMap sheets;
  for (const auto& column : counting_columns) sheets.set(column, counting_table(table, slices, slice_column, column));
  return sheets;
}

}  // namespace tarvena
