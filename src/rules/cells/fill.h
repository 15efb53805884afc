// The fill step of the register checkers: after trim and semicolons and before any column
// rule, required cells must hold something and blank optional cells become empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace tarvena::rules {

inline constexpr std::string_view kCellNotFilled = "Ошибка: Ячейка не заполнена";
inline constexpr std::string_view kCellOnlySpaces = "Ошибка: Ячейка заполнена только пробельными символами";

// An empty cell becomes kCellNotFilled; an empty or white-space-only text kCellOnlySpaces.
Cell fill_required(Cell cell);

// An empty or white-space-only text becomes an empty cell.
Cell fill_optional(Cell cell);

// Applies the fill step to the named columns of a table (names it lacks are an error,
// ColumnNotFound). Columns in neither list keep their empty cells and texts.
void fill_required_and_optional(Table& table, const std::vector<std::string>& required,
                                const std::vector<std::string>& optional = {});

}  // namespace tarvena::rules
