// The reading steps shared by the date readers of the checkers and the list preparation, and
// the small calendar helpers their bounds use. A reader's result is a cell: a date (at
// midnight), an error text, or the input let through unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "table/cell.h"

namespace tarvena::rules {

// Which text forms a reader knows besides «YYYY-MM-DD HH:MM:SS», «DD.MM.YYYY» and eight digits.
enum class DateForms {
  Checker,          // the register checkers
  WithYearFirst,    // the list preparation also reads «YYYY-MM-DD»
};

// Today's date at midnight, from the program's clock.
DateTime today();

// Full years from `earlier` to `later`: the difference of the years, minus one when the
// later date's (month, day) comes before the earlier one's. Born on 29 February, a person
// turns a year older on 1 March in other years.
int full_years(DateTime earlier, DateTime later);

// «YYYY-MM-DD HH:MM:SS» (one or two digits for month, day and time, an optional fraction of
// a second) as its date; nothing when the text has another shape or is not a real date.
std::optional<DateTime> parse_iso_date_time(std::string_view text);
// Exactly «DD.MM.YYYY» as a possible calendar date.
std::optional<DateTime> parse_day_first(std::string_view text);

// The date rule of names and keys made from data (document runs, the join of two tables):
// «YYYY-MM-DD HH:MM:SS», else exactly «DD.MM.YYYY», else the eight decimal digits DDMMYYYY
// the text holds among other characters; nothing when none gives a real date.
std::optional<DateTime> parse_document_date(std::string_view text);

// "Ошибка: {value}, проверьте  правильность даты" (two spaces after "проверьте").
std::string invalid_date_message(std::string_view value);

// The common steps: an error text passes unchanged; a date-time cell gives its date; any
// other cell's text (its text form when not text) is read as «YYYY-MM-DD HH:MM:SS», then
// «DD.MM.YYYY», then (WithYearFirst) «YYYY-MM-DD», then as the eight digits DDMMYYYY it holds
// whatever stands between them; anything else gives invalid_date_message.
Cell read_date(const Cell& cell, DateForms forms = DateForms::Checker);

}  // namespace tarvena::rules
