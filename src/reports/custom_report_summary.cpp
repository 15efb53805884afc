// The counts of the customisable report: per group sheet as read, over the college, and in
// the four slices of "Свод по выбранным колонкам Статусов".
#include <cstdint>

#include "reports/custom_report.h"
#include "reports/slices.h"

namespace tarvena {

namespace {

// The rows whose cell in the count column's column is exactly its value.
std::int64_t count_matches(const std::vector<Cell>& cells, std::string_view value) {
  std::int64_t n = 0;
  for (const auto& cell : cells) n += cell_is(cell, value);
  return n;
}

// Keeps the order of count_columns. The tables built here are filled by position, so headers and
// figures stay aligned because both follow this order.
std::vector<std::string> count_names(const std::vector<CountColumn>& count_columns) {
  std::vector<std::string> names;
  for (const auto& c : count_columns) names.push_back(c.name);
  return names;
}

// Expects whole numbers in each cell, as add_sheet_counts writes them. With no collected sheets
// the sum is 0.
std::int64_t column_sum(const std::vector<Cell>& cells) {
  std::int64_t sum = 0;
  for (const auto& cell : cells) sum += cell.as_int();
  return sum;
}

}  // namespace

Table empty_sheet_counts(const std::vector<CountColumn>& count_columns) {
  std::vector<std::string> names{"Файл", "Лист"};
  for (auto& name : count_names(count_columns)) names.push_back(std::move(name));
  return Table(std::move(names));
}

// The row must have the layout of empty_sheet_counts: file, sheet, then the counts in the same
// order. Pass the same count_columns to both.
void add_sheet_counts(Table& counts, const std::vector<CountColumn>& count_columns, const std::string& file,
                      const std::string& sheet, const Table& rows) {
  std::vector<Cell> row{Cell(file), Cell(sheet)};
  for (const auto& c : count_columns) row.push_back(Cell::of_int(count_matches(rows.cells(c.column), c.value)));
  counts.append_row(std::move(row));
}

// Counts first and orders afterwards: matches are gathered per slice value in a matrix, then the
// rows are written in the order slice_order gives.
Table create_slice_report(const Table& table, std::string_view slice_column,
                          const std::vector<CountColumn>& count_columns) {
  const Grouping slices = group_rows(table.cells(slice_column));
  // Starts at zero for each pair of count column and slice value, so a slice value without matches
  // is still written, with zeros.
  std::vector<std::vector<std::int64_t>> counts(count_columns.size(), std::vector<std::int64_t>(slices.keys.size()));
  for (std::size_t c = 0; c < count_columns.size(); ++c) {
    const auto& cells = table.cells(count_columns[c].column);
    for (std::size_t r = 0; r < cells.size(); ++r) {
      // row_key maps the table's row to the index of its slice value in keys, which is also the
      // second index of the matrix.
      if (cell_is(cells[r], count_columns[c].value)) ++counts[c][slices.row_key[r]];
    }
  }
  std::vector<std::string> names{std::string(slice_column)};
  for (auto& name : count_names(count_columns)) names.push_back(std::move(name));
  Table out(std::move(names));
  std::vector<std::int64_t> totals(count_columns.size());
  // slice_order yields indexes into keys, not values, so the matrix does not need rearranging.
  for (const std::size_t key : slice_order(slice_column, slices.keys)) {
    std::vector<Cell> row{slices.keys[key]};
    for (std::size_t c = 0; c < count_columns.size(); ++c) {
      row.push_back(Cell::of_int(counts[c][key]));
      // Totals are added up from the rows written. With rows of 3 and 4 in a column, its "Итого"
      // is 7.
      totals[c] += counts[c][key];
    }
    out.append_row(std::move(row));
  }
  std::vector<Cell> total_row{Cell(kTotal)};
  for (const auto total : totals) total_row.push_back(Cell::of_int(total));
  out.append_row(std::move(total_row));
  return out;
}

// The first two sheets sum the per-sheet counts gathered during collection; the four slices count
// the general table anew.
SheetMap custom_summary_sheets(const Table& table, const Table& sheet_counts,
                               const std::vector<CountColumn>& count_columns) {
  SheetMap sheets;

  Table overall({"Наименование параметра", "Количество"});
  for (const auto& c : count_columns) overall.append_row({Cell(c.name), Cell::of_int(column_sum(sheet_counts.cells(c.name)))});
  sheets.set("Общий свод", std::move(overall));

  // A copy, because sheet_counts is read-only here and the totals below are summed from it without
  // a total row in it.
  Table by_file = sheet_counts;
  // The empty cell stands under "Лист" and keeps the totals under their own count columns.
  std::vector<Cell> total_row{Cell(kTotal), Cell()};
  for (const auto& c : count_columns) total_row.push_back(Cell::of_int(column_sum(sheet_counts.cells(c.name))));
  by_file.append_row(std::move(total_row));
  by_file.reset_labels();
  sheets.set("Свод по файлам", std::move(by_file));

  // Pairs a sheet name with the column it is sliced by. Each named column must be present in the
  // general table.
  static const std::pair<std::string_view, std::string_view> kSlices[] = {
      {"Свод по возрастам", "Текущий_возраст"},
      {"Свод по годам рождения", "Год_рождения"},
      {"Свод по полам", "Пол"},
      {"Свод по ОП", "Статус_ОП"},
  };
  for (const auto& [sheet, column] : kSlices) {
    sheets.set(std::string(sheet), create_slice_report(table, column, count_columns));
  }
  return sheets;
}

}  // namespace tarvena
