// The character classes of the cell rules. Cyrillic means the basic Russian block А–я plus
// Ё and ё; Latin means A–Z and a–z; a word character is a Unicode letter, a decimal digit
// or the underscore; white space is any Unicode white space. The common cases (ASCII and
// Russian letters) are answered without a table look-up because the rules run on every cell.
#pragma once

#include "base/utf8.h"

namespace tarvena::rules {

// Decodes the code point at `pos` and advances past it; ASCII and two-byte sequences (Russian
// letters) are decoded here, the rest by the shared decoder.
inline char32_t decode(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && pos + 1 < s.size()) {
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    if ((b1 & 0xC0) == 0x80) {
      pos += 2;
      return (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
    }
  }
  return text::next_code_point(s, pos);
}

constexpr bool is_cyrillic_letter(char32_t c) {
  return (c >= U'\u0410' && c <= U'\u044F') || c == U'\u0401' || c == U'\u0451';
}

constexpr bool is_latin_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

inline bool is_white_space(char32_t c) {
  if (c < 0x80) return c == U' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  if (is_cyrillic_letter(c)) return false;
  return text::is_space(c);
}

inline bool is_word_character(char32_t c) {
  if (c < 0x80) return is_latin_letter(c) || is_ascii_digit(c) || c == U'_';
  if (is_cyrillic_letter(c)) return true;
  return text::is_letter(c) || text::is_digit(c);
}

// Upper and lower case of a Russian letter; other characters are returned unchanged.
constexpr char32_t cyrillic_upper(char32_t c) {
  if (c >= U'\u0430' && c <= U'\u044F') return c - 0x20;
  if (c == U'\u0451') return U'\u0401';
  return c;
}

constexpr char32_t cyrillic_lower(char32_t c) {
  if (c >= U'\u0410' && c <= U'\u042F') return c + 0x20;
  if (c == U'\u0401') return U'\u0451';
  return c;
}

}  // namespace tarvena::rules
