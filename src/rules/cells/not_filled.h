// The text that stands for an empty value where values become names (of sheets, files,
// folders or parts of a split).
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

inline constexpr std::string_view kNotFilled = "Не заполнено";

// An empty cell, "" or a single blank gives "Не заполнено"; anything else its text.
std::string clean_value(const Cell& cell);

}  // namespace tarvena::rules
