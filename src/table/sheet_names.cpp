/*
 * Returns text that is already a valid, unused sheet name as it stands; otherwise replaces, cuts
 * and strips it, then numbers it until it is free. The list of used names is only read, so a
 * caller making several names must add each result before asking for the next.
 */
#include "table/sheet_names.h"

#include <algorithm>

#include "base/utf8.h"
#include "xlsx/workbook.h"

namespace tarvena {

namespace {

constexpr std::size_t kMaxLength = 31;
constexpr std::string_view kEmptyName = "Лист";

bool forbidden_in_name(char32_t c) {
  switch (c) {
    case ':': case '\\': case '/': case '?': case '*': case '[': case ']': return true;
    default: return c < 0x20 || c == 0xFFFE || c == 0xFFFF || c == text::kReplacementChar;
  }
}

std::string clean(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = text::next_code_point(text, pos);
    text::append_utf8(out, forbidden_in_name(c) ? U'_' : c);
  }
  return out;
}

std::string strip_apostrophes(std::string name) {
  const std::size_t first = name.find_first_not_of('\'');
  // A name of apostrophes alone becomes empty, which the caller turns into the fallback name.
  if (first == std::string::npos) return {};
  const std::size_t last = name.find_last_not_of('\'');
  return name.substr(first, last - first + 1);
}

bool is_used(std::string_view name, const std::vector<std::string>& used) {
  return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return xlsx::same_sheet_name(u, name); });
}

}  // namespace

std::string valid_sheet_name(std::string_view text, const std::vector<std::string>& used) {
  if (xlsx::sheet_name_problem(text).empty() && !is_used(text, used)) return std::string(text);

  // Stripping follows the cut because the cut can leave an apostrophe at the end.
  std::string name = strip_apostrophes(text::first_chars(clean(text), kMaxLength));
  if (name.empty()) name = kEmptyName;
  if (!is_used(name, used)) return name;
  for (std::size_t n = 1;; ++n) {
    std::string suffix = "_";
    suffix += std::to_string(n);
    // Cuts from `name`, not the last candidate, so suffixes never pile up: "_10" leaves 28
    // characters for the base.
    std::string base = strip_apostrophes(text::first_chars(name, kMaxLength - suffix.size()));
    std::string candidate = base + suffix;
    if (!is_used(candidate, used)) return candidate;
  }
}

}  // namespace tarvena
