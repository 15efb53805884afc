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

// Error texts, dates and times pass unchanged. EGISSO: other non-text cells pass unchanged
// too. Reconciliation: another cell becomes its text form (a number its digits), and a text
// with nothing left becomes kReconciliationOnlySpaces.
Cell drop_space_symbols(Cell cell, SpaceVariant variant = SpaceVariant::Egisso);

}  // namespace tarvena::rules
