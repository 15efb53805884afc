// Tab 12 "Создание\nдокументов": documents from a template.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kMakeDocumentsFailures;

// Checks that the template, the data file and the output folder were chosen (else the
// tab's message and a failure record) and runs generate_docs_from_template.
void processing_make_documents(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
