// The styled workbook writers of the program: a SheetMap becomes a workbook with one sheet
// per entry, a header row, column widths fitted to the texts and the rows whose first cell
// mentions "Итого" painted orange. The caller removes leftover sheets with del_sheet and
// saves the workbook under its own name (workbook.save throws SaveLocked / SavePathError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena {

// The most entries write_df_to_excel and write_sheets_to_excel take.
inline constexpr std::size_t kMaxSheets = 252;

// Sheets of non-empty tables in map order, then those of empty tables (left without any
// cell) in reverse map order, then the default "Sheet". Throws ExceedingQuantity for 253
// or more entries, before anything is written.
xlsx::Workbook write_df_to_excel(const SheetMap& sheets, bool write_labels);
// For keys built from data: sheet names of the key's first 20 characters with
// [ ] ' + ( ) < > blank : " ? * | \ / replaced by "_", and "_" + position appended to a
// name already used (without regard to case). Throws ExceedingQuantity.
xlsx::Workbook write_sheets_to_excel(const SheetMap& sheets, bool write_labels);
// A sheet name from a data key: its first `length` characters with each of
// [ ] ' + ( ) < > blank : " ? * | \ / replaced by "_".
std::string clean_sheet_key(std::string_view key, std::size_t length);
// The sheet name write_sheets_to_excel makes of a key (before its clash rule).
std::string big_dict_sheet_name(std::string_view key);
// Like write_df_to_excel without the limit; a table without rows keeps its header row
// and its place.
xlsx::Workbook write_df_to_excel_report_zolk(const SheetMap& sheets, bool write_labels);

// Some rows of a table, in the given order, to be written as one sheet without copying
// them into a table of their own first (the report lists are large row subsets of one table).
struct RowSelection {
  std::string sheet_name;
  const Table* table = nullptr;
  std::vector<std::size_t> rows;
};
// write_df_to_excel over row selections: the same placement, widths and highlight.
xlsx::Workbook write_df_to_excel(const std::vector<RowSelection>& sheets, bool write_labels);

// Removes the listed sheets that the workbook has (exact names); others are ignored.
void del_sheet(xlsx::Workbook& workbook, const std::vector<std::string>& names);

// Writes one table straight to a file as one sheet: a bold header with thin borders,
// centred and top-aligned (row labels, when asked for, styled like it), plain data cells,
// no widths, no highlight. Throws SaveLocked / SavePathError.
void export_plain(const Table& table, const std::filesystem::path& file, std::string_view sheet_name = "Sheet1",
                  bool write_labels = false);
// The same for several tables in one file, one sheet per entry in map order.
void export_plain(const SheetMap& sheets, const std::filesystem::path& file, bool write_labels = false);

// Styles of the sheet-filling procedure; the defaults leave every cell unstyled.
struct FillStyles {
  xlsx::StyleId header = xlsx::kDefaultStyle;  // the column names
  xlsx::StyleId labels = xlsx::kDefaultStyle;  // the row labels and their name
};

// The header and label styles of the plain export, registered in `workbook` (for callers
// that write a plain sheet row by row themselves).
FillStyles plain_header_styles(xlsx::Workbook& workbook);

// The shared sheet-filling procedure, from row 1 of the sheet: the header row (an empty
// cell, when labels are written, then the column names; positional names as numbers), the
// label-name row (only when labels are written and named), then the data rows (the label
// first when labels are written). Works on streaming sheets too. Returns the number of
// rows written. Widths and highlight are separate steps (set_text_widths,
// highlight_total_rows), since some writers use their own.
std::uint32_t fill_sheet(xlsx::Worksheet& sheet, const Table& table, bool write_labels);
std::uint32_t fill_sheet(xlsx::Worksheet& sheet, const Table& table, bool write_labels, const FillStyles& styles);
// The same for the given rows of the table only, in that order.
std::uint32_t fill_sheet_rows(xlsx::Worksheet& sheet, const Table& table, const std::vector<std::size_t>& rows,
                              bool write_labels);

// The width rule: every column from A to the last one holding a value gets the length in
// characters of its longest text cell plus 2 (2 when it has no text), at most `cap` when
// given. In-memory sheets only.
void set_text_widths(xlsx::Worksheet& sheet, std::optional<double> cap = std::nullopt);

// The highlight: a font that sets only its colour, FF000000, and a solid fill 00FFA500.
xlsx::Style highlight_style();
// Paints the cells of one row from column `first` to `last` (inclusive) with the highlight,
// keeping their values. In-memory sheets only.
void highlight_row(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t first, std::uint32_t last);
// The "Итого" rule: every row whose first cell's text contains "Итого" is painted from
// column A to `last_column`. In-memory sheets only.
void highlight_total_rows(xlsx::Worksheet& sheet, std::uint32_t last_column);

}  // namespace tarvena
