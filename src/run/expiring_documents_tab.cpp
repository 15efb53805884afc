#include "run/expiring_documents_tab.h"

#include "base/paths.h"
#include "reports/expiring_documents.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_expiring_documents(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"data_file", "out_folder"}, kExpiredDocsMissingText, reporter, true)) return;
  check_expired_docs(to_path(*input.selection("data_file")), to_path(*input.selection("out_folder")), reporter);
}

}  // namespace tarvena::run
