// Tab 13, "Обработка списка": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kPrepareListFailures;

inline constexpr std::string_view kPrepareListMissingText = "Выберите файл с данными и папку куда будет генерироваться файл";

// Checks that the list and the output folder were chosen (else the message and a failure
// record) and runs the list preparation with the three check boxes and the entry.
void processing_prepare_list(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
