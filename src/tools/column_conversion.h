// Turning chosen columns of a table into texts, as the table tools do before they compare
// or clean values. Shared by the join of two tables and the list preparation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

// The title of the table tools' own messages about reading and column numbers.
inline constexpr std::string_view kToolsTitle = "Марила Обработка таблиц и создание документов";
inline constexpr std::string_view kBadColumnNumbersText =
    "Проверьте порядковые номера колонок которые вы хотите обработать.";

// For each zero-based position in order, every cell of that column becomes its text form
// ("nan" for an empty cell) trimmed of white space at both ends. A position past the last
// column shows kBadColumnNumbersText (under kToolsTitle) and the next position is taken.
// Returns the number of such positions, so that a caller can stop its run.
std::size_t convert_columns_to_str(Table& table, const std::vector<std::size_t>& positions, Reporter& reporter);

// The same without trimming.
std::size_t convert_columns_to_str_precise(Table& table, const std::vector<std::size_t>& positions,
                                           Reporter& reporter);

// A column number typed or stored as text: an integer with an optional sign, blanks
// allowed around it; nothing for any other text (a fraction, letters, an empty text).
std::optional<std::int64_t> parse_column_number(std::string_view text);

}  // namespace tarvena::tools
