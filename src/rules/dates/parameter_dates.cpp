/*
 * Reads dates with the two strict parsers and has no fallback to bare digits, so «01022024» stays
 * text and is emptied by the formatter.
 */
#include "rules/dates/parameter_dates.h"

#include <optional>

#include "rules/dates/date_reading.h"

namespace tarvena::rules {
namespace {
constexpr std::string_view kNoStatus = "Нет статуса";
}

Cell convert_to_date(const Cell& cell) {
  if (cell.is_empty() || (cell.is_text() && cell.as_text() == kNoStatus)) return Cell();
  if (cell.is_datetime()) return Cell(cell.as_datetime().date_only());
  if (!cell.is_text()) return cell;
  std::optional<DateTime> date = parse_iso_date_time(cell.as_text());
  if (!date) date = parse_day_first(cell.as_text());
  // An impossible date such as «31.02.2024» fails both parsers and comes back as its own text.
  return date ? Cell(*date) : cell;
}

Cell create_doc_convert_date(const Cell& cell) {
  if (cell.is_datetime()) return Cell(cell.as_datetime().dotted_date_text());
  return Cell();
}

}  // namespace tarvena::rules
