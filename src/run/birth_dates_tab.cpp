#include "run/birth_dates_tab.h"

#include "base/paths.h"
#include "tools/birth_dates.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_birth_dates(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kBirthDatesMissingText, reporter)) return;
  set_rus_locale();
  tools::process_birth_dates(input.entry("date"), input.entry("column"), to_path(*input.selection("data_file")),
                         to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
