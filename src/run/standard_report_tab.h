// Tab 1, "Стандартный отчет": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kStandardReportFailures;

inline constexpr std::string_view kStandardReportMissingText = "Выберите файл с параметрами,папку с данными, конечную папку";

// Checks the date, the selections and the folders, then runs the standard report.
void processing_standard_report(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
