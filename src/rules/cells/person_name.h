// Surnames, given names and patronymics of the register files: only Russian letters, one
// optional separator, a capital first letter.
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

enum class NameVariant {
  Egisso,  // first letter upper-cased, the rest as written («иванов-Петров» → «Иванов-Петров»)
  GirVu,   // first letter upper-cased, the rest lower-cased («ИВАНОВ» → «Иванов»)
};

// Longest run of letters before and after the separator.
inline constexpr std::size_t kMaxNamePart = 30;

// Steps 1 and 2 of the rule: characters other than white space, word characters and "-"
// removed, white-space runs turned into one space (kept at the ends).
std::string clean_name(std::string_view text);

// The rejection message naming the cleaned text.
std::string name_error(std::string_view cleaned);

// Surname or given name. Guarded. Accepts up to 30 Russian letters, optionally one space or
// "-" and up to 30 more letters; a text without any letter (empty after cleaning, or only a
// separator) is rejected with the same message.
Cell processing_fio(Cell cell, NameVariant variant);

// Patronymic: an empty cell stays empty; otherwise the name rule without guard, so an error
// text that reaches it is cleaned and rejected in turn.
Cell processing_patronymic(Cell cell, NameVariant variant);

}  // namespace tarvena::rules
