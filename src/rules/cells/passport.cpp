/*
 * Reduces a passport cell to its digits and accepts it only if their count is right. All the
 * public rules run check_part with a PassportPart that gives the count and the message texts, and
 * the variant decides what happens to empty cells and earlier errors and which message is used.
 * Characters other than digits do not cause a rejection by themselves: "44-23" gives "4423".
 */
#include "rules/cells/passport.h"

#include <algorithm>

#include "rules/cells/error_text.h"
#include "rules/cells/snils.h"

namespace tarvena::rules {
namespace {

struct PassportPart {
  std::size_t digits;
  // Messages around {value}: register variants name the text without spaces, the list
  // preparation the text as read.
  std::string_view register_before;
  std::string_view register_after;
  std::string_view list_before;
};

constexpr PassportPart kSeries{4, "Ошибка: ", " серия паспорта должна состоять из 4 цифр",
                               "Ошибка: в серии паспорта должно быть 4 цифры - "};
constexpr PassportPart kNumberGirVu{6, "Ошибка: ", " номер паспорта должен состоять из 6 цифр",
                                    "Ошибка: в номере паспорта должно быть 6 цифр - "};
constexpr PassportPart kNumberEgisso{6, "Ошибка: ", " номер свидетельства или паспорта РФ должен состоять из 6 цифр",
                                     "Ошибка: в номере паспорта должно быть 6 цифр - "};

Cell check_part(Cell cell, PassportVariant variant, const PassportPart& part) {
  const bool list = variant == PassportVariant::ListPreparation;
  // The register variants have no such case: there an empty cell is read as "nan" and fails for
  // want of digits.
  if (list && cell.is_empty()) return Cell(kErrorNotFilled);
  if (!list && is_error(cell)) return cell;
  const CellText text(cell);
  const std::string compact = without_spaces(text.view());
  std::string digits = ascii_digits(compact);
  if (digits.size() == part.digits) return Cell(std::move(digits));
  if (list) return Cell(std::string(part.list_before) + text.str());
  return Cell(std::string(part.register_before) + compact + std::string(part.register_after));
}

// The register texts stay empty because check_series_and_number_passport always passes
// ListPreparation.
constexpr PassportPart kSeriesAndNumber{10, "", "", "Ошибка: в серии и номере паспорта должно быть 10 цифр - "};

}  // namespace

std::string without_spaces(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

Cell processing_passport_series(Cell cell, PassportVariant variant) { return check_part(std::move(cell), variant, kSeries); }

Cell processing_passport_number(Cell cell, PassportVariant variant) {
  // The number records differ only in the register message, so ListPreparation can share the GirVu
  // one.
  return check_part(std::move(cell), variant, variant == PassportVariant::Egisso ? kNumberEgisso : kNumberGirVu);
}

Cell check_series_and_number_passport(Cell cell) {
  Cell digits = check_part(std::move(cell), PassportVariant::ListPreparation, kSeriesAndNumber);
  if (is_error(digits)) return digits;
  std::string text = digits.as_text();
  // Ten digits are certain here, so "4423232218" splits into "4423 232218".
  text.insert(4, 1, ' ');
  return Cell(std::move(text));
}

}  // namespace tarvena::rules
