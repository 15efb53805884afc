// Slicing the students' general table by one column: the distinct values of the slice
// column, which row belongs to which value, and the orders in which the report workbooks
// list those values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace tarvena {

// The age columns' mark for a row without a valid birth date.
inline constexpr std::string_view kWrongValue = "Ошибочное значение!!!";
// The placeholder of an empty cell of the general table in the later steps of a run.
inline constexpr std::string_view kNoStatus = "Нет статуса";
// The label of the totals row and column.
inline constexpr std::string_view kTotal = "Итого";

// A slice column and the caption that names it in file and sheet names.
struct Slice {
  std::string column;
  std::string caption;
};

// The distinct values of a column in order of first appearance, and for every row the
// index of its value. Integers and reals of equal value are one value; empty cells are one.
struct Grouping {
  std::vector<Cell> keys;
  std::vector<std::size_t> row_key;
};
Grouping group_rows(const std::vector<Cell>& cells);

// The distinct text forms (Cell::to_text) of the cells in order of first appearance, and
// for every cell the index of its text. Text cells are looked up without a copy.
struct TextCodes {
  std::vector<std::string> texts;
  std::vector<std::size_t> code;
};
TextCodes text_codes(const std::vector<Cell>& cells);

// The slices whose values are ages or years: listed by ascending number, with the rows
// without a birth date last.
bool is_numeric_slice(std::string_view column);

// Orders of the keys, as permutations of their indexes.
// Ascending: numbers first, then texts by code point (the order of group-by).
std::vector<std::size_t> ascending_order(const std::vector<Cell>& keys);
// Ascending numbers, other values after them, kWrongValue last.
std::vector<std::size_t> numeric_order(const std::vector<Cell>& keys);
// numeric_order for the age and year slices, first appearance for every other slice.
std::vector<std::size_t> slice_order(std::string_view column, const std::vector<Cell>& keys);

// Exact whole-cell equality with a text; cells of other kinds never equal it.
inline bool cell_is(const Cell& cell, std::string_view text) { return cell.is_text() && cell.as_text() == text; }

}  // namespace tarvena
