// The per-column summary: one sheet per column of the general table with the number of
// rows holding each of its values.
#include <algorithm>
#include <set>

#include "base/utf8.h"
#include "reports/summaries.h"
#include "table/sheet_names.h"

namespace tarvena {

namespace {

constexpr std::size_t kTitleLength = 30;

std::string numbered_name(std::size_t index) { return "Колонка №" + std::to_string(index + 1); }

// Names sharing their first 30 characters would give one sheet title twice, and "Unnamed"
// columns say nothing: then every column is named by its position.
bool needs_numbered_names(const std::vector<std::string>& names) {
  std::set<std::string> prefixes;
  for (const auto& name : names) {
    if (text::contains(name, "Unnamed")) return true;
    if (!prefixes.insert(text::first_chars(name, kTitleLength)).second) return true;
  }
  return false;
}

// Characters a sheet title cannot hold.
std::string without_forbidden_chars(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::string_view("/*'[]\\:?").find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<std::string> column_summary_titles(const std::vector<std::string>& column_names) {
  const bool numbered = needs_numbered_names(column_names);
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < column_names.size(); ++i) {
    const std::string title =
        text::first_chars(without_forbidden_chars(numbered ? numbered_name(i) : column_names[i]), kTitleLength);
    // Names that became empty or equal once the characters were removed still get a sheet
    // of their own.
    titles.push_back(valid_sheet_name(title, titles));
  }
  return titles;
}

std::vector<std::pair<std::string, std::size_t>> column_value_counts(const Table& table, std::size_t column) {
  TextCodes values = text_codes(table.column(column).cells);
  std::vector<std::pair<std::string, std::size_t>> counts;
  counts.reserve(values.texts.size());
  for (auto& text : values.texts) counts.emplace_back(std::move(text), 0);
  for (std::size_t code : values.code) ++counts[code].second;
  // Equal counts keep the order in which the values first appear.
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return counts;
}

}  // namespace tarvena
