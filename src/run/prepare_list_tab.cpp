#include "run/prepare_list_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/prepare_list.h"

namespace tarvena::run {

void processing_prepare_list(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kPrepareListMissingText, reporter, true)) return;
  tools::PrepareListOptions options;
  options.duplicates_per_column = input.check("duplicates_per_column");
  options.mixing = input.check("mixing");
  options.duplicates_by_columns = input.check("duplicates_by_columns");
  options.columns_entry = input.entry("columns");
  tools::prepare_list(to_path(*input.selection("data_file")), to_path(*input.selection("out_folder")), options,
                      reporter);
}

}  // namespace tarvena::run
