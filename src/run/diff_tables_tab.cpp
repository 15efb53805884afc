#include "run/diff_tables_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/diff_tables.h"

namespace tarvena::run {

void processing_diff_tables(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"first_file", "second_file", "out_folder"},
                          tools::difference_messages::kMissingSelection, reporter, true)) {
    return;
  }
  tools::find_table_difference(to_path(*input.selection("first_file")), to_path(*input.selection("second_file")),
                        to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
