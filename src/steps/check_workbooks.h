// The workbooks in which the register checkers and the list preparation report their
// findings: a plain table writer, a writer that colours the rows holding errors, and four
// report workbooks built from one source table (errors, duplicates, value counts and words
// mixing Russian and Latin letters, one sheet per column).
//
// Source row numbers: a row's number in its source sheet is its label + 2 (the header is
// row 1), a table read from a sheet being labelled 0, 1, 2, …; a caller that needs other
// numbers (rows joined from several files, positions in a summary) sets the labels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "steps/check_sheet_names.h"
#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena::check_workbooks {

inline constexpr double kPlainWidthCap = 60;
inline constexpr double kHighlightWidthCap = 40;
inline constexpr double kCountsValueWidth = 50;

inline constexpr std::string_view kErrorRowColumn = "№ строки с ошибкой в исходном файле";
inline constexpr std::string_view kDuplicateRowColumn = "№ строки дубликата ";
inline constexpr std::string_view kMixingRowColumn = "№ строки смешения ";
inline constexpr std::string_view kCountColumn = "Количество";
inline constexpr std::string_view kTotalRow = "Итого";

// The source row number of a row (its label + 2, or its position + 2 for a label that is
// not a whole number).
std::int64_t source_row_number(const Table& table, std::size_t row);

// Plain writer: one sheet per entry, named exactly by its key (made valid for Excel should it
// not be), inserted before the default "Sheet", which stays; header row and data rows, the
// header alone for a table without rows; column widths from the longest text + 2, at most 60.
// Throws ExceedingQuantity for 253 or more entries, before anything is written. The caller
// removes "Sheet" (del_sheet) and saves.
xlsx::Workbook write_df_to_excel_checking_egisso(const SheetMap& sheets, bool write_labels = false);
inline xlsx::Workbook write_df_to_excel_error_prep_list(const SheetMap& sheets, bool write_labels = false) {
  return write_df_to_excel_checking_egisso(sheets, write_labels);
}

// Highlighting writer: as the plain writer, with sheet names shortened to 20 characters (a
// name already given gets "_" and the sheet's position), widths at most 40, and every row
// (the header too) with an error in the table's columns 2 to n painted black on orange
// across columns 1 to n. An error in the first column alone paints nothing.
xlsx::Workbook write_df_error_egisso_to_excel(const SheetMap& sheets, bool write_labels = false);
inline xlsx::Workbook write_df_highlighting_error_to_excel(const SheetMap& sheets, bool write_labels = false) {
  return write_df_error_egisso_to_excel(sheets, write_labels);
}

// Error workbook: for each column (columns named "Unnamed…" skipped) with at least one error,
// a sheet of the source row numbers and the error texts, written by the plain writer and
// saved as `file` without the default sheet. Returns false, writing nothing, when no column
// holds an error: the caller then saves its empty workbook under another name.
bool write_error_workbook(const Table& source, const SheetNamer& naming, const std::filesystem::path& file);

// "Дубликаты в каждой колонке {stamp}.xlsx" in `folder`: for each tested column, the rows
// whose value occurs at least twice (empty cells count as one shared value), sorted by it
// (empty last, ties in table order), after "№ строки дубликата " and with all source columns.
// Written row by row; a single empty sheet when nothing is duplicated. Callers that shorten
// the names pass NameChars::Streaming, as this workbook's names also lose control characters.
// Returns the file.
std::filesystem::path write_duplicates_workbook(const Table& source, const std::vector<std::string>& columns,
                                                const SheetNamer& naming, const std::filesystem::path& folder,
                                                std::string_view stamp);

// "Количество {stamp}.xlsx" in `folder`: for each column a sheet of its non-empty values with
// their row counts, most frequent first (ties in order of first appearance), then "Итого"
// with the total; column A 50 wide. Returns the file.
std::filesystem::path write_counts_workbook(const Table& source, const SheetNamer& naming,
                                            const std::filesystem::path& folder, std::string_view stamp);

// "Смешения русских и английских букв в словах {stamp}.xlsx" in `folder`: for each column with
// mixing reports, a sheet named by the column's first 20 characters of its rows, sorted by
// that column, after "№ строки смешения " and with all source columns. Written row by row; a
// single empty sheet when there is no report. Returns the file.
std::filesystem::path write_mixing_workbook(const Table& source, const std::filesystem::path& folder,
                                            std::string_view stamp);

}  // namespace tarvena::check_workbooks
