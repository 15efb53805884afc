/*
 * Requires a template and two folders, then lets merge_table do the work under run_operation with
 * this tab's failure answers.
 */
#include "run/merge_groups_tab.h"

#include "base/paths.h"
#include "reports/merge_groups.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "reports/report_messages.h"

namespace tarvena::run {

const TabFailures kMergeGroupsFailures{kMergeGroupsModule,
                                       {merge_messages::kCloseFiles, false},
                                       {merge_messages::kPathProblem, false},
                                       {report_messages::kGeneralFailure, true}};

void processing_merge_groups(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"template", "data_folder", "out_folder"}, kMergeMissingText, reporter)) return;
  run_operation(kMergeGroupsFailures, reporter, [&] {
    // The argument order is template, data folder, output folder. All three come from chosen_path,
    // so a swapped pair would compile unnoticed.
    merge_table(*input.chosen_path("template"), *input.chosen_path("data_folder"), *input.chosen_path("out_folder"),
                reporter);
  });
}

}  // namespace tarvena::run
