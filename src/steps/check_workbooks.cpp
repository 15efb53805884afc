// The two table writers of the checkers, and the error and counts workbooks built in memory.
#include "steps/check_workbooks.h"

#include <algorithm>
#include <numeric>

#include "base/errors.h"
#include "base/paths.h"
#include "rules/cells/error_text.h"
#include "steps/check_workbooks_cells.h"
#include "steps/value_groups.h"
#include "table/sheet_names.h"
#include "table/writers.h"

namespace tarvena::check_workbooks {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

void check_quantity(const SheetMap& sheets) {
  // Exactly kMaxSheets entries still pass.
  if (sheets.size() > kMaxSheets) {
    throw ExceedingQuantity("в наборе " + std::to_string(sheets.size()) + " листов, допускается не более " +
                            std::to_string(kMaxSheets));
  }
}

// Adds a filled sheet before the default "Sheet" (at `position`) and fits its widths.
xlsx::Worksheet& add_table_sheet(xlsx::Workbook& workbook, std::string_view name, std::size_t position,
                                 const Table& table, bool write_labels, double width_cap) {
  // Callers pass positions 0, 1, 2, … in turn, which keeps the entries in order and pushes the
  // default sheet to the end. That sheet is still present here, so its name is among those the new
  // name is checked against.
  xlsx::Worksheet& sheet = workbook.add_sheet(valid_sheet_name(name, workbook.sheet_names()), position);
  fill_sheet(sheet, table, write_labels);
  set_text_widths(sheet, width_cap);
  return sheet;
}

// Whether a row holds an error in the table's columns 2 to n; row -1 is the header.
bool row_has_error(const Table& table, std::ptrdiff_t row) {
  // Starting at 1 means that a table with a single column never reports an error, not even in its
  // header.
  for (std::size_t c = 1; c < table.column_count(); ++c) {
    const bool error = row < 0 ? rules::is_error_text(table.column_name(c))
                               : rules::is_error(table.at(static_cast<std::size_t>(row), c));
    if (error) return true;
  }
  return false;
}

void highlight_error_rows(xlsx::Worksheet& sheet, const Table& table, bool write_labels) {
  // Without this return, the subtraction below would wrap around for a table without columns and
  // labels.
  if (table.column_count() == 0) return;
  // Labels occupy the sheet's first column and shift the table right by one: three columns end at
  // index 3 with labels and at 2 without.
  const std::uint32_t last = static_cast<std::uint32_t>(table.column_count() - (write_labels ? 0 : 1));
  // A label name takes a row of its own under the header, so table row 0 is then sheet row 2
  // instead of 1. This must match the layout fill_sheet produces.
  const std::uint32_t first_data_row = write_labels && table.label_name() ? 2 : 1;
  if (row_has_error(table, -1)) highlight_row(sheet, 0, 0, last);
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (row_has_error(table, static_cast<std::ptrdiff_t>(r))) {
      highlight_row(sheet, first_data_row + static_cast<std::uint32_t>(r), 0, last);
    }
  }
}

// Matches the word anywhere in the name and is case-sensitive.
bool is_unnamed(const std::string& column) { return column.find("Unnamed") != std::string::npos; }

Table error_sheet_table(const Table& source, std::size_t column, const std::vector<std::size_t>& rows) {
  Table sheet({std::string(kErrorRowColumn), source.column_name(column)});
  sheet.reserve_rows(rows.size());
  for (const std::size_t r : rows) sheet.append_row({Cell::of_int(source_row_number(source, r)), source.at(r, column)});
  return sheet;
}

struct ValueCount {
  std::size_t first_row;  // the row of its first appearance
  std::size_t count;
};

// The distinct non-empty values of a column with their counts, most frequent first, ties
// in order of first appearance.
std::vector<ValueCount> counted_values(const std::vector<Cell>& cells) {
  const ValueGroups groups = group_by_value(cells);
  std::vector<ValueCount> counts;
  for (std::size_t g = 0; g < groups.count(); ++g) {
    const std::size_t first_row = groups.rows[groups.begin(g)];
    // All empty cells form one group, so testing the group's first cell is enough to drop them.
    if (!cells[first_row].is_empty()) counts.push_back({first_row, groups.size(g)});
  }
  // First rows differ between groups, so no two entries compare equal and the unstable sort still
  // gives one definite order. Counts 4, 9, 4 first seen in rows 7, 5, 2 come out as rows 5, 2, 7.
  std::sort(counts.begin(), counts.end(), [](const ValueCount& a, const ValueCount& b) {
    return a.count != b.count ? a.count > b.count : a.first_row < b.first_row;
  });
  return counts;
}

void fill_counts_sheet(xlsx::Worksheet& sheet, const std::vector<Cell>& cells) {
  sheet.write_text(0, 1, kCountColumn);
  std::uint32_t row = 1;
  std::int64_t total = 0;
  for (const ValueCount& value : counted_values(cells)) {
    // The value is written from its first cell and so keeps its kind: numbers stay numbers, dates
    // stay dates.
    write_value(sheet, row, 0, cells[value.first_row]);
    sheet.write_integer(row, 1, static_cast<std::int64_t>(value.count));
    total += static_cast<std::int64_t>(value.count);
    ++row;
  }
  // row now points just below the last value, or just below the header when there were none. Cells
  // А, А, Б and one empty give the lines А 2, Б 1 and a total of 3: the total counts filled cells,
  // not table rows.
  sheet.write_text(row, 0, kTotalRow);
  sheet.write_integer(row, 1, total);
  sheet.set_column_width(0, kCountsValueWidth);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::int64_t source_row_number(const Table& table, std::size_t row) {
  const Cell label = table.label(row);
  // An integer label wins over the position: label 10 gives 12 wherever the row stands, while a
  // text label at position 4 gives 6.
  return (label.is_int() ? label.as_int() : static_cast<std::int64_t>(row)) + 2;
}

xlsx::Workbook write_df_to_excel_checking_egisso(const SheetMap& sheets, bool write_labels) {
  check_quantity(sheets);
  xlsx::Workbook workbook;
  std::size_t position = 0;
  for (const auto& [name, table] : sheets) {
    add_table_sheet(workbook, name, position++, table, write_labels, kPlainWidthCap);
  }
  return workbook;
}

xlsx::Workbook write_df_error_egisso_to_excel(const SheetMap& sheets, bool write_labels) {
  check_quantity(sheets);
  xlsx::Workbook workbook;
  SheetNameBook names;
  std::size_t position = 0;
  for (const auto& [key, table] : sheets) {
    // The suffix uses the entry's position before it is advanced on the next line: a third entry
    // that shortens to a name already taken ends in "_2". Two long keys that differ only after the
    // 20th character meet this case.
    const std::string name = names.take(shorten_sheet_name(key), position);
    xlsx::Worksheet& sheet = add_table_sheet(workbook, name, position++, table, write_labels, kHighlightWidthCap);
    // Needs the same table and write_labels as the fill just above, because the painted rows and
    // columns are computed from them.
    highlight_error_rows(sheet, table, write_labels);
  }
  return workbook;
}

bool write_error_workbook(const Table& source, const SheetNamer& naming, const std::filesystem::path& file) {
  SheetMap sheets;
  SheetNameBook names;
  for (std::size_t c = 0; c < source.column_count(); ++c) {
    const std::string& column = source.column_name(c);
    // Skipped before naming, so such a column takes no name in the book; c still counts it, and
    // later columns keep their source positions.
    if (is_unnamed(column)) continue;
    std::vector<std::size_t> rows;
    const auto& cells = source.column(c).cells;
    for (std::size_t r = 0; r < cells.size(); ++r) {
      if (rules::is_error(cells[r])) rows.push_back(r);
    }
    if (rows.empty()) continue;
    // The book makes the names distinct before they become keys, so columns whose names shorten
    // alike still get separate sheets.
    sheets.set(names.take(naming(column, c), c), error_sheet_table(source, c, rows));
  }
  // Leaves before a workbook is built, so the file at that path isn't touched.
  if (sheets.empty()) return false;
  // Throws when more than kMaxSheets columns hold errors; nothing has been saved by then.
  xlsx::Workbook workbook = write_df_to_excel_checking_egisso(sheets);
  // At least one error sheet exists at this point, so the workbook isn't left without sheets.
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  workbook.save(file);
  return true;
}

std::filesystem::path write_counts_workbook(const Table& source, const SheetNamer& naming,
                                            const std::filesystem::path& folder, std::string_view stamp) {
  xlsx::Workbook workbook;
  // Removed first, so that a column's sheet may take the name "Sheet".
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  SheetNameBook names;
  for (std::size_t c = 0; c < source.column_count(); ++c) {
    // Both the namer and the book get the column's zero-based position, so a repeated name in the
    // fourth column ends in "_3".
    xlsx::Worksheet& sheet = workbook.add_sheet(names.take(naming(source.column_name(c), c), c));
    fill_counts_sheet(sheet, source.column(c).cells);
  }
  // The stamp alone tells files in one folder apart: two calls with the same folder and stamp name
  // the same file.
  const std::filesystem::path file = folder / to_path("Количество " + std::string(stamp) + ".xlsx");
  workbook.save(file);
  return file;
}

}  // namespace tarvena::check_workbooks
