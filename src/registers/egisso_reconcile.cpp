#include "registers/egisso_reconcile.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "registers/check_run.h"
#include "registers/egisso_prepare.h"
#include "registers/reconciliation_sheet.h"
#include "steps/check_workbooks.h"
#include "steps/check_workbooks_cells.h"
#include "table/folder_scan.h"
#include "table/sheet_names.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kXlsx = ".xlsx";
// Widths of the duplicate and manual-check sheets: A, K, M, N, P, Q, R.
constexpr std::pair<std::uint32_t, double> kBlockWidths[] = {{0, 10},  {10, 20}, {12, 10}, {13, 10},
                                                             {15, 37}, {16, 37}, {17, 15}};

// The problems of the whole run: files and sheets not processed, period and SNILS errors.
struct RunErrors {
  CriticalErrors critical;
  Table periods{{std::string(kSummaryFileColumn), std::string(kSheetColumn), std::string(kErrorRowNumber),
                 std::string(kPeriodTo)}};
  Table snils{{std::string(kSummaryFileColumn), std::string(kSheetColumn), std::string(kErrorRowNumber),
               std::string(kSnilsColumn)}};
};

void add_error_rows(Table& errors, const ReconciledSheet& sheet, std::string_view column, const std::vector<std::size_t>& rows,
                    const std::string& file, const std::string& sheet_name) {
  for (const std::size_t r : rows) {
    errors.append_row({Cell(file), Cell(sheet_name), sheet.processed.at(r, kSourceRowColumn), sheet.processed.at(r, column)});
  }
}

// The five workbooks of one source workbook, built sheet by sheet.
class FileResults {
 public:
  FileResults() {
    for (auto* workbook : {&duplicates_, &manual_, &snils_}) workbook->remove_sheet(xlsx::kDefaultSheetName);
  }

  bool empty() const { return by_period_.empty(); }

  // A source workbook may hold sheets whose names differ only in letter case, which no
  // result may: every result names the sheet alike, made unique without regard to case.
  void add(const std::string& source_sheet, const ReconciledSheet& sheet) {
    const std::string sheet_name = valid_sheet_name(source_sheet, used_names_);
    used_names_.push_back(sheet_name);
    write_block_sheet(duplicates_.add_sheet(sheet_name, xlsx::SheetMode::Streaming), sheet.duplicates);
    write_block_sheet(manual_.add_sheet(sheet_name, xlsx::SheetMode::Streaming), sheet.manual);
    fill_sheet(snils_.add_sheet(sheet_name, xlsx::SheetMode::Streaming), sheet.processed, false);
    by_period_.set(sheet_name, sheet.by_period);
    by_snils_.set(sheet_name, sheet.by_snils);
  }

  void save(const fs::path& output, const std::string& name, std::string_view stamp) {
    const std::string tail = std::string(" ").append(stamp).append(kXlsx);
    duplicates_.save(output / to_path("Дубли " + name + tail));
    manual_.save(output / to_path("Ручная проверка " + name + tail));
    snils_.save(output / to_path("СНИЛС " + name + tail));
    const std::string summary_tail = std::string("_").append(stamp).append(kXlsx);
    export_plain(by_period_, output / to_path("Свод Период С " + name + summary_tail));
    export_plain(by_snils_, output / to_path("Свод СНИЛС " + name + summary_tail));
  }

 private:
  // The header and the rows (an empty row left blank), with the sheet's fixed widths.
  static void write_block_sheet(xlsx::Worksheet& sheet, const Table& block) {
    for (const auto& [column, width] : kBlockWidths) sheet.set_column_width(column, width);
    for (std::size_t c = 0; c < block.column_count(); ++c) {
      sheet.write_text(0, static_cast<std::uint32_t>(c), block.column_name(c));
    }
    for (std::size_t r = 0; r < block.row_count(); ++r) {
      for (std::size_t c = 0; c < block.column_count(); ++c) {
        check_workbooks::write_value(sheet, static_cast<std::uint32_t>(r + 1), static_cast<std::uint32_t>(c),
                                     block.at(r, c));
      }
    }
  }

  xlsx::Workbook duplicates_;
  xlsx::Workbook manual_;
  xlsx::Workbook snils_;
  SheetMap by_period_;
  SheetMap by_snils_;
  std::vector<std::string> used_names_;
};

// One sheet: the column test, the emptiness test, then the reconciliation. Nothing when the
// sheet is not processed (the reason goes to the critical errors).
std::optional<ReconciledSheet> reconcile_one_sheet(const WorkbookFile& workbook, const std::string& sheet_name,
                                                   const std::string& name, RunErrors& errors) {
  ReadOptions options;
  options.sheet = sheet_name;
  options.mode = ReadMode::Typed;
  Table sheet;
  try {
    sheet = workbook.read(options);
  } catch (const std::exception&) {
    errors.critical.add(name + " Лист " + sheet_name, kFileDamaged);
    return std::nullopt;
  }
  std::vector<std::string> missing;
  for (const auto& column : reconciliation_columns()) {
    if (!sheet.has_column(column)) missing.push_back(column);
  }
  if (!missing.empty()) {
    errors.critical.add(name, "В файле на листе " + sheet_name + " " + std::string(kSheetColumnsMissing),
                        fmt::format("{}", fmt::join(missing, ";")));
    return std::nullopt;
  }
  sheet = sheet.select(reconciliation_columns());
  if (sheet.empty()) {
    errors.critical.add(name + " Лист " + sheet_name, kSheetEmpty);
    return std::nullopt;
  }
  ReconciledSheet result = reconcile_sheet(std::move(sheet));
  add_error_rows(errors.periods, result, kPeriodTo, result.period_errors, name, sheet_name);
  add_error_rows(errors.snils, result, kSnilsColumn, result.snils_errors, name, sheet_name);
  for (const BadAmount& bad : result.bad_amounts) {
    errors.critical.add(name + " Лист " + sheet_name, "В строке " + std::to_string(bad.source_row) + " " +
                                                          std::string(kAmountNotNumber), bad.value);
  }
  return result;
}

// False when the file gave no result.
bool reconcile_file(const fs::path& file, const std::string& name, const fs::path& output, std::string_view stamp,
                    UniqueFileNames& names, RunErrors& errors) {
  std::optional<WorkbookFile> workbook;
  try {
    workbook.emplace(file);
  } catch (const std::exception&) {
    errors.critical.add(name, kFileDamaged);
    return false;
  }
  FileResults results;
  for (const std::string& sheet_name : workbook->sheet_names()) {
    const auto sheet = reconcile_one_sheet(*workbook, sheet_name, name, errors);
    if (sheet) results.add(sheet_name, *sheet);
  }
  if (results.empty()) {
    errors.critical.add(name, kNoSheetProcessed);
    return false;
  }
  // The longest file name is "Ручная проверка {name} {stamp}.xlsx".
  const std::size_t budget = 255 - std::string("Ручная проверка ").size() - 1 - stamp.size() - kXlsx.size();
  results.save(output, names.claim(safe_file_name(name), "", budget), stamp);
  return true;
}

// One file's failure becomes its row of the critical errors and the run goes on with the
// next file; a locked result or an output path the system refuses ends the run with its
// own message, since every later file would meet it too. False when the file gave no result.
bool reconcile_file_guarded(const fs::path& file, const fs::path& output, std::string_view stamp,
                            UniqueFileNames& names, RunErrors& errors, Reporter& reporter) {
  const std::string name = workbook_display_name(to_utf8(file.filename()));
  reporter.progress("Обработка файла " + name);
  try {
    return reconcile_file(file, name, output, stamp, names, errors);
  } catch (const SaveLocked&) {
    throw;
  } catch (const std::exception& failure) {
    if (is_path_problem(failure)) throw;
    log::failure("egisso_reconcile", failure);
    errors.critical.add(name, kFileDamaged);
    return false;
  }
}

void write_run_errors(const RunErrors& errors, const fs::path& output, std::string_view stamp) {
  SheetMap sheets;
  sheets.set(std::string(kStructureSheet), errors.critical.table());
  sheets.set(std::string(kPeriodSheet), errors.periods);
  sheets.set(std::string(kSnilsSheet), errors.snils);
  xlsx::Workbook workbook = check_workbooks::write_df_to_excel_checking_egisso(sheets);
  del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
  workbook.save(output / to_path("Критические ошибки " + std::string(stamp) + std::string(kXlsx)));
}

}  // namespace

void final_checking_files_egisso(const fs::path& source, const fs::path& output, Reporter& reporter) {
  std::vector<fs::path> candidates;
  std::vector<std::string> old_format;
  for (const fs::path& file : list_files_recursive(source)) {
    const std::string file_name = to_utf8(file.filename());
    if (is_workbook_file_name(file_name)) {
      candidates.push_back(file);
    } else if (is_old_table_file_name(file_name)) {
      old_format.push_back(file_name);
    }
  }
  if (candidates.empty()) {
    reporter.error(kEgissoNoFiles);
    return;
  }
  const std::string stamp = current_time();
  fs::create_directories(output);
  RunErrors errors;
  UniqueFileNames names;
  for (const std::string& file_name : old_format) errors.critical.add(file_name, kNotXlsx);
  std::size_t reconciled = 0;
  for (const fs::path& file : candidates) reconciled += reconcile_file_guarded(file, output, stamp, names, errors, reporter);
  write_run_errors(errors, output, stamp);
  if (reconciled == 0) {
    reporter.warning(kNoReconciliationSheet);
    return;
  }
  reporter.info(kRunDone);
}

}  // namespace tarvena::registers
