// The customisable report's run: the standard report's procedure with this report's
// required columns, its parameters, its per-sheet counts, the lists workbook in place of the
// indicator report, its own error file name, the custom summary and its overview wording.
#include "reports/custom_report.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "reports/report_messages.h"
#include "reports/standard_report.h"
#include "table/writers.h"

namespace tarvena {

namespace {

namespace messages {
// The names of the absent columns follow this text, joined by ";" in read_parameters and carried
// here by NotCustomColumn.
constexpr std::string_view kMissingParamColumns =
    "В эталонном файле отсутствуют колонки указанные в файле с параметрами отчета,\n не найдены колонки: ";

std::string bad_params_file(std::string_view file) {
  return "Файл с параметрами отчета " + std::string(file) +
         " поврежден, скачайте заново или пересохраните его с помощью Excel";
}
std::string no_params(std::string_view file) {
  return "В файле с параметрами отчета " + std::string(file) +
         " нет ни одной строки с параметрами.\nНачиная со второй строки первого листа укажите в колонке A название "
         "колонки, а в колонке B значение для подсчета";
}
// The count arrives as text because TooManyParams carries it in its message. The limit is taken
// from kMaxParamRows, so the wording follows that constant when it changes.
std::string too_many_params(std::string_view count) {
  return "В файле с параметрами отчета " + std::string(count) + " строк с параметрами, программа может обработать не "
         "более " + std::to_string(kMaxParamRows) + ".\nУменьшите количество строк с параметрами";
}
}  // namespace messages

// The state the customisable report keeps across the shared steps of its run.
struct CustomRun {
  // The path is the one field set at construction. The parameters and the count table stay empty
  // until read_parameters runs, and the later steps depend on both.
  std::filesystem::path params_path;
  ReportParameters params;
  Table sheet_counts;

  // Has to run before sheets are collected: it creates the count table that on_sheet appends to. A
  // failure here leaves the run through an exception that create_local_report turns into a
  // message.
  void read_parameters(const std::vector<std::string>& template_columns) {
    params = prepare_file_params(params_path);
    // Checked before any counting, because the counts and the lists look cells up by these column
    // names.
    if (auto missing = missing_param_columns(params, template_columns); !missing.empty()) {
      throw NotCustomColumn(fmt::format("{}", fmt::join(missing, ";")));
    }
    sheet_counts = empty_sheet_counts(params.count_columns);
  }

  // Works from the raw parameter rows, not from count_columns. A pair written twice in the
  // parameters therefore gets two list sheets but a single count column.
  void write_lists(const Table& table, const std::filesystem::path& output_folder, std::string_view stamp) const {
    create_for_custom_report(table, params.rows)
        .save(output_folder / to_path("Списки для свода по выбранным колонкам от " + std::string(stamp) + ".xlsx"));
  }

  // Needs the count table complete, so it belongs after the collection of sheets. The general
  // table feeds the slices, while the overall and per-file figures come from sheet_counts.
  void write_summary(const Table& table, const std::filesystem::path& output_folder, std::string_view stamp) const {
    xlsx::Workbook workbook =
        write_df_to_excel(custom_summary_sheets(table, sheet_counts, params.count_columns), false);
    del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
    workbook.save(output_folder / to_path("Свод по выбранным колонкам Статусов от " + std::string(stamp) + ".xlsx"));
  }

  // The callbacks capture this object by pointer, so it must stay alive and in place for as long
  // as the returned options are in use.
  ReportRunOptions options() {
    ReportRunOptions run;
    run.required_columns = required_custom_columns();
    run.on_template = [this](const std::vector<std::string>& columns) { read_parameters(columns); };
    run.collection.check_required_columns = false;
    run.collection.check_nameless_columns = false;
    // Called with one collected sheet at a time; each call adds one row to sheet_counts, which
    // write_summary later totals.
    run.collection.on_sheet = [this](const std::string& file, const std::string& sheet, const Table& rows) {
      add_sheet_counts(sheet_counts, params.count_columns, file, sheet, rows);
    };
    run.report_step = [this](const Table& table, const std::filesystem::path& out, std::string_view stamp) {
      write_lists(table, out, stamp);
    };
    run.error_file_prefix = "Ошибки в файле от ";
    // The summary is attached to the step after the error file, whereas the lists take the place
    // of the report step. Both receive the same kind of table, folder and stamp.
    run.after_error_file = [this](const Table& table, const std::filesystem::path& out, std::string_view stamp) {
      write_summary(table, out, stamp);
    };
    run.overview = OverviewVariant::Custom;
    return run;
  }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<std::string>& required_custom_columns() {
  static const std::vector<std::string> kColumns = {
      "Статус_ОП",       "Статус_Учёба",   "ФИО",           "Дата_рождения",        "СНИЛС",
      "ИНН",             "Пол",            "Адрес_регистрации", "Фактический_адрес", "Серия_паспорта",
      "Номер_паспорта",  "Дата_выдачи_паспорта", "Код_подразделения", "Кем_выдан"};
  return kColumns;
}

void create_local_report(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                         const std::filesystem::path& output_folder, const std::filesystem::path& params_path,
                         const std::optional<std::filesystem::path>& egisso_params, int counting_option,
                         DateTime reference_date, Reporter& reporter) {
  set_rus_locale();
  try {
    // A named local, not a temporary: the callbacks made by options() point to it until
    // run_student_report returns.
    CustomRun custom{params_path, {}, {}};
    run_student_report(custom.options(), template_path, data_folder, egisso_params, output_folder,
                       counting_option, reference_date, reporter);
  } catch (const NotCustomColumn& e) {
    // The handlers for parameter faults stand before the general one, since the first matching
    // handler wins and the general one would take them all.
    reporter.error(std::string(messages::kMissingParamColumns) + e.what());
  } catch (const BadParamsFile& e) {
    reporter.error(messages::bad_params_file(e.what()));
  } catch (const NoParams& e) {
    reporter.error(messages::no_params(e.what()));
  } catch (const TooManyParams& e) {
    reporter.error(messages::too_many_params(e.what()));
  } catch (...) {
    // Called while the exception is still being handled, so it remains the current one. The call
    // passes just the reporter and this report's wording.
    report_messages::report_run_failure(reporter, kCustomRun);
  }
}

}  // namespace tarvena
