/*
 * Maps a written gender to the code of the chosen register. An existing error text passes through
 * untouched; any other cell is read as text, so the integer 1 and the text "1" are treated alike,
 * and an empty cell is rejected as "nan".
 */
#include "rules/cells/gender.h"

#include <string>

#include "base/utf8.h"
#include "rules/cells/error_text.h"

namespace tarvena::rules {
namespace {

constexpr std::string_view kMale = "М";
constexpr std::string_view kFemale = "Ж";

std::string first_char_upper(std::string_view text) { return text::to_upper(text::first_chars(text, 1)); }

Cell wrong_value(std::string_view text) {
  return Cell("Ошибка: " + std::string(text) + " неправильное значение");
}

Cell egisso_gender(std::string_view text) {
  const std::string first = first_char_upper(text);
  if (first == kMale) return Cell(kMale);
  if (first == kFemale) return Cell(kFemale);
  return wrong_value(text);
}

Cell gir_vu_gender(std::string_view text) {
  // Only the whole text counts as a code: "2" gives 2, while "12" falls through to the error.
  if (text == "0" || text == "1" || text == "2") return Cell::of_int(text[0] - '0');
  const std::string first = first_char_upper(text);
  if (first == kMale) return Cell::of_int(1);
  if (first == kFemale) return Cell::of_int(2);
  if (text::to_upper(text) == "НЕ ОПРЕДЕЛЕНО") return Cell::of_int(0);
  return wrong_value(text);
}

}  // namespace

Cell processing_gender(Cell cell, GenderVariant variant) {
  if (is_error(cell)) return cell;
  const CellText text(cell);
  return variant == GenderVariant::Egisso ? egisso_gender(text.view()) : gir_vu_gender(text.view());
}

}  // namespace tarvena::rules
