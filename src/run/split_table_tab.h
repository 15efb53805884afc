// Tab 14 "Разделение\n таблицы": splitting a table by the values of a column.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kSplitTableFailures;

// Reads the column number (else "Введите целое числа начиная с 1 !!!"), checks that the
// workbook and the output folder were chosen, and runs split_table; every message of its
// own goes with a failure record.
void processing_split_table(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
