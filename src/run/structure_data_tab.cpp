#include "run/structure_data_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/structure_data.h"

namespace tarvena::run {

void processing_structure_data(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_folder", "out_folder"}, kStructuringMissingText, reporter, true)) return;
  tools::processing_structuring_data(to_path(*input.selection("data_folder")), to_path(*input.selection("out_folder")),
                                     input.entry("sheet"), input.entry("title_rows"), input.entry("main_column"),
                                     input.entry("column_count"), reporter);
}

}  // namespace tarvena::run
