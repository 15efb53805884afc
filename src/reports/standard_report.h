// The standard report: the social passport of the students. A folder of group workbooks
// (one sheet per study group) is checked against a template workbook and turned into the
// general file, the error file and the report workbooks.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/reporter.h"
#include "reports/summaries.h"
#include "table/table.h"

namespace tarvena {

// The 32 columns every template and data sheet must have.
const std::vector<std::string>& required_report_columns();

// Which students the counts leave out (the tab's radio group).
enum class CountingOption { WithoutExpelled = 0, WithoutAcademicLeaveAndExpelled = 1, Everyone = 2 };

// What the collection of the group workbooks gives.
struct CollectedStudents {
  Table table;         // "Файл", "Группа", then the template's columns; text or empty cells
  ErrorTable errors;   // one row per skipped file or sheet
  int study_groups = 0;
};

// Reads the template's first sheet's header. Throws BadEtalonFile / NotColumn.
std::vector<std::string> read_template_columns(const std::filesystem::path& template_path,
                                               const std::vector<std::string>& required);

// Called for every sheet that passed the column checks, in processing order, with its rows
// as read after the counting option (possibly none).
using SheetCollected = std::function<void(const std::string& file, const std::string& sheet, const Table& rows)>;

// The sheet checks of the collection that a run may leave out, and its per-sheet hook.
struct CollectionSteps {
  bool check_required_columns = true;  // the sheet lacks required columns
  bool check_nameless_columns = true;  // the sheet has columns without a name
  SheetCollected on_sheet;
};

// Collects every good sheet of every workbook of the data folder (name order).
CollectedStudents collect_students(const std::vector<std::string>& template_columns,
                                   const std::vector<std::string>& required, const std::filesystem::path& data_folder,
                                   CountingOption option, Reporter& reporter, const CollectionSteps& steps = {});

// Date columns (name contains "дата" in any case) become «DD.MM.YYYY» or an error text.
std::string normalize_report_date(std::string_view cell);
void normalize_report_dates(Table& table);

// Appends "СНИЛС_дефис", "СНИЛС_без_дефиса", "Код_ОП" and "Наименование_ОП".
void add_snils_layouts(Table& table);
void add_programme_columns(Table& table);

// A step of the run over the general table, given the output folder and the run stamp.
using RunStep =
    std::function<void(const Table& table, const std::filesystem::path& output_folder, std::string_view stamp)>;

// The indicator report, the standard report's step between the counting columns and EGISSO.
void write_indicator_report(const Table& table, const std::filesystem::path& output_folder, std::string_view stamp);

// Where the two report runs (the standard and the customisable report) differ. Both run
// run_student_report; the defaults are the standard report's.
struct ReportRunOptions {
  std::vector<std::string> required_columns = required_report_columns();
  // Called with the template's columns before the collection; may refuse the run.
  std::function<void(const std::vector<std::string>& template_columns)> on_template;
  CollectionSteps collection;
  RunStep report_step = write_indicator_report;  // after the counting columns
  std::string error_file_prefix = "Ошибки в файлах от ";
  RunStep after_error_file;  // after the error file, before the list columns
  OverviewVariant overview = OverviewVariant::Standard;
};

// The report procedure both tabs share: template, collection, derived columns, and every
// file in its order. Throws the error kinds (BadEtalonFile, NotColumn, NotGoodSheet, …) for
// the caller to word; shows the closing warning and information itself.
void run_student_report(const ReportRunOptions& run, const std::filesystem::path& template_path,
                        const std::filesystem::path& data_folder,
                        const std::optional<std::filesystem::path>& egisso_params,
                        const std::filesystem::path& output_folder, int counting_option, DateTime reference_date,
                        Reporter& reporter);

// The whole run; every result is a file in `output_folder` or a message; a failure of its
// files goes on to the caller.
void create_social_report(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                          const std::optional<std::filesystem::path>& egisso_params,
                          const std::filesystem::path& output_folder, int counting_option, DateTime reference_date,
                          Reporter& reporter);

}  // namespace tarvena
