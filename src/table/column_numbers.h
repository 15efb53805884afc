// Lists of column numbers typed by the user («4,15,8»).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvena {

// Turns a typed list into zero-based column positions: "." becomes ",", characters matching
// `remove_pattern` (a regular expression) are replaced by `replacement`, the text is split at
// `separator`, empty pieces are dropped, "0" counts as "1", and 1 is subtracted.
// «4,15,8» gives 3, 14, 7; «4. 15;8» gives 3, 157.
std::vector<long long> prepare_entry_str(std::string_view raw, std::string_view remove_pattern = "[^\\d,]",
                                         std::string_view replacement = "", std::string_view separator = ",");

}  // namespace tarvena
