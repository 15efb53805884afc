// Sheet names of the check report workbooks: a column name shortened to a few characters
// with the characters Excel or the program dislike replaced by "_", and a number appended
// to a name already given in the same workbook.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena::check_workbooks {

inline constexpr std::size_t kShortNameLength = 20;

enum class NameChars {
  InMemory,   // [ ] ' + ( ) < > : ? * | \ / " and the space replaced
  Streaming,  // the same, and carriage return, line feed, tab and backspace as well
};

// The first `length` characters of `column` with the replaced characters turned into "_".
std::string shorten_sheet_name(std::string_view column, std::size_t length = kShortNameLength,
                               NameChars chars = NameChars::InMemory);

// How a report workbook names the sheet of a column: from the column's name and its
// zero-based position among the columns the workbook goes through.
using SheetNamer = std::function<std::string(const std::string& column, std::size_t position)>;

SheetNamer column_sheet_names();  // the column's name as it is
SheetNamer shortened_sheet_names(std::size_t length = kShortNameLength, NameChars chars = NameChars::InMemory);
SheetNamer numbered_sheet_names();  // the one-based position: "1", "2", …
// Names given per column (the short names of a checker); other columns keep their names.
SheetNamer given_sheet_names(std::map<std::string, std::string, std::less<>> names);

// The names already given to the sheets of one workbook. A name given before (compared
// without regard to letter case) gets "_" and `number` appended; the result is then made
// valid for Excel should it still not be (too long, forbidden characters).
class SheetNameBook {
 public:
  std::string take(std::string name, std::size_t number);

 private:
  std::vector<std::string> taken_;
};

}  // namespace tarvena::check_workbooks
