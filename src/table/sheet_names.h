// Making any text a sheet name Excel accepts, for the places where a name built from data
// could otherwise be invalid. Callers apply their own cleaning rules first; this only
// catches what those leave invalid, and leaves a valid, unused name unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvena {

// A valid sheet name from `text`: each of : \ / ? * [ ] and each control character
// replaced by "_", at most 31 characters, no apostrophe at either end, "Лист" for a name
// left empty, and "_1", "_2", … appended (the name shortened to make room) until it
// differs, without regard to letter case, from every name in `used`.
std::string valid_sheet_name(std::string_view text, const std::vector<std::string>& used);

}  // namespace tarvena
