#include "run/split_table_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "tools/column_conversion.h"
#include "tools/split_table.h"

namespace tarvena::run {

void processing_split_table(const TabInput& input, Reporter& reporter) {
  const auto column = tools::parse_column_number(input.entry("column"));
  if (!column) {
    handler_error(reporter, tools::split_messages::kNotInteger, true);
    return;
  }
  if (!require_selections(input, {"data_file", "out_folder"}, tools::split_messages::kMissingSelection, reporter,
                          true)) {
    return;
  }
  const auto variant = input.radio("variant", 0) == 1 ? tools::SplitVariant::Files : tools::SplitVariant::Sheets;
  tools::split_table(to_path(*input.selection("data_file")), *column, variant, to_path(*input.selection("out_folder")),
                     reporter);
}

}  // namespace tarvena::run
