/*
 * Sets up the check of EGISSO upload files and turns the collected rows into summary workbooks.
 * fix_files_egisso reads the register, fills a FileCheck with the column rules and a summary
 * callback, and hands it to run_file_check. The callback adds the measure and category names to
 * the summary before anything else, because egisso_count_table copies those two columns. The
 * duplicates and counts workbooks are written from that count table, the general and mixing
 * workbooks from the summary itself.
 */
#include "registers/egisso_prepare.h"

#include "base/paths.h"
#include "registers/check_run.h"
#include "registers/egisso_columns.h"
#include "registers/lmsz_register.h"
#include "steps/check_workbooks.h"
#include "table/folder_scan.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;

// The six composite columns of the count table; the duplicates workbook tests these.
const std::vector<std::string>& duplicate_columns() {
  // These names must match the ones egisso_count_table appends letter for letter, since they
  // select columns from its result.
  static const std::vector<std::string> columns = {"ФИО получателя", "ФИО причины",        "СНИЛС получателя",
                                                   "СНИЛС причины",  "Документ получателя", "Документ причины"};
  return columns;
}

void write_egisso_summaries(const LmszRegister& lmsz, Table& summary, const fs::path& output, std::string_view stamp) {
  insert_lmsz_names(summary, lmsz);
  write_general_summary(summary, output, stamp);

  {
    // The count table copies much of the summary; the inner scope frees it before the mixing
    // workbook is written.
    const Table counts = egisso_count_table(summary);
    check_workbooks::write_duplicates_workbook(counts.select(duplicate_columns()), duplicate_columns(),
                                               check_workbooks::column_sheet_names(), output, stamp);
    check_workbooks::write_counts_workbook(counts, check_workbooks::column_sheet_names(), output, stamp);
  }
  check_workbooks::write_mixing_workbook(summary, output, stamp);
}

}  // namespace

void insert_lmsz_names(Table& summary, const LmszRegister& lmsz) {
  // These references point into the table that is about to change, so both name columns are built
  // in full before the first insertion.
  const std::vector<Cell>& measures = summary.cells("LMSZID");
  const std::vector<Cell>& categories = summary.cells("categoryID");
  std::vector<Cell> measure_names;
  std::vector<Cell> category_names;
  measure_names.reserve(summary.row_count());
  category_names.reserve(summary.row_count());
  for (std::size_t r = 0; r < summary.row_count(); ++r) {
    measure_names.push_back(create_name_lmsz(measures[r], lmsz));
    category_names.push_back(create_name_cat_lmsz(measures[r], categories[r], lmsz));
  }
  // Positions count from zero, and the order matters: the measure name goes to 1, then the
  // category name right behind it.
  summary.insert_column(1, std::string(kMeasureNameColumn), std::move(measure_names));
  summary.insert_column(2, std::string(kCategoryNameColumn), std::move(category_names));
}

// Needs the file column and both name columns in the summary. The groups below add 6 + 2 + 3 + 2 +
// 18 = 31 columns.
Table egisso_count_table(const Table& summary) {
  Table counts;
  counts.append_column("ФИО получателя",
                       joined_column(summary, {"FamilyName_recip", "Name_recip", "Patronymic_recip"}));
  counts.append_column("ФИО причины", joined_column(summary, {"FamilyName_reason", "Name_reason", "Patronymic_reason"}));
  counts.append_column("СНИЛС получателя", summary.cells("SNILS_recip"));
  counts.append_column("СНИЛС причины", summary.cells("SNILS_reason"));
  counts.append_column("Документ получателя", joined_column(summary, {"doc_Series_recip", "doc_Number_recip"}));
  counts.append_column("Документ причины", joined_column(summary, {"doc_Series_reason", "doc_Number_reason"}));
  counts.append_column("Тип документа по", summary.cells("doctype_recip"));
  counts.append_column("Тип документа пр", summary.cells("doctype_reason"));
  for (const std::string_view copied : {kSummaryFileColumn, kMeasureNameColumn, kCategoryNameColumn}) {
    counts.append_column(std::string(copied), summary.cells(copied));
  }
  counts.append_column("Пол получателя", summary.cells("Gender_recip"));
  counts.append_column("Пол причины", summary.cells("Gender_reason"));
  for (const std::string_view copied :
       {"RecType", "LMSZID", "categoryID", "ONMSZCode", "LMSZProviderCode", "providerCode", "decision_date",
        "dateStart", "dateFinish", "criteria", "criteriaCode", "FormCode", "amount", "measuryCode", "monetization",
        "content", "comment", "equivalentAmount"}) {
    counts.append_column(std::string(copied), summary.cells(copied));
  }
  return counts;
}

void fix_files_egisso(const fs::path& source, const fs::path& output, const fs::path& register_file,
                      Reporter& reporter) {
  try {
    // Read first, so a bad register ends the run before the file check starts. It is declared
    // ahead of `check`, whose rules and callback refer to it, and therefore outlives them.
    const LmszRegister lmsz = read_lmsz_register(register_file);
    FileCheck check;
    check.columns = egisso_check_columns(lmsz);
    check.is_candidate = is_workbook_file_name;
    check.no_files_text = std::string(kEgissoNoFiles);
    check.write_summaries = [&lmsz](Table& summary, const fs::path& folder, std::string_view stamp) {
      write_egisso_summaries(lmsz, summary, folder, stamp);
    };
    run_file_check(check, source, output, reporter);
  } catch (const BadLmszRegister& e) {
    // Only a bad register is reported here; other exceptions go on to the caller.
    reporter.error(e.what());
  }
}

}  // namespace tarvena::registers
