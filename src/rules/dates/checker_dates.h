// Date readers of the register checkers (EGISSO and GIR VU) and their formatter. Each reader
// gives a date, an error text, or an error text it was handed; the formatter then writes
// dates as «DD.MM.YYYY». `today` is read once per file (rules::today()) and passed in.
#pragma once

#include "base/datetime.h"
#include "table/cell.h"

namespace tarvena::rules {

// Birth and issue dates (EGISSO), admission date (GIR VU): not after today.
Cell convert_to_date_egisso_checking(const Cell& cell, DateTime today);

// decision_date, dateStart, dateFinish (EGISSO): no bound; an empty cell stays empty.
Cell convert_to_date_start_finish_egisso_checking(const Cell& cell);

// Birth date (GIR VU): not after today and at least 16 full years old.
Cell convert_to_date_gir_vu_checking(const Cell& cell, DateTime today);

// Passport issue date (GIR VU) against the already formatted birth date of the same row: not
// before birth, at least 14 full years at issue. A birth date holding an error, or one that
// is not a «DD.MM.YYYY» date, sets no bound.
Cell convert_to_date_egisso_diff(const Cell& issue, const Cell& birth);

// End of studies (GIR VU) against the already formatted admission date: not before it
// (the same day and future dates pass). An admission date holding an error, or one that is
// not a «DD.MM.YYYY» date, sets no bound.
Cell convert_to_date_future_checking(const Cell& finish, const Cell& admission);

// Formatter after each reader above: empty stays empty, text passes unchanged, a date
// becomes «DD.MM.YYYY»; anything else is "Ошибка: Не удалось конвертировать {value} в формат ДД.ММ.ГГГГ".
Cell create_doc_convert_date_egisso_checking(const Cell& cell);

}  // namespace tarvena::rules
