// Writing .xlsx workbooks. Knows nothing of tables: sheets, cells, styles and the package.
//
//   xlsx::Workbook book;                         // holds one empty sheet "Sheet"
//   auto& sheet = book.add_sheet("Данные", 0);   // inserted before "Sheet"
//   sheet.write_text(0, 0, "ФИО");
//   book.save(folder / "Отчет.xlsx");
//
// The saved file is the same byte for byte for the same content (fixed zip timestamps).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/write_styles.h"
#include "xlsx/write_worksheet.h"

namespace tarvena::xlsx {

// The name of the sheet a new workbook holds.
inline constexpr std::string_view kDefaultSheetName = "Sheet";

// What makes a sheet name unusable for Excel: empty, longer than 31 characters, one of
// : \ / ? * [ ], a control character, or an apostrophe at either end. Empty when valid.
std::string sheet_name_problem(std::string_view name);
// Sheet names are unique without regard to letter case.
bool same_sheet_name(std::string_view a, std::string_view b);

class Workbook {
 public:
  // A new workbook with one empty in-memory sheet named "Sheet".
  Workbook();
  ~Workbook();
  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;

  std::size_t sheet_count() const;
  std::vector<std::string> sheet_names() const;
  Worksheet& sheet(std::size_t index);
  const Worksheet& sheet(std::size_t index) const;
  Worksheet* find_sheet(std::string_view name);
  const Worksheet* find_sheet(std::string_view name) const;
  // Whether a sheet of this name exists, compared without regard to letter case.
  bool has_sheet_like(std::string_view name) const;

  // Adds a sheet at the end, or before the sheet now at `position` (counted from 0; a
  // position past the end adds at the end). Throws std::invalid_argument for an invalid
  // name or one already used (without regard to case): Excel refuses such a file.
  Worksheet& add_sheet(std::string name, SheetMode mode = SheetMode::InMemory);
  Worksheet& add_sheet(std::string name, std::size_t position, SheetMode mode = SheetMode::InMemory);
  // Removes the sheet of exactly this name; false when there is none.
  bool remove_sheet(std::string_view name);
  // Renames a sheet (same checks as add_sheet). Throws std::invalid_argument.
  void rename_sheet(std::string_view from, std::string to);

  StyleId add_style(const Style& style);
  const StyleRegistry& styles() const;

  // Writes the workbook to `file`, replacing a file of that name. The package is written
  // to a temporary file in the same folder and renamed into place, so a failed save leaves
  // neither a truncated workbook nor a damaged earlier file. A workbook without sheets is
  // saved with one empty sheet "Sheet". Throws SaveLocked when the target is open in
  // another program or not writable, SavePathError when its folder is missing or the path
  // is too long, FileError for other failures (a full disk).
  void save(const std::filesystem::path& file);

 private:
  struct Impl;
  void check_new_name(std::string_view name, const Worksheet* except) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvena::xlsx
