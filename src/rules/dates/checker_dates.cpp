/*
 * Checks the dates of register cells against bounds and writes them out as text. The readers leave
 * recognition to read_date and compare its result when it is a date-time cell, so an error text
 * travels on unchanged. The bound is today, another cell of the same row, or none, and a date
 * outside it is replaced by an error text that quotes it. The formatter has to run after a
 * column's reader, because the comparisons need date-time cells; the reference cell may already be
 * formatted text.
 */
#include "rules/dates/checker_dates.h"

#include <optional>
#include <string>

#include "rules/cells/error_text.h"
#include "rules/dates/date_reading.h"

namespace tarvena::rules {
namespace {

constexpr int kMinAgeGirVu = 16;
constexpr int kMinAgeAtIssue = 14;

Cell bound_error(DateTime date, std::string_view text) {
  return Cell("Ошибка: " + date.dotted_date_text() + std::string(text));
}

// The reference column of a two-cell reader as a date: a date-time cell or «DD.MM.YYYY» text.
std::optional<DateTime> reference_date(const Cell& reference) {
  // The time is cut off because read_date gives dates at midnight; a reference at 10:00 would make
  // the same day look earlier.
  if (reference.is_datetime()) return reference.as_datetime().date_only();
  if (reference.is_text()) return parse_day_first(reference.as_text());
  return std::nullopt;
}

}  // namespace

Cell convert_to_date_egisso_checking(const Cell& cell, DateTime today) {
  Cell read = read_date(cell);
  if (read.is_datetime() && read.as_datetime() > today) {
    return bound_error(read.as_datetime(),
                       ", превышает текущую дату. Проверьте значение или системное время на компьютере");
  }
  return read;
}

Cell convert_to_date_start_finish_egisso_checking(const Cell& cell) {
  // read_date has no branch for empty cells and would send this one through the text parsers.
  if (cell.is_empty()) return cell;
  return read_date(cell);
}

Cell convert_to_date_gir_vu_checking(const Cell& cell, DateTime today) {
  Cell read = read_date(cell);
  if (!read.is_datetime()) return read;
  const DateTime date = read.as_datetime();
  // With today at 10.05.2024, a birth date of 10.05.2008 gives 16 and passes, while 11.05.2008
  // gives 15 and is refused.
  if (date > today || full_years(date, today) < kMinAgeGirVu) {
    return bound_error(date,
                       ", превышает текущую дату или не входит в допустимый диапазон от 16 лет. Проверьте значение или "
                       "системное время на компьютере");
  }
  return read;
}

Cell convert_to_date_egisso_diff(const Cell& issue, const Cell& birth) {
  Cell read = read_date(issue);
  if (!read.is_datetime() || is_error(birth)) return read;
  const std::optional<DateTime> born = reference_date(birth);
  if (!born) return read;
  const DateTime date = read.as_datetime();
  // Born on 20.03.2000, an issue date of 19.03.2014 gives 13 full years and fails; one day later
  // gives 14 and passes.
  if (date < *born || full_years(*born, date) < kMinAgeAtIssue) {
    return bound_error(date,
                       ", превышает текущую дату или не входит в допустимый диапазон от 14 лет. Проверьте значение или "
                       "системное время на компьютере");
  }
  return read;
}

Cell convert_to_date_future_checking(const Cell& finish, const Cell& admission) {
  Cell read = read_date(finish);
  if (!read.is_datetime() || is_error(admission)) return read;
  const std::optional<DateTime> admitted = reference_date(admission);
  if (admitted && read.as_datetime() < *admitted) {
    return Cell("Ошибка: Дата завершения обучения " + read.as_datetime().dotted_date_text() +
                ", раньше чем дата поступления.");
  }
  return read;
}

Cell create_doc_convert_date_egisso_checking(const Cell& cell) {
  if (cell.is_empty() || cell.is_text()) return cell;
  if (cell.is_datetime()) return Cell(cell.as_datetime().dotted_date_text());
  return Cell("Ошибка: Не удалось конвертировать " + cell.to_text() + " в формат ДД.ММ.ГГГГ");
}

}  // namespace tarvena::rules
