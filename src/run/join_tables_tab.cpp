/*
 * Turns the tab's inputs into one merging_two_tables call: the four selections are required first,
 * then the work runs inside run_operation with this tab's failure answers.
 */
#include "run/join_tables_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/join_tables.h"

namespace tarvena::run {

const TabFailures kJoinTablesFailures{tools::kJoinTablesModule,
                                      {tools::join_messages::kHeldOpen, true},
                                      {tools::join_messages::kPathNotFound, false},
                                      {tools::join_messages::kGeneral, true}};

void processing_join_tables(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"params", "first_file", "second_file", "out_folder"},
                          tools::join_messages::kMissingSelection, reporter, true)) {
    return;
  }
  run_operation(kJoinTablesFailures, reporter, [&] {
    // The four dereferenced keys are exactly those checked above. The sheet names are passed on as
    // entered, and since both come from entry(), swapping them would still compile.
    tools::merging_two_tables(*input.chosen_path("params"), input.entry("first_sheet"), input.entry("second_sheet"),
                              *input.chosen_path("first_file"), *input.chosen_path("second_file"),
                              *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
