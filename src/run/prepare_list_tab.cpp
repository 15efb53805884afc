/*
 * Checks the two selections, gathers the check boxes and the column entry into PrepareListOptions,
 * and runs prepare_list inside run_operation with this tab's failure answers.
 */
#include "run/prepare_list_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/prepare_list.h"

namespace tarvena::run {

const TabFailures kPrepareListFailures{tools::kPrepareListModule,
                                       {tools::kListLockedText, false},
                                       {tools::kListPathProblemText, false},
                                       {tools::kListFailureText, true}};

void processing_prepare_list(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kPrepareListMissingText, reporter, true)) return;
  tools::PrepareListOptions options;
  options.duplicates_per_column = input.check("duplicates_per_column");
  options.mixing = input.check("mixing");
  options.duplicates_by_columns = input.check("duplicates_by_columns");
  // The entry is copied even when duplicates_by_columns is not ticked, and its text is not checked
  // here.
  options.columns_entry = input.entry("columns");
  run_operation(kPrepareListFailures, reporter, [&] {
    // Both paths were required above, so the dereferences hold.
    tools::prepare_list(*input.chosen_path("data_file"), *input.chosen_path("out_folder"), options, reporter);
  });
}

}  // namespace tarvena::run
