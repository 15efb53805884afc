// Shared pieces of the summary workbooks: the slices, the column families, numbers and the
// file names of chunked workbooks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "base/utf8.h"
#include "reports/summaries.h"

namespace tarvena {

// These helpers turn table contents into numbers and names: they pick columns by a mark, read
// cells as numbers, compute statistics and decide how many workbooks a sheet map needs. None of
// them keeps state or changes its arguments, so each depends only on what it is given. Text is
// checked against a strict number grammar before it is parsed, and what fails counts as zero.
std::vector<Slice> summary_slices(std::string_view sex_column) {
  return {
      {"Файл", "по группам"},
      {"Текущий_возраст", "по возрастам"},
      {"Год_рождения", "по годам рождения"},
      {"Статус_ОП", "по ОП"},
      {std::string(sex_column), "по полам"},
  };
}

std::vector<std::string> columns_with(const Table& table, std::string_view mark) {
  std::vector<std::string> out;
  for (const auto& column : table.columns()) {
    // A name containing two marks is returned for both of them.
    if (text::contains(column.name, mark)) out.push_back(column.name);
  }
  return out;
}

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; returns how many there were.
std::size_t skip_digits(std::string_view s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && is_ascii_digit(s[pos])) ++pos;
  return pos - start;
}

// A decimal number with an optional sign, fraction and exponent ("5", "-2.5", ".5", "5.",
// "1e3"); no infinities, no "nan", no decimal comma.
bool is_decimal_number(std::string_view s) {
  std::size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
  std::size_t digits = skip_digits(s, pos);
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    digits += skip_digits(s, pos);
  }
  // Digits on both sides of the dot count together, so "5." and ".5" pass while "." and "-" fail.
  if (digits == 0) return false;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    if (skip_digits(s, pos) == 0) return false;
  }
  // Leftover characters reject the text: "1,5" stops at the comma, with pos 1 of 3.
  return pos == s.size();
}

}  // namespace

Cell convert_number(const Cell& value) {
  if (value.is_number()) return Cell::of_real(value.as_number());
  if (!value.is_text()) return Cell::of_int(0);
  std::string_view s = text::trim_view(value.as_text());
  if (!is_decimal_number(s)) return Cell::of_int(0);
  // std::from_chars does not accept a leading plus. The check above guarantees at least one digit,
  // so front() is valid.
  if (s.front() == '+') s.remove_prefix(1);
  double number = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), number);
  // A number too large for a double is no usable count.
  if (result.ec != std::errc() || !std::isfinite(number)) return Cell::of_int(0);
  return Cell::of_real(number);
}

NumberStats describe_numbers(const std::vector<double>& values) {
  NumberStats stats;
  stats.count = values.size();
  // With no values the count is 0 and the early return avoids dividing by zero and indexing an
  // empty vector.
  if (values.empty()) return stats;
  const double sum = std::accumulate(values.begin(), values.end(), 0.0);
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t mid = sorted.size() / 2;
  // For 4, 1, 3, 2 the sorted middle pair is 2 and 3, giving 2.5.
  const double median = sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
  stats.mean = Cell::of_real(sum / static_cast<double>(values.size()));
  stats.sum = Cell::of_real(sum);
  stats.median = Cell::of_real(median);
  stats.min = Cell::of_real(sorted.front());
  stats.max = Cell::of_real(sorted.back());
  return stats;
}

std::vector<std::string> chunk_file_names(std::size_t entries, std::string_view plain_name,
                                          std::string_view numbered_prefix) {
  if (entries == 0) return {};
  if (entries < kSheetsPerWorkbook) return {std::string(plain_name)};
  std::vector<std::string> names;
  // Division rounded up: 252 entries give one numbered file, 253 give two.
  const std::size_t chunks = (entries + kSheetsPerWorkbook - 1) / kSheetsPerWorkbook;
  for (std::size_t k = 1; k <= chunks; ++k) names.push_back(std::string(numbered_prefix) + std::to_string(k) + ".xlsx");
  return names;
}

}  // namespace tarvena
