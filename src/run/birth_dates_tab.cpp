/*
 * Runs the birth-date tab: once both selections are made it sets the locale and starts the
 * processing inside run_operation, which answers failures from the table here.
 */
#include "run/birth_dates_tab.h"

#include "base/paths.h"
#include "run/conventions.h"
#include "run/failures.h"
#include "tools/birth_dates.h"

namespace tarvena::run {

// The empty first reply makes report_failure rethrow for a result file held open.
const TabFailures kBirthDatesFailures{tools::kBirthdayModule,
                                      {},
                                      {tools::kBirthdayPathProblemText, false},
                                      {ages::kFailureText, true}};

void processing_birth_dates(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kBirthDatesMissingText, reporter)) return;
  set_rus_locale();
  run_operation(kBirthDatesFailures, reporter, [&] {
    tools::process_birth_dates(input.entry("date"), input.entry("column"), *input.chosen_path("data_file"),
                               *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
