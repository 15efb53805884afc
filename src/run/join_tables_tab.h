// Tab 8 "Соединение\n2 таблиц": joining two tables on key columns.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kJoinTablesFailures;

// Checks that the parameters workbook, both data workbooks and the output folder were
// chosen (else the tab's message and a failure record) and runs merging_two_tables with
// the two sheet names.
void processing_join_tables(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
