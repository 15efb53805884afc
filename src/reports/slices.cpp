/*
 * Groups the cells of a column into distinct values and sorts the resulting keys for the reports.
 * Each order is a permutation of key indexes, so the keys and the row-to-key mapping stay as they
 * are while a report walks them differently.
 */
#include "reports/slices.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

namespace tarvena {

namespace {

// Defines which cells share a key in group_rows: two cells are one value when neither compares
// less than the other.
struct CellLess {
  bool operator()(const Cell& a, const Cell& b) const { return compare_cells(a, b) < 0; }
};

std::vector<std::size_t> identity(std::size_t n) {
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

Grouping group_rows(const std::vector<Cell>& cells) {
  Grouping out;
  out.row_key.reserve(cells.size());
  std::map<Cell, std::size_t, CellLess> index;
  for (const auto& cell : cells) {
    // The offered index is stored only if the cell is new: cells A, B, A give the keys A, B and
    // the row keys 0, 1, 0.
    auto [it, added] = index.try_emplace(cell, out.keys.size());
    if (added) out.keys.push_back(cell);
    out.row_key.push_back(it->second);
  }
  return out;
}

TextCodes text_codes(const std::vector<Cell>& cells) {
  TextCodes out;
  out.code.reserve(cells.size());
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index;
  auto code_of = [&](std::string_view text) {
    auto it = index.find(text);
    if (it != index.end()) return it->second;
    const std::size_t added = out.texts.size();
    out.texts.emplace_back(text);
    index.emplace(std::string(text), added);
    return added;
  };
  for (const auto& cell : cells) {
    out.code.push_back(cell.is_text() ? code_of(cell.as_text()) : code_of(cell.to_text()));
  }
  return out;
}

bool is_numeric_slice(std::string_view column) { return column == "Текущий_возраст" || column == "Год_рождения"; }

std::vector<std::size_t> ascending_order(const std::vector<Cell>& keys) {
  auto order = identity(keys.size());
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return compare_cells(keys[a], keys[b]) < 0; });
  return order;
}

std::vector<std::size_t> numeric_order(const std::vector<Cell>& keys) {
  auto order = identity(keys.size());
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool wrong_a = cell_is(keys[a], kWrongValue);
    const bool wrong_b = cell_is(keys[b], kWrongValue);
    // If just one key is the wrong-value mark, `a` goes first exactly when `b` is that mark. Keys
    // 2007, "Ошибочное значение!!!", 2005 are thus listed as 2005, 2007, "Ошибочное значение!!!".
    if (wrong_a != wrong_b) return wrong_b;
    return compare_cells(keys[a], keys[b]) < 0;
  });
  return order;
}

std::vector<std::size_t> slice_order(std::string_view column, const std::vector<Cell>& keys) {
  return is_numeric_slice(column) ? numeric_order(keys) : identity(keys.size());
}

}  // namespace tarvena
