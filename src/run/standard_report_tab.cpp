/*
 * Validates the inputs in stages, each returning on failure, and then runs create_social_report
 * inside run_operation. The order of the stages decides which single problem the user hears about
 * first.
 */
#include "run/standard_report_tab.h"

#include "base/paths.h"
#include "reports/standard_report.h"
#include "reports/report_messages.h"
#include "run/conventions.h"
#include "run/failures.h"

namespace tarvena::run {

const TabFailures kStandardReportFailures{report_messages::kStandardRun.module,
                                          {report_messages::kCloseFiles, false},
                                          {report_messages::kStandardRun.path_problem, false},
                                          {report_messages::kGeneralFailure, true}};

void processing_standard_report(const TabInput& input, Reporter& reporter) {
  const auto reference = read_report_date(input.entry("date"), reporter);
  if (!reference) return;
  if (!require_selections(input, {"data_folder", "out_folder"}, kStandardReportMissingText, reporter)) return;
  if (!require_different_folders(input, "data_folder", "out_folder", reporter)) return;
  const int option = input.radio("option", 0);
  // The template is required only after the folder checks: with the same folder chosen twice and
  // no template, the folder check answers and this line is not reached.
  if (!require_selections(input, {"template"}, kStandardReportMissingText, reporter)) return;
  run_operation(kStandardReportFailures, reporter, [&] {
    // egisso_params is passed without a dereference because no check above requires it, so it may
    // be not set; the other three paths were checked.
    create_social_report(*input.chosen_path("template"), *input.chosen_path("data_folder"),
                         input.chosen_path("egisso_params"), *input.chosen_path("out_folder"), option, *reference,
                         reporter);
  });
}

}  // namespace tarvena::run
