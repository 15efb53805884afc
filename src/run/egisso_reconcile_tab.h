// Tab 6, "Выверка ЕГИССО": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/tab_input.h"

namespace tarvena::run {

// Checks the folders (different, then both chosen), then runs the reconciliation.
void processing_egisso_reconcile(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
