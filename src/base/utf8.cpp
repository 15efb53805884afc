/*
 * Decodes, encodes, measures, cuts, trims and changes the case of UTF-8 text. Nearly all of it
 * rests on next_code_point, which reads one character and moves the position on; invalid input
 * yields the replacement character and costs one byte, so loops over broken text still end.
 * Positions and counts given to the cutting functions are in code points, while the work inside is
 * done in byte offsets. ICU supplies the character classes and the case mapping that the quick
 * Cyrillic path cannot do.
 */
#include "base/utf8.h"

#include <algorithm>

#include <optional>

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tarvena::text {

// `pos` must lie inside `s`, as the first byte is read unchecked. On return it has advanced by the
// whole sequence, or by one byte if that was invalid.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t c = 0;
  // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
  // to 0, below the 0x80 required of two bytes.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // `pos + extra` is the index of the last byte needed, so a sequence cut off by the end of the
  // text is refused before it is read.
  if (pos + extra >= s.size()) {
    ++pos;
    return kReplacementChar;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is given up, so D0 41 yields a replacement character and then a proper
      // "A".
      ++pos;
      return kReplacementChar;
    }
    // Each further byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = U+0416.
    c = (c << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values past the end of Unicode, and surrogates, which UTF-8 may not
  // carry.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += extra + 1;
  return c;
}

// The reverse of the decoding: U+0416 is below 0x800 and becomes 0xC0 | 0x10 = D0 and 0x80 | 0x16
// = 96.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

std::u32string to_u32(std::string_view s) {
  std::u32string out;
  // Enough for any input, since each code point uses up at least one byte.
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) out.push_back(next_code_point(s, pos));
  return out;
}

std::string from_u32(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) append_utf8(out, c);
  return out;
}

// Counts code points and not visible characters: a letter followed by a combining accent counts as
// two, and an invalid byte as one.
std::size_t length(std::string_view s) {
  // Plain ASCII (most headers, codes and numbers): one character a byte.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return s.size();
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    next_code_point(s, pos);
    ++n;
  }
  return n;
}

// Cuts only between characters: the first 2 of "Жук" are 4 bytes, "Жу". If `n` exceeds the length,
// the whole text is returned.
std::string first_chars(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < s.size(); ++i) next_code_point(s, pos);
  return std::string(s.substr(0, pos));
}

std::string drop_chars(std::string_view s, std::size_t start) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < start && pos < s.size(); ++i) next_code_point(s, pos);
  return std::string(s.substr(pos));
}

bool is_valid_utf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t before = pos;
    if (next_code_point(s, pos) == kReplacementChar) {
      // A real U+FFFD is three bytes EF BF BD; anything else decoding to it was invalid.
      if (pos - before != 3) return false;
    }
  }
  return true;
}

namespace {
// ASCII and the basic Cyrillic block (U+0400–U+045F) map one to one in every locale, and a
// Cyrillic letter keeps its two-byte length, so names and other Russian text are mapped in
// place without a round trip through ICU. Nothing for any other text.
std::optional<std::string> map_case_simple(std::string_view s, bool upper) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(out[i]);
    if (b0 < 0x80) {
      if (upper && b0 >= 'a' && b0 <= 'z') out[i] = static_cast<char>(b0 - 32);
      if (!upper && b0 >= 'A' && b0 <= 'Z') out[i] = static_cast<char>(b0 + 32);
      continue;
    }
    // Other lead bytes, or a pair cut off by the end, leave the text to ICU.
    if ((b0 != 0xD0 && b0 != 0xD1) || i + 1 == out.size()) return std::nullopt;
    const auto b1 = static_cast<unsigned char>(out[i + 1]);
    if ((b1 & 0xC0) != 0x80) return std::nullopt;
    char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);  // U+0400–U+047F
    if (c > 0x45F) return std::nullopt;
    // Two distances apply: "а" U+0430 lies 0x20 above "А" U+0410, but "ё" U+0451 lies 0x50 above
    // "Ё" U+0401.
    if (upper && c >= 0x430) c -= c >= 0x450 ? 0x50 : 0x20;
    if (!upper && c < 0x430) c += c < 0x410 ? 0x50 : 0x20;
    // The lead byte is rewritten as well, because it can change: "р" is D1 80 and "Р" is D0 A0.
    out[i] = static_cast<char>(0xC0 | (c >> 6));
    out[i + 1] = static_cast<char>(0x80 | (c & 0x3F));
    ++i;
  }
  return out;
}

std::string map_case(std::string_view s, bool upper) {
  if (auto simple = map_case_simple(s, upper)) return std::move(*simple);
  std::string out;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  if (upper) {
    // The root locale keeps the result the same under every user language; Turkish rules, for one,
    // would treat "i" differently.
    u.toUpper(icu::Locale::getRoot());
  } else {
    u.toLower(icu::Locale::getRoot());
  }
  u.toUTF8String(out);
  return out;
}
}  // namespace

std::string to_lower(std::string_view s) { return map_case(s, false); }
std::string to_upper(std::string_view s) { return map_case(s, true); }

// Also lowers everything after the first code point: "иВАН" becomes "Иван".
std::string capitalize(std::string_view s) {
  if (s.empty()) return {};
  std::size_t pos = 0;
  next_code_point(s, pos);
  std::string out = to_upper(s.substr(0, pos));
  out += to_lower(s.substr(pos));
  return out;
}

bool is_space(char32_t c) {
  // The separators 0x1C to 0x1F count as blanks here, though Unicode's White_Space property leaves
  // them out.
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  if (c >= 0x100 && c < 0x1680) return false;  // no white space there (Cyrillic is)
  return u_isUWhiteSpace(static_cast<UChar32>(c)) || (c >= 0x1C && c <= 0x1F);
}
bool is_letter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)); }
// Decimal digits of any script count, but not signs such as "²".
bool is_digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }
bool is_word_char(char32_t c) {
  if (c == '_') return true;
  const auto cat = u_charType(static_cast<UChar32>(c));
  // Combining marks are included so that a letter written as base plus accent does not break a
  // word in two.
  return u_isalnum(static_cast<UChar32>(c)) || cat == U_NON_SPACING_MARK ||
         cat == U_COMBINING_SPACING_MARK || cat == U_CONNECTOR_PUNCTUATION;
}
int digit_value(char32_t c) { return is_digit(c) ? u_charDigitValue(static_cast<UChar32>(c)) : -1; }

// The result points into the memory of `s` and is valid only as long as that is.
std::string_view trim_view(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (!is_space(next_code_point(s, next))) break;
    begin = next;
  }
  // From the end backwards, so that a long text without trailing blanks costs one step.
  std::size_t end = s.size();
  while (end > begin) {
    // Looks for the start of the last character by stepping back over at most three continuation
    // bytes. For a no-break space, C2 A0, it moves from A0 to C2.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    const char32_t c = next_code_point(s, pos);
    if (pos != end || !is_space(c)) break;  // not a whole white-space character
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::string trim(std::string_view s) { return std::string(trim_view(s)); }

std::string trim_left(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (!is_space(next_code_point(s, next))) break;
    begin = next;
  }
  return std::string(s.substr(begin));
}

std::string trim_right(std::string_view s) {
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    // `end` follows the last character that is no blank: for "a b  " it becomes 1, then 3, and the
    // two final spaces are dropped.
    if (!is_space(next_code_point(s, pos))) end = pos;
  }
  return std::string(s.substr(0, end));
}

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}
bool starts_with(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool ends_with(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  // An empty `from` would match at `pos` again and again without moving on.
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    // The search resumes behind the match in the source, so inserted text is not searched again:
    // replacing "aa" by "a" in "aaa" gives "aa".
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

}  // namespace tarvena::text
