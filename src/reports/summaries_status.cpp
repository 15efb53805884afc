// Summaries of the status columns ("Статус_"): for each, a cross-table of slice values by
// status values with row and column totals.
#include <map>

#include "base/utf8.h"
#include "reports/summaries.h"

namespace tarvena {

namespace {

Table status_cross_table(const Table& table, const Grouping& slices, std::string_view slice_column,
                         std::string_view status_column) {
  const auto& statuses = table.cells(status_column);
  const auto name_column = table.find_column("ФИО");
  // Students are counted by their name; a row without one (or without a slice value or
  // status) is counted nowhere.
  auto counted = [&](std::size_t r) {
    return !slices.keys[slices.row_key[r]].is_empty() && !statuses[r].is_empty() &&
           (!name_column || !table.at(r, *name_column).is_empty());
  };

  std::map<std::string, std::size_t> status_index;  // ascending code-point order
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (counted(r)) status_index.emplace(statuses[r].to_text(), 0);
  }
  std::size_t next = 0;
  for (auto& entry : status_index) entry.second = next++;

  std::vector<std::vector<std::int64_t>> counts(slices.keys.size(), std::vector<std::int64_t>(status_index.size()));
  std::vector<bool> key_used(slices.keys.size());
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (!counted(r)) continue;
    ++counts[slices.row_key[r]][status_index.at(statuses[r].to_text())];
    key_used[slices.row_key[r]] = true;
  }

  std::vector<std::string> names{std::string(slice_column)};
  for (const auto& entry : status_index) names.push_back(entry.first);
  names.emplace_back(kTotal);
  Table out(std::move(names));
  std::vector<std::int64_t> totals(status_index.size());
  std::int64_t grand_total = 0;
  for (std::size_t key : ascending_order(slices.keys)) {
    if (!key_used[key]) continue;
    std::vector<Cell> row{slices.keys[key]};
    std::int64_t row_total = 0;
    for (std::size_t s = 0; s < status_index.size(); ++s) {
      row.push_back(Cell::of_int(counts[key][s]));
      row_total += counts[key][s];
      totals[s] += counts[key][s];
    }
    row.push_back(Cell::of_int(row_total));
    grand_total += row_total;
    out.append_row(std::move(row));
  }
  std::vector<Cell> total_row{Cell(kTotal)};
  for (auto total : totals) total_row.push_back(Cell::of_int(total));
  total_row.push_back(Cell::of_int(grand_total));
  out.append_row(std::move(total_row));
  return out;
}

}  // namespace

SheetMap svod_status_tables(const Table& table, std::string_view slice_column,
                            const std::vector<std::string>& status_columns) {
  const Grouping slices = group_rows(table.cells(slice_column));
  SheetMap sheets;
  for (const auto& column : status_columns) {
    if (column == slice_column) continue;
    sheets.set(text::replace_all(column, kStatusMark, ""), status_cross_table(table, slices, slice_column, column));
  }
  return sheets;
}

}  // namespace tarvena
