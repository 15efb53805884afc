/*
 * Starts the search for expiring documents once the data file and the output folder are chosen,
 * and answers its failures from the table below.
 */
#include "run/expiring_documents_tab.h"

#include "base/paths.h"
#include "reports/expiring_documents.h"
#include "reports/report_messages.h"
#include "run/conventions.h"
#include "run/failures.h"

namespace tarvena::run {

// A path too long takes the path reply and other file failures take the last one, as neither has a
// reply of its own.
const TabFailures kExpiringDocumentsFailures{kExpiringDocumentsModule,
                                             {report_messages::kCloseFiles, false},
                                             {kExpiringDocumentsPathProblem, false},
                                             {report_messages::kGeneralFailure, true}};

void processing_expiring_documents(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kExpiringDocumentsMissingText, reporter, true)) return;
  run_operation(kExpiringDocumentsFailures, reporter, [&] {
    check_expired_docs(*input.chosen_path("data_file"), *input.chosen_path("out_folder"), reporter);
  });
}

}  // namespace tarvena::run
