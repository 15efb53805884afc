/*
 * Runs one register check over a folder: candidates are read one by one, reduced to the checker's
 * columns, processed, saved as result workbooks and appended to a joined summary. A file that
 * cannot be read or reduced becomes a row of the critical errors, and the loop goes on with the
 * next one. The critical errors are saved after the loop, and the checker's summary writer is
 * called only if at least one file got through. The other public functions help such a writer to
 * save the joined table and to build columns from it.
 */
#include "registers/check_run.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/dates/date_reading.h"
#include "steps/check_workbooks.h"
#include "table/folder_scan.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kErrorsPrefix = "Базовые ошибки ";
constexpr std::string_view kProcessedPrefix = "Обработанный ";
constexpr std::string_view kNoErrorsInSubfolder = "Ошибок НЕТ ";
constexpr std::string_view kNoErrorsInOutput = "Ошибок нет ";
constexpr std::string_view kXlsx = ".xlsx";
constexpr std::string_view kDataSheet = "Данные";
const std::vector<std::string> kDefaultSheets = {"Sheet", "Sheet1", "Для подсчета"};

// Reduces a file's table to the columns, in their order; nothing when a column is missing
// or no data row remains (the reason goes to `critical`).
bool reduce_to_columns(Table& file, const std::vector<std::string>& columns, std::string_view name,
                       CriticalErrors& critical) {
  // Missing columns are gathered before returning, so that one row names them all, as "A;B".
  std::vector<std::string> missing;
  for (const auto& column : columns) {
    if (!file.has_column(column)) missing.push_back(column);
  }
  if (!missing.empty()) {
    critical.add(name, kColumnsMissing, fmt::format("{}", fmt::join(missing, ";")));
    return false;
  }
  file = file.select(columns);
  if (file.empty()) {
    critical.add(name, kFileEmpty);
    return false;
  }
  return true;
}

// Where a file's results go: its own subfolder when the longer of its result paths stays
// under the limit, the output folder itself otherwise.
struct ResultPlace {
  fs::path folder;
  // Also decides which of the two no-errors prefixes the file gets.
  bool own_subfolder = false;
};

ResultPlace result_place(const fs::path& output, const std::string& name) {
  const fs::path subfolder = output / to_path(name);
  // The errors prefix is the longest of the result prefixes (15 characters), so if this path fits,
  // the others do too. The name counts twice, as folder and in the file name: with an output path
  // of 40 characters, a name of 98 gives 40+1+98+1+15+98+5 = 258 and gets a subfolder, while a
  // name of 100 gives 262 and does not.
  const std::string longest = to_utf8(subfolder / to_path(std::string(kErrorsPrefix) + name + std::string(kXlsx)));
  if (text::length(longest) < kMaxResultPath) return {subfolder, true};
  return {output, false};
}

void save(xlsx::Workbook workbook, const fs::path& file) {
  del_sheet(workbook, kDefaultSheets);
  workbook.save(file);
}

// The error workbook (or the empty no-errors one) and the processed copy of one file.
void write_file_results(const FileCheck& check, const Table& table, const fs::path& output, const std::string& name) {
  const ResultPlace place = result_place(output, name);
  if (place.own_subfolder) fs::create_directories(place.folder);
  const fs::path errors = place.folder / to_path(std::string(kErrorsPrefix) + name + std::string(kXlsx));
  // A false result leads to an empty workbook whose file name alone tells that there are no
  // errors. The processed copy below is written in both cases.
  if (!check_workbooks::write_error_workbook(table, check.error_sheet_names, errors)) {
    const std::string_view prefix = place.own_subfolder ? kNoErrorsInSubfolder : kNoErrorsInOutput;
    xlsx::Workbook().save(place.folder / to_path(std::string(prefix) + name + std::string(kXlsx)));
  }
  SheetMap processed;
  processed.set(std::string(kDataSheet), table);
  save(check_workbooks::write_df_error_egisso_to_excel(processed),
       place.folder / to_path(std::string(kProcessedPrefix) + name + std::string(kXlsx)));
}

// Relies on the summary's layout: the file name in column 0, then the table's columns in the same
// order, so column c lands in c + 1. Row labels are carried over and therefore may repeat between
// files.
void append_to_summary(Table& summary, const Table& table, const std::string& name) {
  std::vector<Cell> row(table.column_count() + 1);
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    row[0] = Cell(name);
    for (std::size_t c = 0; c < table.column_count(); ++c) row[c + 1] = table.at(r, c);
    summary.append_row(row, table.label(r));
  }
}

// A number is not blank, even zero.
bool is_blank(const Cell& cell) { return cell.is_empty() || (cell.is_text() && cell.as_text().empty()); }

// The parts joined by spaces; empty when any part is empty.
Cell joined_cell(const Table& summary, std::size_t row, const std::vector<std::size_t>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Cell& part = summary.at(row, parts[i]);
    // One blank part empties the whole result, so that incomplete keys are not joined: "A", "",
    // "B" gives an empty cell, not "A  B".
    if (is_blank(part)) return Cell();
    if (i > 0) out += ' ';
    out += part.to_text();
  }
  return Cell(std::move(out));
}

// The longest name a file may take so that "Базовые ошибки {name}.xlsx" fits a file name.
std::size_t name_budget() { return 255 - std::string(kErrorsPrefix).size() - kXlsx.size(); }

}  // namespace

CriticalErrors::CriticalErrors() : table_({std::string(kSummaryFileColumn), std::string(kCriticalDescription)}) {}

void CriticalErrors::add(std::string_view file, std::string_view description) {
  table_.append_row({Cell(file), Cell(description)});
}

void CriticalErrors::add(std::string_view file, std::string_view description, std::string_view value) {
  if (!table_.has_column(kCriticalValue)) {
    // Rows added earlier get empty cells, so the new column is as long as the others.
    table_.append_column(std::string(kCriticalValue), std::vector<Cell>(table_.row_count()));
  }
  table_.append_row({Cell(file), Cell(description), Cell(value)});
}

// `is_candidate` and `write_summaries` have to be set, since they are called without a test;
// `enough_files` and `rename_header` may be empty. Without `enough_files`, one candidate is
// enough.
void run_file_check(const FileCheck& check, const fs::path& source, const fs::path& output, Reporter& reporter) {
  std::vector<fs::path> candidates;
  std::vector<std::string> old_format;  // named among the critical errors, never passed over in silence
  for (const fs::path& file : list_files_recursive(source)) {
    const std::string file_name = to_utf8(file.filename());
    if (check.is_candidate(file_name)) {
      candidates.push_back(file);
    } else if (is_old_table_file_name(file_name)) {
      old_format.push_back(file_name);
    }
  }
  const bool enough = check.enough_files ? check.enough_files(candidates) : !candidates.empty();
  if (!enough) {
    reporter.error(check.no_files_text);
    return;
  }
  // Taken once, so that the critical errors and the summaries of one run carry the same stamp.
  const std::string stamp = current_time();
  const std::vector<std::string> columns = check_column_names(check.columns);
  std::vector<std::string> summary_columns = {std::string(kSummaryFileColumn)};
  summary_columns.insert(summary_columns.end(), columns.begin(), columns.end());
  Table summary(summary_columns);
  CriticalErrors critical;
  for (const std::string& file_name : old_format) critical.add(file_name, kNotXlsx);
  // Lives through the whole loop, because files from different subfolders may share a name while
  // their results go to one output folder.
  UniqueFileNames result_names;
  std::size_t processed = 0;

  for (const fs::path& file : candidates) {
    const std::string name = workbook_display_name(to_utf8(file.filename()));
    reporter.progress("Обработка файла " + name);
    Table table;
    try {
      // Only reading is guarded: a failure in the later steps, such as saving a result, leaves the
      // loop and ends the run.
      table = read_sheet(file);
    } catch (const std::exception&) {
      critical.add(name, kFileDamaged);
      continue;
    }
    // Must come before the reduction, which looks for the column table's own names.
    if (check.rename_header) check.rename_header(table);
    if (!reduce_to_columns(table, columns, name, critical)) continue;
    apply_check_columns(table, check.columns, rules::today());
    // The name made fit for a file is used for the results only; messages and summary rows keep
    // the display name.
    write_file_results(check, table, output, result_names.claim(safe_file_name(name), "", name_budget()));
    append_to_summary(summary, table, name);
    ++processed;
  }

  SheetMap critical_sheet;
  critical_sheet.set(std::string(kCriticalSheet), critical.table());
  // When no file was processed, nothing has created the output folder yet. The workbook is saved
  // before the test below because the warning sends the user to it.
  fs::create_directories(output);
  save(check_workbooks::write_df_to_excel_checking_egisso(critical_sheet),
       output / to_path("Критические ошибки " + stamp + std::string(kXlsx)));
  if (processed == 0) {
    // Every file was damaged or lacked the columns: no empty summaries, and no success.
    reporter.warning(kNoFileProcessed);
    return;
  }
  check.write_summaries(summary, output, stamp);
  reporter.info(kRunDone);
}

void write_general_summary(Table& summary, const fs::path& output, std::string_view stamp) {
  SheetMap general;
  general.set("Общий свод", std::move(summary));
  xlsx::Workbook workbook = check_workbooks::write_df_error_egisso_to_excel(general);
  // Between the move into `general` and this line the caller's table must not be read. It is given
  // back before saving, so a failed save does not cost the caller the summary. The name looked up
  // must be the one set above.
  summary = std::move(*general.find("Общий свод"));
  del_sheet(workbook, kDefaultSheets);
  workbook.save(output / to_path("Общий свод " + std::string(stamp) + ".xlsx"));
}

// Column positions are looked up once, before the rows. The order of `names` is the order of the
// joined text, and the result has one cell per summary row, blank ones included, so it lines up
// with the summary's columns.
std::vector<Cell> joined_column(const Table& summary, const std::vector<std::string_view>& names) {
  std::vector<std::size_t> parts;
  for (const auto name : names) parts.push_back(summary.column_index(name));
  std::vector<Cell> cells;
  cells.reserve(summary.row_count());
  for (std::size_t r = 0; r < summary.row_count(); ++r) cells.push_back(joined_cell(summary, r, parts));
  return cells;
}

}  // namespace tarvena::registers
