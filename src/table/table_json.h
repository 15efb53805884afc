// A table as one JSON object, {"columns":[…],"rows":[[…],…]}, as `tarvena-cli read` prints
// it: texts as strings, integers and reals as numbers (a real always with a fraction or an
// exponent), logical values as true/false, empty cells as null, date-times and times of
// day as {"datetime":"YYYY-MM-DDTHH:MM:SS"} and {"time":"HH:MM:SS"}. Positional column
// names are numbers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "table/table.h"

namespace tarvena {

// Appends a JSON string literal (quotes included) for UTF-8 text.
void append_json_string(std::string& out, std::string_view text);

// Writes the table into one buffer, handing it to `sink` whenever it holds about a block
// (and at the end, with a final newline), so that a table of any size costs one buffer.
void write_table_json(const Table& table, const std::function<void(std::string_view)>& sink);

}  // namespace tarvena
