// Editing an existing workbook package: the base workbook (a template) becomes a new one in
// which sheets can be removed and sheets copied from other workbooks appended, while every
// part the edit does not touch (other sheets with their validations and drawings, theme,
// defined names, custom parts) is written back byte for byte.
//
//   PackageEditor editor(template_path);
//   SourceWorkbook group(group_path);
//   editor.append_sheet_copy(group, 0, editor.free_sheet_name("ПК-1"));
//   editor.remove_sheet(0);
//   editor.save(result_path);
//
// Appended sheets are streamed from their source into compressed temporary files; only
// their count, not their size, stays in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/read_workbook.h"

namespace tarvena::xlsx {

class StyleSource;

// A workbook whose sheets are copied. Throws FileNotFound / NotAWorkbook.
class SourceWorkbook {
 public:
  explicit SourceWorkbook(const std::filesystem::path& path);
  ~SourceWorkbook();
  WorkbookReader& reader() { return reader_; }
  std::vector<std::string> sheet_names() const { return reader_.sheet_names(); }

 private:
  friend class PackageEditor;
  WorkbookReader reader_;
  std::unique_ptr<StyleSource> styles_;  // bound to the editor on the first copy
  const void* bound_to_ = nullptr;
};

class PackageEditor {
 public:
  // Opens the base workbook. Throws FileNotFound, or NotAWorkbook when it is no workbook
  // package or its workbook, relationship, content-type or styles parts are damaged.
  explicit PackageEditor(const std::filesystem::path& base);
  ~PackageEditor();
  PackageEditor(const PackageEditor&) = delete;
  PackageEditor& operator=(const PackageEditor&) = delete;

  // The sheets of the edited workbook, in order.
  std::vector<std::string> sheet_names() const;
  std::size_t sheet_count() const;

  // A name for a new sheet: `wanted` when no sheet has it without regard to case, otherwise
  // `wanted` followed by a number one higher than the highest number that directly follows
  // it in the names of the sheets (1 when none does). A name longer than 31 characters is
  // shortened before its number; characters a sheet name cannot hold become "_".
  std::string free_sheet_name(std::string_view wanted) const;

  // Appends a copy of the cells of sheet `index` of `source`, named `name` (a free, valid
  // name). Nothing is added when the copy fails. Returns the number of cells copied.
  // Throws NotAWorkbook (a damaged source sheet), std::invalid_argument (a bad name).
  std::uint64_t append_sheet_copy(SourceWorkbook& source, std::size_t index, const std::string& name);

  // Removes a sheet: its part, its relationships and the parts only it used, the defined
  // names scoped to it (later sheets' scopes shifted), the calculation chain (rebuilt by the
  // spreadsheet program); the active and first shown tabs stay on existing visible sheets.
  void remove_sheet(std::size_t index);

  // Makes the result an ordinary workbook, as a file named .xlsx must be (Excel refuses an
  // .xlsx of the macro-enabled or template type): the macro project and the parts only it
  // uses are left out, with their relationship and content type, and the workbook part
  // takes the ordinary workbook's content type.
  void drop_macros();

  // Writes the edited workbook; safe like Workbook::save (a temporary file renamed into
  // place). Throws SaveLocked, SavePathError or FileError. A workbook left without sheets
  // cannot be saved (std::logic_error).
  void save(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvena::xlsx
