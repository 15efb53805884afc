// Tab 11 "Разница\n2 таблиц": the difference of two tables.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kDiffTablesFailures;

// Checks that both files and the output folder were chosen (else the tab's message and a
// failure record) and runs find_table_difference.
void processing_diff_tables(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
