/*
 * Starts the EGISSO reconciliation once the two folders are known to be set and to differ.
 */
#include "run/egisso_reconcile_tab.h"

#include "base/paths.h"
#include "registers/egisso_reconcile.h"
#include "run/conventions.h"
#include "run/egisso_prepare_tab.h"

namespace tarvena::run {

void processing_egisso_reconcile(const TabInput& input, Reporter& reporter) {
  try {
    ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder&) {
    reporter.error(kSameFolderText);
    return;
  }
  if (!require_selections(input, {"data_folder", "out_folder"}, kEgissoFilesMissingText, reporter)) return;
  // selection cannot give null here: chosen_path returns nothing for a null selection, and
  // require_selections would have ended the run.
  registers::final_checking_files_egisso(to_path(*input.selection("data_folder")),
                                         to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
