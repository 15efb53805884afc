#include "tools/column_conversion.h"

#include <charconv>

#include "base/utf8.h"

namespace tarvena::tools {
namespace {

std::size_t convert_columns(Table& table, const std::vector<std::size_t>& positions, bool trim,
                            Reporter& reporter) {
  std::size_t bad = 0;
  for (const std::size_t position : positions) {
    if (position >= table.column_count()) {
      reporter.error(kBadColumnNumbersText, kToolsTitle);
      ++bad;
      continue;
    }
    for (Cell& cell : table.column(position).cells) {
      if (cell.is_text()) {
        if (trim) {
          const std::string_view kept = text::trim_view(cell.as_text());
          if (kept.size() != cell.as_text().size()) cell = Cell(std::string(kept));
        }
      } else {
        std::string converted = cell.to_text();
        cell = Cell(trim ? text::trim(converted) : std::move(converted));
      }
    }
  }
  return bad;
}

}  // namespace

std::size_t convert_columns_to_str(Table& table, const std::vector<std::size_t>& positions, Reporter& reporter) {
  return convert_columns(table, positions, true, reporter);
}

std::size_t convert_columns_to_str_precise(Table& table, const std::vector<std::size_t>& positions,
                                           Reporter& reporter) {
  return convert_columns(table, positions, false, reporter);
}

std::optional<std::int64_t> parse_column_number(std::string_view text) {
  std::string_view digits = text::trim_view(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace tarvena::tools
