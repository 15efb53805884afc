// Table operations whose ordering and empty-cell behaviour show in the outputs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/table.h"

namespace tarvena {

// Appends the rows of several tables: the first table's columns, then each later table's
// new columns in order; missing cells are empty; labels renumbered from 0.
Table stack(const std::vector<Table>& tables);
// The same, moving the cells out of the pieces (left empty) instead of copying them.
Table stack(std::vector<Table>&& tables);

// Replaces every empty cell (of all columns, or of the named ones) with `value`.
void fill_empty(Table& table, const Cell& value, const std::vector<std::string>& columns = {});

// Replaces every cell equal as a whole to `from` with `to` (never substrings).
void replace_value(Table& table, const Cell& from, const Cell& to, const std::vector<std::string>& columns = {});

// Row filters on one column. Empty cells differ from every value and contain nothing.
Table filter_equal(const Table& table, std::string_view column, const Cell& value);
Table filter_not_equal(const Table& table, std::string_view column, const Cell& value);
Table filter_in(const Table& table, std::string_view column, const std::vector<Cell>& values);
Table filter_not_in(const Table& table, std::string_view column, const std::vector<Cell>& values);
Table filter_contains(const Table& table, std::string_view column, std::string_view text);
Table filter_not_contains(const Table& table, std::string_view column, std::string_view text);
// Rows for which `keep` is true.
Table filter_rows(const Table& table, const std::function<bool(std::size_t row)>& keep);

// Distinct values in order of first appearance; empty counts as a value.
std::vector<Cell> unique_values(const Table& table, std::string_view column);

// Distinct non-empty values with their row counts, in order of first appearance.
std::vector<std::pair<Cell, std::size_t>> value_counts(const Table& table, std::string_view column);

enum class Aggregate { Count, Size, Sum, Mean, Median, Min, Max };

// Groups by the non-empty values of `key` in ascending key order (numbers first, then
// texts) and aggregates `value` per group. The result has the keys as row labels (named
// after the key column) and one column named `value` (or `result_name` when given).
Table group_by(const Table& table, std::string_view key, std::string_view value, Aggregate aggregate,
               std::optional<std::string> result_name = std::nullopt);

// Adds the columns of `right` to the rows of `left` with the same label; unmatched rows get
// empty cells; `left`'s order is kept.
Table left_join_by_label(const Table& left, const Table& right);

// Stable sort of the rows by one column (ascending by compare_cells unless `descending`).
void sort_rows(Table& table, std::string_view column, bool descending = false);

// Replaces every cell of the column (or of each named column) with fn(cell).
void map_column(Table& table, std::string_view column, const std::function<Cell(const Cell&)>& fn);
void map_columns(Table& table, const std::vector<std::string>& columns, const std::function<Cell(const Cell&)>& fn);

// Converts a column to its text form. A column of only date-times and empty cells, every
// date-time at midnight, converts to «YYYY-MM-DD» with "NaT" for the empty cells.
void convert_to_text(Table& table, std::string_view column);
void convert_all_to_text(Table& table);

}  // namespace tarvena
