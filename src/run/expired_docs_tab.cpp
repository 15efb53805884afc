/*
 * Starts check_expired_docs on the chosen data file and folder; a missing selection shows a
 * message, writes a failure record and ends the run.
 */
#include "run/expired_docs_tab.h"

#include "base/paths.h"
#include "reports/expired_docs.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_check_expired_docs(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kExpiredDocsMissingText, reporter, true)) return;
  check_expired_docs(to_path(*input.selection("data_file")), to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
