// Removal of every white-space character, inner ones included («ab cd» becomes «abcd»).
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

enum class SpaceVariant {
  Egisso,          // guard, then removal
  Reconciliation,  // text form first, guard, removal; nothing left is an error
};

inline constexpr std::string_view kReconciliationOnlySpaces = "Ошибка: ячейка заполнена только пробельными символами";

// The text without any white space.
std::string without_white_space(std::string_view text);

// Error texts pass unchanged. EGISSO: non-text cells pass unchanged too. Reconciliation: the
// cell becomes its text form (a date-time «YYYY-MM-DD HH:MM:SS» loses its inner space), and a
// text with nothing left becomes kReconciliationOnlySpaces.
Cell drop_space_symbols(Cell cell, SpaceVariant variant = SpaceVariant::Egisso);

}  // namespace tarvena::rules
