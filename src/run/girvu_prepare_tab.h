// Tab 7, "Подготовка данных для ГИР ВУ": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/tab_input.h"

namespace tarvena::run {

// Checks the folders (different, then both chosen), then runs the check.
void processing_girvu_prepare(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
