// The date pair of the list preparation. Empty date cells have already been filled with
// "Ошибка: Не заполнено" when it runs.
#pragma once

#include "base/datetime.h"
#include "table/cell.h"

namespace tarvena::rules::preparation_list {

// The common reading steps including «YYYY-MM-DD», not after today.
Cell convert_to_date_prep_list(const Cell& cell, DateTime today);

// A date becomes «DD.MM.YYYY», an empty cell "Ошибка: Не заполнено", anything else
// "Ошибка - {value}" («Ошибка - Ошибка: 31.02.2024, проверьте  правильность даты»).
Cell create_doc_convert_date(const Cell& cell);

}  // namespace tarvena::rules::preparation_list
