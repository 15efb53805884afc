#include "run/egisso_prepare_tab.h"

#include "base/paths.h"
#include "registers/egisso_prepare.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_egisso_prepare(const TabInput& input, Reporter& reporter) {
  try {
    ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder&) {
    reporter.error(kSameFolderText);
    return;
  }
  if (!require_selections(input, {"data_folder", "out_folder", "register"}, kEgissoFilesMissingText, reporter)) return;
  registers::fix_files_egisso(to_path(*input.selection("data_folder")), to_path(*input.selection("out_folder")),
                              to_path(*input.selection("register")), reporter);
}

}  // namespace tarvena::run
