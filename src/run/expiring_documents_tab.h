// Tab 4 "Заканчивающиеся\n документы": documents whose end date is near.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kExpiringDocumentsFailures;

inline constexpr std::string_view kExpiringDocumentsMissingText = "Выберите файл с данными и папку куда будет генерироваться файл";

// Checks that the data file and the output folder were chosen (else the tab's message and a
// failure record) and runs check_expired_docs.
void processing_expiring_documents(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
