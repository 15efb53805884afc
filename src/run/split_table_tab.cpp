/*
 * Parses the column entry, checks the two selections, maps the radio choice to a split variant and
 * runs split_table inside run_operation.
 */
#include "run/split_table_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/column_conversion.h"
#include "tools/split_table.h"

namespace tarvena::run {

const TabFailures kSplitTableFailures{tools::kSplitTableModule,
                                      {tools::split_messages::kLocked, true},
                                      {tools::split_messages::kPathNotFound, false},
                                      {}};

void processing_split_table(const TabInput& input, Reporter& reporter) {
  // Parsing comes first, so with a bad column and no workbook chosen the user sees the column
  // message alone.
  const auto column = tools::parse_column_number(input.entry("column"));
  if (!column) {
    handler_error(reporter, tools::split_messages::kNotInteger, true);
    return;
  }
  if (!require_selections(input, {"data_file", "out_folder"}, tools::split_messages::kMissingSelection, reporter,
                          true)) {
    return;
  }
  // Only the value 1 selects Files; 0 or any other number gives Sheets.
  const auto variant = input.radio("variant", 0) == 1 ? tools::SplitVariant::Files : tools::SplitVariant::Sheets;
  run_operation(kSplitTableFailures, reporter, [&] {
    tools::split_table(*input.chosen_path("data_file"), *column, variant, *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
