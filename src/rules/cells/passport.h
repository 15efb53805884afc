// Series (4 digits) and number (6 digits) of a Russian passport. Every variant removes the
// spaces, then looks only at the digits 0–9 of the text.
#pragma once

#include <string>
#include <string_view>

#include "rules/cells/error_text.h"
#include "table/cell.h"

namespace tarvena::rules {

enum class PassportVariant {
  GirVu,            // guard; message names the text without spaces
  Egisso,           // guard; used for document type 03 (series) and types 03 and 05 (number)
  ListPreparation,  // no guard; an empty cell is "Ошибка: Не заполнено"; message names the text as read
};

// The text without ordinary spaces.
std::string without_spaces(std::string_view text);

Cell processing_passport_series(Cell cell, PassportVariant variant);
Cell processing_passport_number(Cell cell, PassportVariant variant);

// The list preparation's names for its variants.
inline Cell check_series_passport(Cell cell) {
  return processing_passport_series(std::move(cell), PassportVariant::ListPreparation);
}
inline Cell check_number_passport(Cell cell) {
  return processing_passport_number(std::move(cell), PassportVariant::ListPreparation);
}

// A column holding both: the 10 digits written as the series, a blank and the number
// («4423 232218»); an empty cell is "Ошибка: Не заполнено", any other count of digits an
// error naming the text as read.
Cell check_series_and_number_passport(Cell cell);

}  // namespace tarvena::rules
