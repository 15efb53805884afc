// UTF-8 text helpers. Every text in the program is UTF-8 in a std::string; byte order of
// UTF-8 equals code-point order, which is the order the program sorts texts in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvena::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it. Invalid bytes decode
// as U+FFFD, one byte at a time, so the loop always ends.
char32_t next_code_point(std::string_view s, std::size_t& pos);

// Appends the UTF-8 encoding of `c` to `out`.
void append_utf8(std::string& out, char32_t c);
std::string encode(char32_t c);

std::u32string to_u32(std::string_view s);
std::string from_u32(std::u32string_view s);

// Length in Unicode characters (code points), not bytes.
std::size_t length(std::string_view s);

// The first `n` characters of `s` (all of it when shorter).
std::string first_chars(std::string_view s, std::size_t n);

// The characters of `s` from character index `start` to the end.
std::string drop_chars(std::string_view s, std::size_t start);

bool is_valid_utf8(std::string_view s);

// Full Unicode case mapping (ICU, root locale), Cyrillic included.
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
// First character upper-cased, the rest lower-cased (as a word is capitalised).
std::string capitalize(std::string_view s);

// Character classes by Unicode properties.
bool is_space(char32_t c);   // white space, as str.isspace of common scripting languages
bool is_letter(char32_t c);  // alphabetic
bool is_digit(char32_t c);   // decimal digit (Nd)
bool is_word_char(char32_t c);  // letter, digit, mark or connector (the \w class)
int digit_value(char32_t c);  // value of a decimal digit, -1 otherwise

// Trimming of Unicode white space.
std::string_view trim_view(std::string_view s);
std::string trim(std::string_view s);
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);

bool contains(std::string_view haystack, std::string_view needle);
bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

}  // namespace tarvena::text
