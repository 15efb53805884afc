// The date pair of the EGISSO parameters workbook: a date in one of two forms becomes
// «DD.MM.YYYY», anything else becomes empty, without any message.
#pragma once

#include "table/cell.h"

namespace tarvena::rules {

// "Нет статуса" and an empty cell give empty; a date-time cell, a «YYYY-MM-DD HH:MM:SS» text
// or a «DD.MM.YYYY» text of a possible date gives the date; any other cell is returned as it
// is (and the formatter empties it).
Cell convert_to_date(const Cell& cell);

// A date becomes «DD.MM.YYYY»; everything else an empty cell.
Cell create_doc_convert_date(const Cell& cell);

}  // namespace tarvena::rules
