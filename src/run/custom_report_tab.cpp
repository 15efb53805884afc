/*
 * Carries a run of the customisable report from the form's values to create_local_report. The
 * checks come one after another, date first, and the first to refuse shows its message and ends
 * the run, so the user gets one message at a time. Failures of the report itself are answered
 * through run_operation.
 */
#include "run/custom_report_tab.h"

#include "base/paths.h"
#include "reports/custom_report.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "run/standard_report_tab.h"

namespace tarvena::run {

const TabFailures kCustomReportFailures{kCustomRun.module,
                                        {report_messages::kCloseFiles, false},
                                        {kCustomRun.path_problem, false},
                                        {report_messages::kGeneralFailure, true}};

void processing_custom_report(const TabInput& input, Reporter& reporter) {
  const auto reference = read_report_date(input.entry("date"), reporter);
  if (!reference) return;
  // Both report tabs word a missing selection alike; an empty path counts as missing.
  if (!require_selections(input, {"template", "params", "data_folder", "out_folder"}, kStandardReportMissingText,
                          reporter)) {
    return;
  }
  if (!require_different_folders(input, "data_folder", "out_folder", reporter)) return;
  const int option = input.radio("option", 0);
  run_operation(kCustomReportFailures, reporter, [&] {
    // egisso_params was not among the required keys, so it is passed on as an optional and not
    // dereferenced like the four others.
    create_local_report(*input.chosen_path("template"), *input.chosen_path("data_folder"),
                        *input.chosen_path("out_folder"), *input.chosen_path("params"),
                        input.chosen_path("egisso_params"), option, *reference, reporter);
  });
}

}  // namespace tarvena::run
