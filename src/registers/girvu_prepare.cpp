/*
 * Sets up the shared file check for this register and adds the summaries written after it.
 * fix_files_girvu fills a FileCheck with the column rules, file tests, texts and callbacks, and
 * run_file_check does the work. The summary callback depends on its order, because the same table
 * is widened between one workbook and the next.
 */
#include "registers/girvu_prepare.h"

#include <algorithm>

#include "base/paths.h"
#include "registers/check_run.h"
#include "registers/girvu_columns.h"
#include "steps/check_workbooks.h"
#include "table/folder_scan.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;

// Case matters: a name ending in ".XLSX" does not count.
bool ends_with_xlsx(const fs::path& file) { return to_utf8(file.filename()).ends_with(".xlsx"); }

// Short names of the columns for sheet names; the summary's own columns keep their names.
check_workbooks::SheetNamer girvu_sheet_names() { return check_workbooks::given_sheet_names(girvu_short_names()); }

void write_girvu_summaries(Table& summary, const fs::path& output, std::string_view stamp) {
  // Written before the composites are inserted, so this workbook does not contain them.
  write_general_summary(summary, output, stamp);
  insert_girvu_composites(summary);

  std::vector<std::string> tested = summary.column_names();
  // The file column is left out of the duplicate test. It must exist in the summary, because erase
  // needs a valid position.
  tested.erase(std::find(tested.begin(), tested.end(), std::string(kSummaryFileColumn)));
  check_workbooks::write_duplicates_workbook(summary, tested, girvu_sheet_names(), output, stamp);
  check_workbooks::write_counts_workbook(summary, girvu_sheet_names(), output, stamp);

  // Added after the duplicates and counts workbooks so that neither treats the constant 1 as data.
  summary.append_column(std::string(kGirvuCountingColumn), std::vector<Cell>(summary.row_count(), Cell::of_int(1)));
  check_workbooks::write_mixing_workbook(summary, output, stamp);
}

}  // namespace

void insert_girvu_composites(Table& summary) {
  const std::vector<std::string>& names = girvu_column_names();
  // Positions follow girvu_column_names: 0 to 2 are surname, name and patronymic, 5 and 6 passport
  // series and number. Inserting at 1 and then at 2 puts the composites right after the first
  // column.
  std::vector<Cell> full_names = joined_column(summary, {names[0], names[1], names[2]});
  std::vector<Cell> passports = joined_column(summary, {names[5], names[6]});
  summary.insert_column(1, std::string(kGirvuFullName), std::move(full_names));
  summary.insert_column(2, std::string(kGirvuPassport), std::move(passports));
}

void fix_files_girvu(const fs::path& source, const fs::path& output, Reporter& reporter) {
  FileCheck check;
  check.columns = girvu_check_columns();
  check.is_candidate = is_workbook_file_name;
  check.enough_files = [](const std::vector<fs::path>& candidates) {
    return std::any_of(candidates.begin(), candidates.end(), ends_with_xlsx);
  };
  check.no_files_text = std::string(kGirvuNoFiles);
  check.rename_header = rename_girvu_alias;
  check.error_sheet_names = girvu_sheet_names();
  check.write_summaries = write_girvu_summaries;
  run_file_check(check, source, output, reporter);
}

}  // namespace tarvena::registers
