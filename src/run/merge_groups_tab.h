// Tab 3 "Соединить файлы\n для отчета": group workbooks merged into one.
#pragma once

#include "base/reporter.h"
#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kMergeGroupsFailures;

inline constexpr std::string_view kMergeMissingText = "Выберите файл с параметрами,файл с данными, конечную папку";

// Checks that the template, the data folder and the output folder were chosen (else the
// tab's message, without a failure record) and runs merge_table.
void processing_merge_groups(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
