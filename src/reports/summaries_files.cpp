// Writing the summary workbooks: the run steps for each column family, the chunked
// workbooks, the status overview and the per-column summary.
#include <filesystem>

#include "base/paths.h"
#include "base/utf8.h"
#include "reports/summaries.h"
#include "table/operations.h"
#include "table/writers.h"

namespace tarvena {

namespace {

// create_directories also makes missing parent folders and accepts a folder that is already there,
// so a repeated run writes into the same place. A failure throws, which stops the summary before
// any workbook of that folder is written.
std::filesystem::path make_folder(const std::filesystem::path& output_folder, std::string_view name) {
  std::filesystem::path folder = output_folder / to_path(name);
  std::filesystem::create_directories(folder);
  return folder;
}

// "Свод по " + caption + " " (+ "от ") + stamp + ".xlsx", and the prefix of its chunks.
std::string slice_file_name(std::string_view caption, std::string_view with_from, std::string_view current_time) {
  return "Свод по " + std::string(caption) + " " + std::string(with_from) + std::string(current_time) + ".xlsx";
}
std::string slice_chunk_prefix(std::string_view caption) { return "Свод по " + std::string(caption) + " "; }

// The folder of the file has to exist already; the callers get it from make_folder. The leftover
// sheets are removed before the save, because a later removal would not reach the file.
void write_workbook(const SheetMap& sheets, const std::filesystem::path& file) {
  xlsx::Workbook workbook = write_sheets_to_excel(sheets, false);
  del_sheet(workbook, leftover_sheet_names());
  workbook.save(file);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& leftover_sheet_names() {
  static const std::vector<std::string> names = {"Sheet", "Sheet1", "Для подсчета"};
  return names;
}

// Takes the map by value because the chunked path moves the tables out of it; a caller that passes
// a temporary pays for no copy. Fewer sheets than kSheetsPerWorkbook go into one file under the
// plain name, while exactly that many already take the numbered names. With a limit of 10, for
// example, 9 sheets make one plain file and 23 sheets fill successive numbered files with 10, 10
// and 3.
void write_chunked(SheetMap sheets, const std::filesystem::path& folder, std::string_view plain_name,
                   std::string_view numbered_prefix) {
  // The number of names sets the number of files in the loop below, so chunk_file_names has to
  // return enough of them to hold all the sheets.
  const std::vector<std::string> files = chunk_file_names(sheets.size(), plain_name, numbered_prefix);
  if (sheets.size() < kSheetsPerWorkbook) {
    // An empty map leaves no file behind. The test also stands before files.front(), which needs
    // at least one name.
    if (sheets.empty()) return;
    write_workbook(sheets, folder / to_path(files.front()));
    return;
  }
  // The iterator is declared outside the loop over the files, so each file goes on with the sheet
  // after the last one written.
  auto entry = sheets.begin();
  for (const auto& file : files) {
    SheetMap chunk;
    for (std::size_t i = 0; i < kSheetsPerWorkbook && entry != sheets.end(); ++i, ++entry) {
      // The title is copied and the table is moved. The emptied entry is not read again, since the
      // iterator only goes forward.
      chunk.set(entry->first, std::move(entry->second));
    }
    write_workbook(chunk, folder / to_path(file));
  }
}

// The "от " before the time appears in the plain name of the counting workbooks alone; the list
// and status workbooks pass an empty text there.
void create_svod_counting(const Table& table, std::string_view slice_column, std::string_view caption,
                          const std::vector<std::string>& counting_columns, const std::filesystem::path& folder,
                          std::string_view current_time) {
  write_chunked(svod_counting_tables(table, slice_column, counting_columns), folder,
                slice_file_name(caption, "от ", current_time), slice_chunk_prefix(caption));
}

// Changes the caller's table: the counting columns keep their converted cells after the call, and
// whatever reads the table later sees those.
void write_counting_summaries(Table& table, const std::filesystem::path& output_folder,
                              std::string_view current_time) {
  const std::vector<std::string> columns = columns_with(table, kCountingMark);
  if (columns.empty()) return;
  // Made after the check for columns, so that a table without counting columns leaves no empty
  // folder.
  const std::filesystem::path folder = make_folder(output_folder, kCountingFolder);
  // The conversion runs once, ahead of the loop, and serves the workbooks of all slices.
  map_columns(table, columns, convert_number);
  for (const auto& slice : summary_slices()) {
    create_svod_counting(table, slice.column, slice.caption, columns, folder, current_time);
  }
}

void create_svod_list(const Table& table, std::string_view slice_column, std::string_view caption,
                      const std::filesystem::path& folder, std::string_view current_time, const ListValues& values) {
  write_chunked(svod_list_tables(table, slice_column, values), folder, slice_file_name(caption, "", current_time),
                slice_chunk_prefix(caption));
}

// Also changes the caller's table, by turning the list columns into text. The returned values have
// the form that find_list searches for the status overview, so they need not be collected twice;
// the result is empty when there is no list column.
ListValues write_list_summaries(Table& table, const std::filesystem::path& output_folder,
                                std::string_view current_time) {
  const std::vector<std::string> columns = columns_with(table, kListMark);
  if (columns.empty()) return {};
  const std::filesystem::path folder = make_folder(output_folder, kListFolder);
  // Has to come before the values are collected: the values, the data workbook and the counts per
  // slice must all be taken from the same text of a cell.
  for (const auto& column : columns) convert_to_text(table, column);
  ListValues values = list_column_values(table, columns);
  // No value in any list column leaves nothing to put into the data workbook: none is made.
  write_chunked(list_data_map(table, values), folder, "Данные по сводам Списков " + std::string(current_time) + ".xlsx",
                "Данные по сводам Списков ");
  for (const auto& slice : summary_slices()) {
    create_svod_list(table, slice.column, slice.caption, folder, current_time, values);
  }
  return values;
}

void create_svod_status(const Table& table, std::string_view slice_column, std::string_view caption,
                        const StatusColumns& status_columns, const std::filesystem::path& folder,
                        std::string_view current_time) {
  write_chunked(svod_status_tables(table, slice_column, status_columns), folder,
                slice_file_name(caption, "", current_time), slice_chunk_prefix(caption));
}

// The folder is made even when the table has no status column; write_chunked then gets empty maps
// and writes nothing into it.
void write_status_summaries(const Table& table, const std::filesystem::path& output_folder,
                            std::string_view current_time) {
  const std::filesystem::path folder = make_folder(output_folder, kStatusFolder);
  // The text codes of the status columns do not depend on the slice, so they are worked out once
  // here and reused for each workbook.
  const StatusColumns columns = status_columns_of(table, columns_with(table, kStatusMark));
  for (const auto& slice : summary_slices("Статус_Пол")) {
    create_svod_status(table, slice.column, slice.caption, columns, folder, current_time);
  }
}

void write_status_overview(const Table& table, const OverviewInput& input, const std::filesystem::path& output_folder,
                           std::string_view current_time) {
  constexpr std::string_view kSheet = "Свод по статусам";
  const Table overview = status_overview_table(table, input);
  SheetMap sheets;
  // Passed without a move, because the highlighting loop below still reads the table.
  sheets.set(std::string(kSheet), overview);
  xlsx::Workbook workbook = write_df_to_excel(sheets, false);
  // The removal comes before the sheet is looked up, so the reference below is taken when the set
  // of sheets no longer changes.
  del_sheet(workbook, leftover_sheet_names());
  // The header rows of the column blocks stand out in orange, as the totals do.
  xlsx::Worksheet& sheet = *workbook.find_sheet(kSheet);
  // The overview table and its sheet are walked together. Sheet row 0 holds the column names, so
  // table row 0 is sheet row 1, hence r + 1. The fixed headings "Статус_СПО-1" and
  // "Статус_студентов по группам" carry the status mark and are coloured like the column headings.
  for (std::size_t r = 0; r < overview.row_count(); ++r) {
    const std::string first = overview.at(r, 0).to_text();
    if (text::contains(first, kStatusMark) || text::contains(first, kCountingMark) ||
        text::contains(first, kListMark)) {
      highlight_row(sheet, static_cast<std::uint32_t>(r + 1), 0, 1);
    }
  }
  workbook.save(output_folder / to_path("Сводка от " + std::string(current_time) + ".xlsx"));
}

void write_column_summary(const Table& table, const std::filesystem::path& output_folder,
                          std::string_view current_time) {
  constexpr double kValueColumnWidth = 50;
  xlsx::Workbook workbook;
  // The default sheet goes first, so that no column's sheet has to give way to it.
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  // Titles are matched to columns by position, so there must be one for each column, in table
  // order.
  const std::vector<std::string> titles = column_summary_titles(table.column_names());
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    xlsx::Worksheet& sheet = workbook.add_sheet(titles[c]);
    // Rows and columns are numbered from 0: the heading goes above the counts in the second
    // column, the cell above the values stays empty, and the data starts at row 1.
    sheet.write_text(0, 1, "Количество");
    std::uint32_t row = 1;
    for (const auto& [value, count] : column_value_counts(table, c)) {
      sheet.write_text(row, 0, value);
      sheet.write_integer(row, 1, static_cast<std::int64_t>(count));
      ++row;
    }
    sheet.set_column_width(0, kValueColumnWidth);
  }
  del_sheet(workbook, leftover_sheet_names());
  workbook.save(output_folder / to_path("Свод по каждой колонке таблицы от " + std::string(current_time) + ".xlsx"));
}

}  // namespace tarvena
