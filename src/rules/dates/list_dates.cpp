/*
 * Reads a cell as a date no later than today and, in a separate step, renders it, treating
 * whatever is still no date by then as a failure.
 */
#include "rules/dates/list_dates.h"

#include <string>

#include "rules/cells/error_text.h"
#include "rules/dates/date_reading.h"

namespace tarvena::rules::preparation_list {

Cell convert_to_date_prep_list(const Cell& cell, DateTime today) {
  Cell read = read_date(cell, DateForms::WithYearFirst);
  if (read.is_datetime() && read.as_datetime() > today) {
    return Cell("Ошибка: " + read.as_datetime().dotted_date_text() +
                ", превышает текущую дату. Проверьте значение или системное время на компьютере");
  }
  return read;
}

Cell create_doc_convert_date(const Cell& cell) {
  if (cell.is_empty()) return Cell(kErrorNotFilled);
  if (cell.is_datetime()) return Cell(cell.as_datetime().dotted_date_text());
  // Text lands here too, even «01.02.2024», so the formatter must run once per cell, on the
  // reader's result.
  return Cell("Ошибка - " + cell.to_text());
}

}  // namespace tarvena::rules::preparation_list
