#include "steps/value_groups.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tarvena::check_workbooks {
namespace {

// Any column: a stable sort of the rows by value, then the runs of equal values.
ValueGroups sorted_groups(const std::vector<Cell>& cells) {
  ValueGroups groups;
  groups.rows.resize(cells.size());
  std::iota(groups.rows.begin(), groups.rows.end(), std::size_t{0});
  std::stable_sort(groups.rows.begin(), groups.rows.end(),
                   [&](std::size_t a, std::size_t b) { return compare_cells(cells[a], cells[b]) < 0; });
  for (std::size_t i = 1; i <= groups.rows.size(); ++i) {
    if (i == groups.rows.size() || compare_cells(cells[groups.rows[i - 1]], cells[groups.rows[i]]) != 0) {
      groups.ends.push_back(i);
    }
  }
  return groups;
}

// A column of texts and empty cells (every column read as text): each row's text looked up
// once in a hash map, only the distinct texts sorted (byte order, which is the cells' order
// of texts), and the rows placed by their text's rank. A sort of the rows would compare
// texts some twenty times a row.
ValueGroups hashed_groups(const std::vector<Cell>& cells) {
  constexpr std::uint32_t kEmpty = UINT32_MAX;
  std::unordered_map<std::string_view, std::uint32_t> id_of_text;
  id_of_text.reserve(cells.size());
  std::vector<std::uint32_t> ids(cells.size());
  std::vector<std::string_view> texts;  // by id
  std::vector<std::size_t> sizes;       // by id
  std::size_t empty = 0;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    if (cells[row].is_empty()) {
      ids[row] = kEmpty;
      ++empty;
      continue;
    }
    const std::string_view text = cells[row].as_text();
    const auto [it, added] = id_of_text.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (added) {
      texts.push_back(text);
      sizes.push_back(0);
    }
    ids[row] = it->second;
    ++sizes[it->second];
  }
  std::vector<std::uint32_t> by_text(texts.size());
  std::iota(by_text.begin(), by_text.end(), 0u);
  std::sort(by_text.begin(), by_text.end(), [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });

  ValueGroups groups;
  std::vector<std::size_t> next(texts.size());  // by id: where its next row goes
  std::size_t end = 0;
  for (const std::uint32_t id : by_text) {
    next[id] = end;
    end += sizes[id];
    groups.ends.push_back(end);
  }
  std::size_t next_empty = end;
  if (empty > 0) groups.ends.push_back(end + empty);
  groups.rows.resize(cells.size());
  for (std::size_t row = 0; row < cells.size(); ++row) {
    groups.rows[ids[row] == kEmpty ? next_empty++ : next[ids[row]]++] = row;
  }
  return groups;
}

}  // namespace

ValueGroups group_by_value(const std::vector<Cell>& cells) {
  const bool texts_only =
      std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.is_text() || cell.is_empty(); });
  return texts_only ? hashed_groups(cells) : sorted_groups(cells);
}

}  // namespace tarvena::check_workbooks
