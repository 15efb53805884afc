#include "rules/cells/person_name.h"

#include "rules/cells/error_text.h"
#include "rules/cells/letters.h"

namespace tarvena::rules {
namespace {

// Steps 1 and 2 in place: the result is never longer than the text, because a white-space
// run of any length becomes one byte and other characters are kept or dropped whole.
void clean_name_in_place(std::string& text) {
  std::size_t write = 0;
  bool in_space = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = decode(text, pos);
    if (is_white_space(c)) {
      if (!in_space) text[write++] = ' ';
      in_space = true;
    } else if (c == U'-' || is_word_character(c)) {
      for (std::size_t i = start; i < pos; ++i) text[write++] = text[i];
      in_space = false;
    }
  }
  text.resize(write);
}

// Accepts «letters{0,30} [separator letters{0,30}]» with at least one letter in all.
bool is_acceptable_name(std::string_view name) {
  std::size_t pos = 0;
  std::size_t letters = 0;
  const auto take_letters = [&]() {
    std::size_t run = 0;
    while (pos < name.size()) {
      std::size_t next = pos;
      if (!is_cyrillic_letter(decode(name, next))) break;
      if (++run > kMaxNamePart) return false;
      pos = next;
    }
    letters += run;
    return true;
  };
  if (!take_letters()) return false;
  if (pos < name.size()) {
    if (name[pos] != ' ' && name[pos] != '-') return false;
    ++pos;
    if (!take_letters()) return false;
  }
  return pos == name.size() && letters > 0;
}

// Writes a Russian letter over the two bytes of another one.
void put_letter(std::string& text, std::size_t at, char32_t c) {
  text[at] = static_cast<char>(0xC0 | (c >> 6));
  text[at + 1] = static_cast<char>(0x80 | (c & 0x3F));
}

// An accepted name holds only Russian letters (two bytes each in UTF-8, in either case),
// spaces and hyphens, so the case can be changed in place.
void capitalise_in_place(std::string& name, NameVariant variant) {
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    const char32_t c = decode(name, pos);
    if (!is_cyrillic_letter(c)) continue;
    if (start == 0) {
      put_letter(name, start, cyrillic_upper(c));
    } else if (variant == NameVariant::GirVu) {
      put_letter(name, start, cyrillic_lower(c));
    }
  }
}

Cell apply_name_rule(Cell cell, NameVariant variant) {
  std::string text = cell.is_text() ? std::move(cell.as_text()) : cell.to_text();
  clean_name_in_place(text);
  if (!is_acceptable_name(text)) return Cell(name_error(text));
  capitalise_in_place(text, variant);
  return Cell(std::move(text));
}

}  // namespace

std::string clean_name(std::string_view text) {
  std::string out(text);
  clean_name_in_place(out);
  return out;
}

std::string name_error(std::string_view cleaned) {
  std::string out = "Ошибка: в значение ";
  out += cleaned;
  // In "c-с" and "o-о" the first letter is Latin and the second Russian.
  out += ". Допустимы только буквы русского алфавита,дефис, пробел. Возможно лишний пробел рядом с дефисом "
         "или вместо русской буквы случайно записана английская. Например c-\u0441 или o-\u043e";
  return out;
}

Cell processing_fio(Cell cell, NameVariant variant) {
  if (is_error(cell)) return cell;
  return apply_name_rule(std::move(cell), variant);
}

Cell processing_patronymic(Cell cell, NameVariant variant) {
  if (cell.is_empty()) return cell;
  return apply_name_rule(std::move(cell), variant);
}

}  // namespace tarvena::rules
