/*
 * Builds workbooks from tables in two steps: one shared procedure fills a sheet cell by cell, then
 * the styled writers fit widths and paint total rows. The second step reads the texts back from
 * the sheet, so it has to follow the filling. The styled writers differ in how they name and place
 * sheets, and they return the workbook unsaved. The plain exports use the same filling with header
 * styles, skip the second step and save to a file themselves.
 */
#include "table/writers.h"

#include <algorithm>
#include <charconv>

#include "base/errors.h"
#include "base/phase_timer.h"
#include "base/utf8.h"
#include "table/sheet_names.h"

namespace tarvena {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kTotal = "Итого";
constexpr std::size_t kBigNameLength = 20;
constexpr double kMaxExcelWidth = 255;  // Excel refuses wider columns
// Marks a text whose length is still unknown; 0 cannot serve, being the length of an empty text.
constexpr std::uint32_t kNotMeasured = UINT32_MAX;
constexpr std::size_t kRowsAhead = 4;

// Entries without rows count too, since they also get a sheet; the default sheet is not counted.
void check_quantity(std::size_t entries) {
  if (entries > kMaxSheets) {
    throw ExceedingQuantity("в наборе " + std::to_string(entries) + " листов, допускается не более " +
                            std::to_string(kMaxSheets));
  }
}

void write_cell(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col, const Cell& cell, xlsx::StyleId style) {
  switch (cell.kind()) {
    case Cell::Kind::Empty:
      // An unstyled empty cell needs no entry in the sheet. A styled one is written as a blank so
      // that an empty row label still shows its border.
      if (style != xlsx::kDefaultStyle) sheet.write_blank(row, col, style);
      break;
    case Cell::Kind::Text: sheet.write_text(row, col, cell.as_text(), style); break;
    case Cell::Kind::Integer: sheet.write_integer(row, col, cell.as_int(), style); break;
    case Cell::Kind::Real: sheet.write_number(row, col, cell.as_real(), style); break;
    case Cell::Kind::DateTime: sheet.write_datetime(row, col, cell.as_datetime(), style); break;
    case Cell::Kind::Time: sheet.write_time(row, col, cell.as_time(), style); break;
    case Cell::Kind::Bool: sheet.write_bool(row, col, cell.as_bool(), style); break;
  }
}

// Column names are texts; a header-less table's positional names go back as numbers.
void write_column_name(xlsx::Worksheet& sheet, std::uint32_t col, const Table& table, std::size_t index,
                       xlsx::StyleId style) {
  const std::string& name = table.column_name(index);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The whole name must parse: "12" is written as a number, while "12a" stops early and stays
  // text, as does a number too big for 64 bits. The table's mark is needed as well, so a column
  // called "2024" in an ordinary table stays text.
  if (table.positional_names() && error == std::errc() && end == name.data() + name.size()) {
    sheet.write_integer(0, col, number, style);
  } else {
    sheet.write_text(0, col, name, style);
  }
}

// The last column a table fills on its sheet, or nothing for a table without columns.
std::optional<std::uint32_t> last_table_column(const Table& table, bool write_labels) {
  const std::size_t width = table.column_count() + (write_labels ? 1 : 0);
  // Tested before the subtraction, which would wrap around at zero. Three columns with labels give
  // width 4 and last column 3.
  if (width == 0) return std::nullopt;
  return static_cast<std::uint32_t>(width - 1);
}

// The sheet-filling procedure over all rows of the table, or over `rows` in their order.
std::uint32_t fill_selected_rows(xlsx::Worksheet& sheet, const Table& table, const std::vector<std::size_t>* rows,
                                 bool write_labels, const FillStyles& styles) {
  const ScopedPhase writing(Phase::Write);
  const std::uint32_t first_col = write_labels ? 1 : 0;
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    write_column_name(sheet, first_col + static_cast<std::uint32_t>(c), table, c, styles.header);
  }
  // Counts sheet rows from zero, with the header already in row 0, so its final value is the
  // number of rows written. A label name and 3 data rows take rows 1 to 4, and 5 is returned.
  std::uint32_t row = 1;
  if (write_labels && table.label_name()) {
    sheet.write_text(row, 0, *table.label_name(), styles.labels);
    ++row;
  }
  // A null pointer means the whole table, whereas an empty list means no data rows at all.
  const std::size_t count = rows ? rows->size() : table.row_count();
  for (std::size_t i = 0; i < count; ++i, ++row) {
    // The table row and the sheet row are separate: a list of 7, 2 puts table rows 7 and 2 on
    // consecutive sheet rows, and default labels still read 7 and 2.
    const std::size_t r = rows ? (*rows)[i] : i;
    // The table keeps its columns apart, so a row's cells lie in as many places; asking for
    // a later row's cells now hides most of the wait for memory.
    if (i + kRowsAhead < count) {
      // The bound above keeps this index inside the list: with 10 rows, rows 4 to 9 are asked for
      // ahead and the last four passes ask for nothing.
      const std::size_t later = rows ? (*rows)[i + kRowsAhead] : i + kRowsAhead;
      for (std::size_t c = 0; c < table.column_count(); ++c) __builtin_prefetch(&table.at(later, c));
    }
    if (write_labels) write_cell(sheet, row, 0, table.label(r), styles.labels);
    for (std::size_t c = 0; c < table.column_count(); ++c) {
      write_cell(sheet, row, first_col + static_cast<std::uint32_t>(c), table.at(r, c), xlsx::kDefaultStyle);
    }
  }
  return row;
}

// The styled writers' steps after filling: widths from the texts, "Итого" rows painted.
void finish_styled_sheet(xlsx::Worksheet& sheet, const Table& table, bool write_labels) {
  set_text_widths(sheet);
  // The last column comes from the table, not from the cells written, so a total row is painted
  // across its empty cells too.
  if (const auto last = last_table_column(table, write_labels)) highlight_total_rows(sheet, *last);
}

xlsx::Worksheet& add_sheet_at(xlsx::Workbook& workbook, std::string_view name, std::size_t position) {
  // The names already in the workbook are passed in, so they must be read anew for each sheet
  // added.
  return workbook.add_sheet(valid_sheet_name(name, workbook.sheet_names()), position);
}

void add_plain_sheet(xlsx::Workbook& workbook, const Table& table, std::string_view sheet_name, bool write_labels,
                     const FillStyles& styles) {
  xlsx::Worksheet& sheet = workbook.add_sheet(valid_sheet_name(sheet_name, workbook.sheet_names()));
  fill_sheet(sheet, table, write_labels, styles);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

FillStyles plain_header_styles(xlsx::Workbook& workbook) {
  xlsx::Style header;
  header.font.emplace().bold = true;
  header.border = xlsx::Border::thin();
  header.alignment = xlsx::Alignment{xlsx::HAlign::Center, xlsx::VAlign::Top, false};
  // Style ids belong to one workbook, so these must not be used with another. The labels share the
  // header's id.
  const xlsx::StyleId id = workbook.add_style(header);
  return FillStyles{id, id};
}

std::string big_dict_sheet_name(std::string_view key) { return clean_sheet_key(key, kBigNameLength); }

std::string clean_sheet_key(std::string_view key, std::size_t length) {
  static constexpr std::string_view kReplaced = "[]'+()<> :\"?*|\\/";
  std::string name = text::first_chars(key, length);
  // Each replacement is one byte for one, so the length stays the same: "Q1 (new)" becomes
  // "Q1__new_". The replaced characters are all ASCII, so bytes of multi-byte UTF-8 characters
  // never match.
  std::replace_if(name.begin(), name.end(), [](char c) { return kReplaced.find(c) != std::string_view::npos; }, '_');
  return name;
}

std::uint32_t fill_sheet(xlsx::Worksheet& sheet, const Table& table, bool write_labels) {
  return fill_sheet(sheet, table, write_labels, FillStyles{});
}

std::uint32_t fill_sheet(xlsx::Worksheet& sheet, const Table& table, bool write_labels, const FillStyles& styles) {
  return fill_selected_rows(sheet, table, nullptr, write_labels, styles);
}

std::uint32_t fill_sheet_rows(xlsx::Worksheet& sheet, const Table& table, const std::vector<std::size_t>& rows,
                              bool write_labels) {
  return fill_selected_rows(sheet, table, &rows, write_labels, FillStyles{});
}

void set_text_widths(xlsx::Worksheet& sheet, std::optional<double> cap) {
  const ScopedPhase writing(Phase::Write);
  const auto last = sheet.last_value_column();
  if (!last) return;
  // A column whose longest text reaches the widest width allowed needs no more measuring;
  // and a text repeated down a column is measured once.
  const double widest = std::min(cap.value_or(kMaxExcelWidth), kMaxExcelWidth);
  std::vector<std::size_t> longest(*last + 1, 0);
  // Indexed by text id, so a text found in thousands of cells has its characters counted once.
  std::vector<std::uint32_t> lengths(sheet.distinct_texts(), kNotMeasured);
  sheet.for_each_text_with_id([&](std::uint32_t, std::uint32_t col, std::string_view text, std::uint32_t id) {
    // With a limit of 20, a text of 30 characters settles its column: 32 is past the limit, so
    // later texts there are skipped and the width becomes 20.
    if (col > *last || static_cast<double>(longest[col] + 2) >= widest) return;
    if (lengths[id] == kNotMeasured) lengths[id] = static_cast<std::uint32_t>(text::length(text));
    longest[col] = std::max<std::size_t>(longest[col], lengths[id]);
  });
  for (std::uint32_t col = 0; col <= *last; ++col) {
    // Only texts were measured, so numbers and dates do not widen a column; its header, being
    // text, does.
    sheet.set_column_width(col, std::min(static_cast<double>(longest[col] + 2), widest));
  }
}

xlsx::Style highlight_style() {
  xlsx::Style style;
  style.font.emplace().color = "FF000000";
  style.fill = xlsx::Fill::solid("00FFA500");
  return style;
}

void highlight_row(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t first, std::uint32_t last) {
  // Registered once before the loop, so the cells of the row share one id. Nothing is painted when
  // `first` is beyond `last`.
  const xlsx::StyleId style = sheet.add_style(highlight_style());
  for (std::uint32_t col = first; col <= last; ++col) sheet.set_style(row, col, style);
}

void highlight_total_rows(xlsx::Worksheet& sheet, std::uint32_t last_column) {
  const ScopedPhase writing(Phase::Write);
  // Rows are gathered first and painted afterwards, so the sheet is not changed while its texts
  // are being visited.
  std::vector<std::uint32_t> rows;
  sheet.for_each_text([&](std::uint32_t row, std::uint32_t col, std::string_view text) {
    // Column 0 holds the row labels when they are written, so then the label decides and not the
    // table's first column. The header row is tested like any other.
    if (col == 0 && text::contains(text, kTotal)) rows.push_back(row);
  });
  for (const std::uint32_t row : rows) highlight_row(sheet, row, 0, last_column);
}

xlsx::Workbook write_df_to_excel(const SheetMap& sheets, bool write_labels) {
  std::vector<RowSelection> selections;
  selections.reserve(sheets.size());
  for (const auto& [name, table] : sheets) {
    std::vector<std::size_t> rows(table.row_count());
    // Lists every row in order, so that whole tables go through the same placement code as
    // selections.
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
    // Only the table's address is stored; the tables stay in the caller's map, which outlives this
    // call.
    selections.push_back({name, &table, std::move(rows)});
  }
  return write_df_to_excel(selections, write_labels);
}

xlsx::Workbook write_df_to_excel(const std::vector<RowSelection>& sheets, bool write_labels) {
  check_quantity(sheets.size());
  xlsx::Workbook workbook;
  // Counts the filled sheets only. For A, an empty B, C and an empty D, the sheets go in at 0, 1,
  // 1 and 2, and the result is A, C, D, B and then the default sheet.
  std::size_t position = 0;
  for (const auto& selection : sheets) {
    xlsx::Worksheet& sheet = add_sheet_at(workbook, selection.sheet_name, position);
    // Decided by rows alone: a table with columns but no rows does not even get its header here.
    if (selection.rows.empty()) continue;  // stays without cells; the next sheet goes before it
    fill_selected_rows(sheet, *selection.table, &selection.rows, write_labels, FillStyles{});
    finish_styled_sheet(sheet, *selection.table, write_labels);
    ++position;
  }
  return workbook;
}

xlsx::Workbook write_sheets_to_excel(const SheetMap& sheets, bool write_labels) {
  check_quantity(sheets.size());
  xlsx::Workbook workbook;
  std::vector<std::string> added;
  std::size_t position = 0;
  for (const auto& [key, table] : sheets) {
    std::string name = clean_sheet_key(key, kBigNameLength);
    // Compares without case because Excel treats sheet names that differ only in case as the same.
    const bool clash = std::any_of(added.begin(), added.end(),
                                   [&](const std::string& a) { return text::to_lower(a) == text::to_lower(name); });
    // The position is that of the entry, not a count of clashes: a repeated name in the fourth
    // entry gets "_3". With at most 252 entries the suffix takes up to 4 characters, so 20 become
    // 24, within Excel's limit of 31.
    if (clash) (name += '_') += std::to_string(position);
    xlsx::Worksheet& sheet = add_sheet_at(workbook, name, position);
    // Takes the name from the sheet, since the validity step may have changed the one asked for.
    added.push_back(sheet.name());
    fill_sheet(sheet, table, write_labels);
    finish_styled_sheet(sheet, table, write_labels);
    ++position;
  }
  return workbook;
}

xlsx::Workbook write_df_to_excel_report_zolk(const SheetMap& sheets, bool write_labels) {
  xlsx::Workbook workbook;
  std::size_t position = 0;
  for (const auto& [name, table] : sheets) {
    xlsx::Worksheet& sheet = add_sheet_at(workbook, name, position);
    fill_sheet(sheet, table, write_labels);
    finish_styled_sheet(sheet, table, write_labels);
    // Moves on for empty tables as well, which keeps map order and leaves the default sheet last.
    ++position;
  }
  return workbook;
}

void del_sheet(xlsx::Workbook& workbook, const std::vector<std::string>& names) {
  // Matches the names the sheets ended up with, so a key that was cut or cleaned has to be given
  // in that form.
  for (const std::string& name : names) workbook.remove_sheet(name);
}

void export_plain(const Table& table, const std::filesystem::path& file, std::string_view sheet_name,
                  bool write_labels) {
  xlsx::Workbook workbook;
  // Removed before the table's sheet is added, so that the default name is free for it and no
  // empty sheet is left in the file.
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  add_plain_sheet(workbook, table, sheet_name, write_labels, plain_header_styles(workbook));
  workbook.save(file);
}

void export_plain(const SheetMap& sheets, const std::filesystem::path& file, bool write_labels) {
  xlsx::Workbook workbook;
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  // Registered once and shared, so the sheets do not each add a header style.
  const FillStyles styles = plain_header_styles(workbook);
  for (const auto& [name, table] : sheets) add_plain_sheet(workbook, table, name, write_labels, styles);
  workbook.save(file);
}

}  // namespace tarvena
