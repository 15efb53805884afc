/*
 * Starts the comparison of two tables once both files and the output folder are chosen, with
 * failures of the run answered from the table below.
 */
#include "run/diff_tables_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/diff_tables.h"

namespace tarvena::run {

// The last reply is empty, so a failure that is neither a locked file nor a path problem is
// rethrown to the handler's caller.
const TabFailures kDiffTablesFailures{tools::kDiffTablesModule,
                                      {tools::difference_messages::kLocked, true},
                                      {tools::difference_messages::kPathNotFound, false},
                                      {}};

void processing_diff_tables(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"first_file", "second_file", "out_folder"},
                          tools::difference_messages::kMissingSelection, reporter, true)) {
    return;
  }
  run_operation(kDiffTablesFailures, reporter, [&] {
    tools::find_table_difference(*input.chosen_path("first_file"), *input.chosen_path("second_file"),
                                 *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
