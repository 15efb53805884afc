#include "run/join_tables_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/join_tables.h"

namespace tarvena::run {

void processing_join_tables(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"params", "first_file", "second_file", "out_folder"},
                          tools::join_messages::kMissingSelection, reporter, true)) {
    return;
  }
  tools::merging_two_tables(to_path(*input.selection("params")), input.entry("first_sheet"),
                            input.entry("second_sheet"), to_path(*input.selection("first_file")),
                            to_path(*input.selection("second_file")), to_path(*input.selection("out_folder")),
                            reporter);
}

}  // namespace tarvena::run
