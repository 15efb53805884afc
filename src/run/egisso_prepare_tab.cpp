/*
 * Starts the EGISSO file check after testing the folders and the register, with failures answered
 * from the replies the register tabs share.
 */
#include "run/egisso_prepare_tab.h"

#include "base/paths.h"
#include "registers/egisso_prepare.h"
#include "run/conventions.h"
#include "run/failures.h"

namespace tarvena::run {

void processing_egisso_prepare(const TabInput& input, Reporter& reporter) {
  // Two unset folders pass this check; the next one reports them.
  if (!require_different_folders(input, "data_folder", "out_folder", reporter)) return;
  if (!require_selections(input, {"data_folder", "out_folder", "register"}, kEgissoFilesMissingText, reporter)) return;
  run_operation(kRegisterCheckFailures, reporter, [&] {
    registers::fix_files_egisso(*input.chosen_path("data_folder"), *input.chosen_path("out_folder"),
                                *input.chosen_path("register"), reporter);
  });
}

}  // namespace tarvena::run
