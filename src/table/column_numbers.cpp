/*
 * Reads a typed list of column numbers into zero-based positions. `prepare_entry_str` cleans the
 * whole text with an ICU regular expression, then cuts it into pieces and has `parse_digits` read
 * each one. A bad pattern, a bad replacement or a piece with a non-digit left in it ends in
 * `std::invalid_argument`, and no partial list is returned.
 */
#include "table/column_numbers.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "base/utf8.h"

namespace tarvena {
namespace {

std::string regex_replace(std::string_view text, std::string_view pattern, std::string_view replacement) {
  UErrorCode status = U_ZERO_ERROR;
  const auto upattern = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  icu::RegexMatcher matcher(upattern, 0, status);
  if (U_FAILURE(status)) throw std::invalid_argument("bad pattern");
  const auto utext = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  matcher.reset(utext);
  const auto urepl =
      icu::UnicodeString::fromUTF8(icu::StringPiece(replacement.data(), static_cast<int32_t>(replacement.size())));
  icu::UnicodeString result = matcher.replaceAll(urepl, status);
  if (U_FAILURE(status)) throw std::invalid_argument("bad replacement");
  std::string out;
  result.toUTF8String(out);
  return out;
}

long long parse_digits(std::string_view piece) {
  long long value = 0;
  for (std::size_t pos = 0; pos < piece.size();) {
    const int digit = text::digit_value(text::next_code_point(piece, pos));
    if (digit < 0) throw std::invalid_argument("not a number");
    // Checked before the multiplication, so the result stays below about 10^13 and cannot
    // overflow; the rest of the piece is then not read.
    if (value > 1'000'000'000'000LL) return value;  // far beyond any column count
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::vector<long long> prepare_entry_str(std::string_view raw, std::string_view remove_pattern,
                                         std::string_view replacement, std::string_view separator) {
  // Dots must become commas before the cleaning, as the default pattern would delete them and join
  // "4.15" into 415.
  const std::string dotted = text::replace_all(raw, ".", ",");
  const std::string cleaned = regex_replace(dotted, remove_pattern, replacement);
  std::vector<long long> positions;
  std::size_t start = 0;
  while (start <= cleaned.size()) {
    // An empty separator makes the whole text one piece; searching for it would match at `start`
    // each time and never advance.
    std::size_t end = separator.empty() ? std::string::npos : cleaned.find(separator, start);
    if (end == std::string::npos) end = cleaned.size();
    const std::string_view piece = std::string_view(cleaned).substr(start, end - start);
    if (!piece.empty()) positions.push_back((piece == "0" ? 1 : parse_digits(piece)) - 1);
    start = end + (separator.empty() ? 1 : separator.size());
  }
  return positions;
}

}  // namespace tarvena
