// Summaries of the status columns ("Статус_"): for each, a cross-table of slice values by
// status values with row and column totals.
#include <algorithm>

#include "base/utf8.h"
#include "reports/summaries.h"

namespace tarvena {

namespace {

// Works in two passes over the rows: the first finds which statuses get a column, the second
// counts into them. The statuses and codes must describe the same rows, as codes.code[r] is taken
// for the text of statuses[r].
Table status_cross_table(const Table& table, const Grouping& slices, std::string_view slice_column,
                         const std::vector<Cell>& statuses, const TextCodes& codes) {
  const auto name_column = table.find_column("ФИО");
  // Students are counted by their name; a row without one (or without a slice value or
  // status) is counted nowhere.
  auto counted = [&](std::size_t r) {
    // In a table without the name column the last condition holds for each row, and the slice
    // value and status alone decide.
    return !slices.keys[slices.row_key[r]].is_empty() && !statuses[r].is_empty() &&
           (!name_column || !table.at(r, *name_column).is_empty());
  };

  // The columns go in ascending code-point (bytewise) order of the status texts.
  std::vector<bool> code_used(codes.texts.size());
  // A status found only in rows that are not counted gets no column, so no column consists of
  // zeros.
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (counted(r)) code_used[codes.code[r]] = true;
  }
  std::vector<std::size_t> shown_codes;
  for (std::size_t c = 0; c < codes.texts.size(); ++c) {
    if (code_used[c]) shown_codes.push_back(c);
  }
  std::sort(shown_codes.begin(), shown_codes.end(),
            [&](std::size_t a, std::size_t b) { return codes.texts[a] < codes.texts[b]; });
  // Turns a text code into its place among the sorted columns. With the texts "b", "a", "c" and
  // "c" unused, the sorted codes are 1, 0, so code 1 goes to column 0 and code 0 to column 1.
  // Unused codes keep 0, which is not read because just the counted rows look up a column.
  std::vector<std::size_t> column_of_code(codes.texts.size());
  for (std::size_t s = 0; s < shown_codes.size(); ++s) column_of_code[shown_codes[s]] = s;

  std::vector<std::vector<std::int64_t>> counts(slices.keys.size(), std::vector<std::int64_t>(shown_codes.size()));
  std::vector<bool> key_used(slices.keys.size());
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (!counted(r)) continue;
    ++counts[slices.row_key[r]][column_of_code[codes.code[r]]];
    key_used[slices.row_key[r]] = true;
  }

  std::vector<std::string> names{std::string(slice_column)};
  for (std::size_t c : shown_codes) names.push_back(codes.texts[c]);
  names.emplace_back(kTotal);
  Table out(std::move(names));
  std::vector<std::int64_t> totals(shown_codes.size());
  std::int64_t grand_total = 0;
  for (std::size_t key : ascending_order(slices.keys)) {
    // A slice value without any counted row is left out, unlike in the list tables, which have no
    // such check.
    if (!key_used[key]) continue;
    std::vector<Cell> row{slices.keys[key]};
    std::int64_t row_total = 0;
    for (std::size_t s = 0; s < shown_codes.size(); ++s) {
      row.push_back(Cell::of_int(counts[key][s]));
      row_total += counts[key][s];
      totals[s] += counts[key][s];
    }
    row.push_back(Cell::of_int(row_total));
    // Each counted row adds 1 to one cell, so the sum of the row totals is also the sum of the
    // column totals.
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

// The codes are stored in the order of the names, and svod_status_tables relies on that to pair
// them by position.
StatusColumns status_columns_of(const Table& table, std::vector<std::string> names) {
  StatusColumns out{std::move(names), {}};
  for (const auto& name : out.names) out.codes.push_back(text_codes(table.cells(name)));
  return out;
}

SheetMap svod_status_tables(const Table& table, std::string_view slice_column,
                            const std::vector<std::string>& status_columns) {
  return svod_status_tables(table, slice_column, status_columns_of(table, status_columns));
}

// The codes must have been made from this same table with its rows in the same order, since they
// are looked up by row number.
SheetMap svod_status_tables(const Table& table, std::string_view slice_column, const StatusColumns& status_columns) {
  const Grouping slices = group_rows(table.cells(slice_column));
  SheetMap sheets;
  for (std::size_t c = 0; c < status_columns.names.size(); ++c) {
    const std::string& column = status_columns.names[c];
    // Crossing a column with itself would only fill the diagonal, so no sheet is made for it.
    if (column == slice_column) continue;
    sheets.set(text::replace_all(column, kStatusMark, ""),
               status_cross_table(table, slices, slice_column, table.cells(column), status_columns.codes[c]));
  }
  return sheets;
}

}  // namespace tarvena
