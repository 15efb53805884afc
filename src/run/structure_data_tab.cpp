/*
 * Checks that both folders were chosen, then passes them with the sheet, title rows, main column
 * and column count texts to the structuring operation.
 */
#include "run/structure_data_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/structure_data.h"

namespace tarvena::run {

const TabFailures kStructureDataFailures{tools::kStructuringModule,
                                         {tools::kLockedTail, false, true},
                                         {tools::kPathProblemTail, false, true},
                                         {tools::kGeneralFailureText, true}};

void processing_structure_data(const TabInput& input, Reporter& reporter) {
  // The dereferences below need both folders present, because chosen_path() gives nothing for a
  // selection that was never made or is blank, so a failed check has to return before them.
  if (!require_selections(input, {"data_folder", "out_folder"}, kStructureDataMissingText, reporter, true)) return;
  run_operation(kStructureDataFailures, reporter, [&] {
    tools::processing_structuring_data(*input.chosen_path("data_folder"), *input.chosen_path("out_folder"),
                                       input.entry("sheet"), input.entry("title_rows"), input.entry("main_column"),
                                       input.entry("column_count"), reporter);
  });
}

}  // namespace tarvena::run
