#include "run/merge_groups_tab.h"

#include "base/paths.h"
#include "reports/merge_groups.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_merge_groups(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"template", "data_folder", "out_folder"}, kMergeMissingText, reporter)) return;
  merge_table(to_path(*input.selection("template")), to_path(*input.selection("data_folder")),
              to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
