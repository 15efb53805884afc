// Key columns turned into text before tables are compared or joined on them.
#pragma once

#include <vector>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

inline constexpr std::string_view kTablesTitle = "Марила Обработка таблиц и создание документов";
inline constexpr std::string_view kBadColumnNumberText = "Проверьте порядковые номера колонок которые вы хотите обработать.";

// For each zero-based position in order, every cell of that column becomes its text form
// ("nan" for an empty cell) without white space at either end. A position past the last
// column shows kBadColumnNumberText (title kTablesTitle) and the next one is taken.
void convert_columns_to_str(Table& table, const std::vector<long long>& positions, Reporter& reporter);

}  // namespace tarvena::tools
