/*
 * Turns column names into sheet names in two stages. A namer proposes a name from a column and its
 * position and remembers nothing between calls; the name book, one per workbook, then makes the
 * proposals distinct and valid. Callers therefore pass each proposal through the book before
 * adding the sheet.
 */
#include "steps/check_sheet_names.h"

#include <algorithm>

#include "base/utf8.h"
#include "table/sheet_names.h"
#include "xlsx/workbook.h"

namespace tarvena::check_workbooks {
namespace {

bool replaced(char32_t c, NameChars chars) {
  static constexpr std::u32string_view kAlways = U"[]'+()<>:?*|\\/\" ";
  static constexpr std::u32string_view kControl = U"\r\n\t\b";
  return kAlways.find(c) != std::u32string_view::npos ||
         (chars == NameChars::Streaming && kControl.find(c) != std::u32string_view::npos);
}

}  // namespace

std::string shorten_sheet_name(std::string_view column, std::size_t length, NameChars chars) {
  std::string out;
  std::size_t pos = 0;
  // n counts characters while pos moves by bytes, so a Cyrillic letter is never cut in half. "Дата
  // (1)" with length 6 gives "Дата__".
  for (std::size_t n = 0; n < length && pos < column.size(); ++n) {
    const char32_t c = text::next_code_point(column, pos);
    text::append_utf8(out, replaced(c, chars) ? U'_' : c);
  }
  return out;
}

SheetNamer column_sheet_names() {
  return [](const std::string& column, std::size_t) { return column; };
}

SheetNamer shortened_sheet_names(std::size_t length, NameChars chars) {
  return [length, chars](const std::string& column, std::size_t) { return shorten_sheet_name(column, length, chars); };
}

SheetNamer numbered_sheet_names() {
  return [](const std::string&, std::size_t position) { return std::to_string(position + 1); };
}

SheetNamer given_sheet_names(std::map<std::string, std::string, std::less<>> names) {
  // The namer owns the map, so it may outlive the caller's copy.
  return [names = std::move(names)](const std::string& column, std::size_t) {
    const auto it = names.find(column);
    return it == names.end() ? column : it->second;
  };
}

std::string SheetNameBook::take(std::string name, std::size_t number) {
  const bool given = std::any_of(taken_.begin(), taken_.end(),
                                 [&](const std::string& taken) { return xlsx::same_sheet_name(taken, name); });
  // With "ИНН" taken, a second "ИНН" numbered 4 becomes "ИНН_4".
  if (given) name.append("_").append(std::to_string(number));
  std::string final_name = valid_sheet_name(name, taken_);
  // The final name is stored, not the proposal, because later names must differ from what the
  // workbook really holds.
  taken_.push_back(final_name);
  return final_name;
}

}  // namespace tarvena::check_workbooks
