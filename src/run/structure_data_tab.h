// Tab 10, "Структурирование данных": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files.
extern const TabFailures kStructureDataFailures;

inline constexpr std::string_view kStructureDataMissingText = "Выберите файл с данными и папку куда будет генерироваться файл";

// Checks that both folders were chosen (else the message and a failure record) and runs the
// structuring with the entries as typed.
void processing_structure_data(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
