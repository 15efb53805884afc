// Tab 2, "Настраиваемый отчет": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kCustomReportFailures;

// Checks the date, the folders and the selections, then runs the customisable report.
void processing_custom_report(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
