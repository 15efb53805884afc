/*
 * Works on whole tables: stacking, filling and replacing, filtering, counting, grouping, joining,
 * sorting and conversion to text. Filters and sorting first settle a list of row numbers and then
 * let `take_rows` build the result, while the filling, mapping and converting functions write into
 * the cells of the table they are given. Matching relies on `Cell` equality, where 1 equals 1.0,
 * and ordering on `compare_cells`. Empty cells get their own treatment in nearly every operation,
 * so check that rule before changing a condition.
 */
#include "table/operations.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace tarvena {

namespace {

// Builds the stacked table column by column. With kMove, each piece's cells are moved out
// and its column storage released as soon as it is taken, so that the pieces and the whole
// are never held twice.
template <bool kMove, typename Tables>
Table stack_tables(Tables& tables) {
  // Columns come in the order of first appearance. Pieces with columns A, B (2 rows) and B, C (3
  // rows) give A, B, C with 5 rows; A is empty in the last three and C in the first two.
  std::vector<std::string> names;
  // The keys are views of the names inside the pieces, not of `names`, whose strings may move as
  // that vector grows.
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto& t : tables) {
    for (const auto& c : t.columns()) {
      if (index.try_emplace(c.name, names.size()).second) names.push_back(c.name);
    }
  }
  // Where each output column is found in each piece (npos: not there).
  constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
  // Worked out before any cell is taken, so the copying loop needs no lookup by name.
  std::vector<std::vector<std::size_t>> source(tables.size(), std::vector<std::size_t>(names.size(), kMissing));
  std::size_t total = 0;
  for (std::size_t p = 0; p < tables.size(); ++p) {
    for (std::size_t c = 0; c < tables[p].column_count(); ++c) source[p][index.at(tables[p].column_name(c))] = c;
    total += tables[p].row_count();
  }
  Table out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<Cell> cells;
    cells.reserve(total);
    for (std::size_t p = 0; p < tables.size(); ++p) {
      auto& t = tables[p];
      if (source[p][i] == kMissing) {
        // Default cells are empty, and adding them keeps the later pieces' rows aligned with the
        // other columns.
        cells.resize(cells.size() + t.row_count());
        continue;
      }
      auto& piece = t.column(source[p][i]).cells;
      if constexpr (!kMove) {
        cells.insert(cells.end(), piece.begin(), piece.end());
      } else {
        cells.insert(cells.end(), std::make_move_iterator(piece.begin()), std::make_move_iterator(piece.end()));
        // Swapping with a temporary frees the storage at once; `clear` would keep the capacity.
        std::vector<Cell>().swap(piece);
      }
    }
    out.append_column(std::move(names[i]), std::move(cells));
  }
  return out;
}

}  // namespace

Table stack(const std::vector<Table>& tables) {
  return stack_tables<false>(tables);
}

Table stack(std::vector<Table>&& tables) {
  Table out = stack_tables<true>(tables);
  tables.clear();  // their cells were moved out
  return out;
}

namespace {
// No names means all columns. The result follows the order of `names`, repeats included.
std::vector<std::size_t> column_indexes(const Table& table, const std::vector<std::string>& names) {
  std::vector<std::size_t> out;
  if (names.empty()) {
    out.resize(table.column_count());
    std::iota(out.begin(), out.end(), 0);
  } else {
    for (const auto& n : names) out.push_back(table.column_index(n));
  }
  return out;
}
}  // namespace

void fill_empty(Table& table, const Cell& value, const std::vector<std::string>& columns) {
  for (std::size_t c : column_indexes(table, columns)) {
    for (auto& cell : table.column(c).cells) {
      if (cell.is_empty()) cell = value;
    }
  }
}

void replace_value(Table& table, const Cell& from, const Cell& to, const std::vector<std::string>& columns) {
  for (std::size_t c : column_indexes(table, columns)) {
    for (auto& cell : table.column(c).cells) {
      // Empty cells are never replaced, even when `from` is empty; `fill_empty` does that. Integer
      // 1 as `from` also matches a real 1.0.
      if (!cell.is_empty() && cell == from) cell = to;
    }
  }
}

// Calls `keep` once per row in ascending order, so the kept rows stay in table order. The column
// filters below all go through here and differ only in their condition.
Table filter_rows(const Table& table, const std::function<bool(std::size_t)>& keep) {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (keep(r)) rows.push_back(r);
  }
  return table.take_rows(rows);
}

Table filter_equal(const Table& table, std::string_view column, const Cell& value) {
  const auto& cells = table.cells(column);
  // An empty cell never matches, not even an empty `value`.
  return filter_rows(table, [&](std::size_t r) { return !cells[r].is_empty() && cells[r] == value; });
}

Table filter_not_equal(const Table& table, std::string_view column, const Cell& value) {
  const auto& cells = table.cells(column);
  // The exact complement of `filter_equal`: rows with an empty cell land here, so each row is in
  // one of the two results.
  return filter_rows(table, [&](std::size_t r) { return cells[r].is_empty() || !(cells[r] == value); });
}

namespace {
bool is_one_of(const Cell& cell, const std::vector<Cell>& values) {
  // Here an empty cell can match, but only if the list itself holds an empty one.
  if (cell.is_empty()) return std::any_of(values.begin(), values.end(), [](const Cell& v) { return v.is_empty(); });
  return std::find(values.begin(), values.end(), cell) != values.end();
}
// Looks only into text cells and minds the case; the number 12 does not contain "1". An empty
// search text is found in every text cell.
bool cell_contains(const Cell& cell, std::string_view text) {
  return cell.is_text() && cell.as_text().find(text) != std::string::npos;
}
}  // namespace

Table filter_in(const Table& table, std::string_view column, const std::vector<Cell>& values) {
  const auto& cells = table.cells(column);
  return filter_rows(table, [&](std::size_t r) { return is_one_of(cells[r], values); });
}

Table filter_not_in(const Table& table, std::string_view column, const std::vector<Cell>& values) {
  const auto& cells = table.cells(column);
  return filter_rows(table, [&](std::size_t r) { return !is_one_of(cells[r], values); });
}

Table filter_contains(const Table& table, std::string_view column, std::string_view text) {
  const auto& cells = table.cells(column);
  return filter_rows(table, [&](std::size_t r) { return cell_contains(cells[r], text); });
}

Table filter_not_contains(const Table& table, std::string_view column, std::string_view text) {
  const auto& cells = table.cells(column);
  // Keeps rows whose cell is empty or not a text, as those never contain the text.
  return filter_rows(table, [&](std::size_t r) { return !cell_contains(cells[r], text); });
}

// Values keep the order and form of their first appearance: 1 followed by 1.0 leaves just the
// integer 1, and all empty cells count as one value. Each cell is compared with the values found
// so far, so the time grows with rows times distinct values.
std::vector<Cell> unique_values(const Table& table, std::string_view column) {
  std::vector<Cell> out;
  for (const auto& cell : table.cells(column)) {
    const bool seen = std::any_of(out.begin(), out.end(), [&](const Cell& v) {
      return v.is_empty() ? cell.is_empty() : (!cell.is_empty() && v == cell);
    });
    if (!seen) out.push_back(cell);
  }
  return out;
}

// Pairs come in order of first appearance, not of frequency. Empty cells are skipped, so the
// counts may add up to less than the number of rows.
std::vector<std::pair<Cell, std::size_t>> value_counts(const Table& table, std::string_view column) {
  std::vector<std::pair<Cell, std::size_t>> out;
  for (const auto& cell : table.cells(column)) {
    if (cell.is_empty()) continue;
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == cell; });
    if (it == out.end()) {
      out.emplace_back(cell, 1);
    } else {
      ++it->second;
    }
  }
  return out;
}

namespace {

Cell aggregate_cells(const std::vector<const Cell*>& cells, Aggregate aggregate) {
  std::vector<const Cell*> present;
  for (const Cell* c : cells) {
    if (!c->is_empty()) present.push_back(c);
  }
  switch (aggregate) {
    // Size counts the empty cells as well, Count below only the filled ones.
    case Aggregate::Size: return Cell::of_int(static_cast<std::int64_t>(cells.size()));
    case Aggregate::Count: return Cell::of_int(static_cast<std::int64_t>(present.size()));
    case Aggregate::Min:
    case Aggregate::Max: {
      if (present.empty()) return Cell();
      const Cell* best = present.front();
      for (const Cell* c : present) {
        const int order = compare_cells(*c, *best);
        // The strict comparison keeps the first of equal values. Mixed kinds follow
        // `compare_cells`, so with 5 and "a" the minimum is 5 and the maximum "a".
        if (aggregate == Aggregate::Min ? order < 0 : order > 0) best = c;
      }
      return *best;
    }
    case Aggregate::Sum:
    case Aggregate::Mean:
    case Aggregate::Median: {
      std::vector<double> numbers;
      bool all_int = true;
      std::int64_t int_sum = 0;
      for (const Cell* c : present) {
        // Texts, dates and other non-numbers are left out here and do not count in the divisor of
        // the mean either.
        if (!c->is_number()) continue;
        numbers.push_back(c->as_number());
        if (c->is_int()) {
          int_sum += c->as_int();
        } else {
          all_int = false;
        }
      }
      if (aggregate == Aggregate::Sum) {
        // Integers are summed apart so that the result stays an integer, exact where a double
        // would round. One real turns the sum real: 1 and 2.5 give 3.5. Without any number the sum
        // is integer 0, whereas mean and median give an empty cell.
        if (all_int) return Cell::of_int(int_sum);
        return Cell::of_real(std::accumulate(numbers.begin(), numbers.end(), 0.0));
      }
      if (numbers.empty()) return Cell();
      if (aggregate == Aggregate::Mean) {
        return Cell::of_real(std::accumulate(numbers.begin(), numbers.end(), 0.0) / static_cast<double>(numbers.size()));
      }
      std::sort(numbers.begin(), numbers.end());
      const std::size_t mid = numbers.size() / 2;
      // For 1, 3, 5, 9 `mid` is 2 and the median (3 + 5) / 2 = 4; for 1, 5, 9 `mid` is 1 and the
      // median 5.
      const double median = numbers.size() % 2 ? numbers[mid] : (numbers[mid - 1] + numbers[mid]) / 2.0;
      return Cell::of_real(median);
    }
  }
  return Cell();
}

}  // namespace

Table group_by(const Table& table, std::string_view key, std::string_view value, Aggregate aggregate,
               std::optional<std::string> result_name) {
  const auto& keys = table.cells(key);
  const auto& values = table.cells(value);
  // Each group holds pointers into the value column rather than copies, so `table` must stay
  // unchanged until the aggregates are done.
  std::vector<std::pair<Cell, std::vector<const Cell*>>> groups;
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    // Rows without a key belong to no group and drop out of the result.
    if (keys[r].is_empty()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == keys[r]; });
    if (it == groups.end()) {
      groups.emplace_back(keys[r], std::vector<const Cell*>{});
      // `emplace_back` may move the groups and invalidate `it`, so it is set anew.
      it = groups.end() - 1;
    }
    it->second.push_back(&values[r]);
  }
  // Groups were gathered in order of appearance; this puts the result in key order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return compare_cells(a.first, b.first) < 0; });
  Table out({result_name.value_or(std::string(value))});
  std::vector<Cell> labels;
  for (const auto& [k, cells] : groups) {
    out.append_row({aggregate_cells(cells, aggregate)});
    // Labels are gathered in step with the rows, so label n belongs to row n.
    labels.push_back(k);
  }
  out.set_labels(std::move(labels));
  out.set_label_name(std::string(key));
  return out;
}

// Finds the matching right row for each left row once, then uses those matches for every right
// column. The left rows keep their number and order.
Table left_join_by_label(const Table& left, const Table& right) {
  Table out = left;
  std::vector<std::optional<std::size_t>> match(left.row_count());
  for (std::size_t r = 0; r < left.row_count(); ++r) {
    const Cell label = left.label(r);
    for (std::size_t s = 0; s < right.row_count(); ++s) {
      if (right.label(s) == label) {
        match[r] = s;
        // The first match wins, so repeated labels on the right do not multiply left rows.
        break;
      }
    }
  }
  for (const auto& column : right.columns()) {
    std::vector<Cell> cells(left.row_count());
    for (std::size_t r = 0; r < left.row_count(); ++r) {
      // A left row without a match keeps the empty cell it was created with.
      if (match[r]) cells[r] = column.cells[*match[r]];
    }
    out.append_column(column.name, std::move(cells));
  }
  return out;
}

void sort_rows(Table& table, std::string_view column, bool descending) {
  const auto& keys = table.cells(column);
  std::vector<std::size_t> order(table.row_count());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = compare_cells(keys[a], keys[b]);
    // Descending turns the comparison round instead of reversing the result, so equal keys keep
    // their table order. It also brings empty cells to the front, as they rank last in ascending
    // order.
    return descending ? c > 0 : c < 0;
  });
  // `keys` refers into `table`, so the table may be replaced only once sorting is over.
  table = table.take_rows(order);
}

// `fn` also receives the empty cells and has to deal with them.
void map_column(Table& table, std::string_view column, const std::function<Cell(const Cell&)>& fn) {
  for (auto& cell : table.cells(column)) cell = fn(cell);
}

// A column named twice is mapped twice, the second time on the results of the first.
void map_columns(Table& table, const std::vector<std::string>& columns, const std::function<Cell(const Cell&)>& fn) {
  for (const auto& c : columns) map_column(table, c, fn);
}

// The form of a date depends on the whole column, so a first pass looks at all cells before the
// second changes any. If the filled cells are all dates at midnight, the dates are written without
// a time and empty cells as "NaT". A single date at 08:30, or a number or text, makes all dates
// show their time and empty cells become "nan".
void convert_to_text(Table& table, std::string_view column) {
  auto& cells = table.cells(column);
  bool any_date = false;
  bool dates_at_midnight_only = true;
  for (const auto& cell : cells) {
    if (cell.is_datetime()) {
      any_date = true;
      dates_at_midnight_only = dates_at_midnight_only && cell.as_datetime().is_midnight();
    } else if (!cell.is_empty()) {
      dates_at_midnight_only = false;
    }
  }
  // `any_date` keeps a column of only empty cells out of the date form. When this is true, each
  // filled cell is known to be a date-time, which `as_datetime` below relies on.
  const bool date_column = any_date && dates_at_midnight_only;
  for (auto& cell : cells) {
    if (date_column) {
      cell = cell.is_empty() ? Cell("NaT") : Cell(cell.as_datetime().date_text());
    } else if (!cell.is_text()) {
      cell = Cell(cell.to_text());
    }
  }
}

// Each column is judged by itself, so dates may appear with a time in one column and without it in
// another.
void convert_all_to_text(Table& table) {
  for (const auto& name : table.column_names()) convert_to_text(table, name);
}

}  // namespace tarvena
