/*
 * Two folder selections pass through two guards, and once both have let them through they go to
 * fix_files_girvu inside run_operation, with the failure answers of kRegisterCheckFailures.
 */
#include "run/girvu_prepare_tab.h"

#include "base/paths.h"
#include "registers/girvu_prepare.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "run/egisso_prepare_tab.h"

namespace tarvena::run {

void processing_girvu_prepare(const TabInput& input, Reporter& reporter) {
  if (!require_different_folders(input, "data_folder", "out_folder", reporter)) return;
  if (!require_selections(input, {"data_folder", "out_folder"}, kEgissoFilesMissingText, reporter)) return;
  run_operation(kRegisterCheckFailures, reporter, [&] {
    // Dereferencing is sound only because require_selections above has already covered both keys.
    registers::fix_files_girvu(*input.chosen_path("data_folder"), *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
