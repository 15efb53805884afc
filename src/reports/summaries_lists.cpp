// Summaries of the list columns ("Список_"), whose cells hold comma-separated values: the
// values and their counts, the data map of the rows holding each value, and the counts of
// every value per slice.
#include <algorithm>
#include <map>

#include "base/utf8.h"
#include "reports/summaries.h"
#include "table/operations.h"

namespace tarvena {

// Splits at each comma and trims the pieces, keeping empty ones: "a, ,b" gives "a", "" and "b",
// and "a," gives "a" and "". An empty cell or an empty text gives no piece at all.
std::vector<std::string> list_pieces(const Cell& cell) {
  if (cell.is_empty()) return {};
  const std::string whole = cell.to_text();
  if (whole.empty()) return {};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The piece is stored before the test for the last comma, so the text after that comma is kept
  // too. When the comma is the last character, start equals the length, which substr accepts and
  // answers with an empty view.
  while (true) {
    const std::size_t comma = whole.find(',', start);
    const std::string_view piece =
        std::string_view(whole).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    pieces.push_back(text::trim(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

// Returns one entry per requested column, in the order asked for. It counts pieces and not cells:
// "a, b, a" adds 2 to "a" and 1 to "b".
ListValues list_column_values(const Table& table, const std::vector<std::string>& list_columns) {
  ListValues out;
  for (const auto& column : list_columns) {
    // std::map orders UTF-8 texts bytewise, which is code-point order.
    std::map<std::string, std::int64_t> counts;
    for (const auto& cell : table.cells(column)) {
      for (auto& piece : list_pieces(cell)) ++counts[std::move(piece)];
    }
    ListColumnValues entry{column, {}, Table({"Показатель", "Значение"})};
    // The values and the rows of the count table are filled in the same step, so position i means
    // the same value in both. The map makes the values distinct.
    for (const auto& [value, count] : counts) {
      entry.values.push_back(value);
      entry.counts.append_row({Cell(value), Cell::of_int(count)});
    }
    out.push_back(std::move(entry));
  }
  return out;
}

namespace {

bool text_contains(const Cell& cell, std::string_view value) {
  if (cell.is_text()) return cell.as_text().find(value) != std::string::npos;
  return cell.to_text().find(value) != std::string::npos;
}

}  // namespace

// Makes one sheet per list column and value, titled by the column name without its mark:
// "Список_X" with the value "a" gives "X_a". As the test is for a substring, the value "бег" also
// selects a row holding "забег", and a sheet can have more rows than the count of its value.
SheetMap list_data_map(const Table& table, const ListValues& values) {
  SheetMap sheets;
  for (const auto& entry : values) {
    const std::string stem = text::replace_all(entry.column, kListMark, "");
    const auto& cells = table.cells(entry.column);
    for (const auto& value : entry.values) {
      // A literal substring test: the empty value is in every cell.
      Table rows = filter_rows(table, [&](std::size_t r) { return text_contains(cells[r], value); });
      rows.reset_labels();
      sheets.set(stem + "_" + value, std::move(rows));
    }
  }
  return sheets;
}

namespace {

Table list_slice_table(const Table& table, const Grouping& slices, std::string_view slice_column,
                       const ListColumnValues& entry) {
  // The keys are views into entry.values, which has to stay unchanged while the map is in use.
  std::map<std::string_view, std::size_t> value_index;
  for (std::size_t i = 0; i < entry.values.size(); ++i) value_index.emplace(entry.values[i], i);

  // Each slice value starts with a full row of zeros, so a slice without any list value still has
  // a count for each column.
  std::vector<std::vector<std::int64_t>> counts(slices.keys.size(), std::vector<std::int64_t>(entry.values.size()));
  const auto& cells = table.cells(entry.column);
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    for (const auto& piece : list_pieces(cells[r])) {
      auto it = value_index.find(piece);
      // A piece that is not among the collected values is passed over, so full counts need values
      // collected from this same table.
      if (it != value_index.end()) ++counts[slices.row_key[r]][it->second];
    }
  }

  std::vector<std::string> names{std::string(slice_column)};
  names.insert(names.end(), entry.values.begin(), entry.values.end());
  Table out(std::move(names));
  std::vector<std::int64_t> totals(entry.values.size());
  const bool numeric = is_numeric_slice(slice_column);
  for (std::size_t key : slice_order(slice_column, slices.keys)) {
    std::vector<Cell> row{numeric ? Cell(slices.keys[key].to_text()) : slices.keys[key]};
    for (std::size_t v = 0; v < entry.values.size(); ++v) {
      row.push_back(Cell::of_int(counts[key][v]));
      // Totals are added up from the rows being written, so the last row matches the rows above it
      // whatever slice_order returns.
      totals[v] += counts[key][v];
    }
    out.append_row(std::move(row));
  }
  std::vector<Cell> total_row{Cell(kTotal)};
  for (auto total : totals) total_row.push_back(Cell::of_int(total));
  out.append_row(std::move(total_row));
  return out;
}

}  // namespace

// The rows are grouped once per slice column and the grouping is shared by the tables of all list
// columns.
SheetMap svod_list_tables(const Table& table, std::string_view slice_column, const ListValues& values) {
  const Grouping slices = group_rows(table.cells(slice_column));
  SheetMap sheets;
  for (const auto& entry : values) sheets.set(entry.column, list_slice_table(table, slices, slice_column, entry));
  return sheets;
}

}  // namespace tarvena
