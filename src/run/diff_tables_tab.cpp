#include "run/diff_tables_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/table_difference.h"

namespace tarvena::run {

void processing_find_diffrence(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"first_file", "second_file", "out_folder"},
                          tools::difference_messages::kMissingSelection, reporter, true)) {
    return;
  }
  tools::find_diffrence(to_path(*input.selection("first_file")), to_path(*input.selection("second_file")),
                        to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
