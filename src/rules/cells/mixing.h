// Words that mix Russian and Latin letters («Иванoв» with a Latin o), applied to every cell
// after the column rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"

namespace tarvena::rules {

// One report per word (the text split at every non-word character) holding at least one
// Russian and one Latin letter, in the order of the words. The report names the letters of
// the minority alphabet, or both lists when they are equally many.
std::vector<std::string> find_mixing_alphabets(std::string_view text);

// Non-text cells and texts without a mixed word pass unchanged; otherwise the cell becomes
// "Ошибка: в тексте {value} найдено смешение русского и английского: {reports joined by "; "}".
Cell check_mixing(Cell cell);

}  // namespace tarvena::rules
