// Tab 5, "Подготовка данных для ЕГИССО": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/tab_input.h"

namespace tarvena::run {

inline constexpr std::string_view kEgissoFilesMissingText =
    "Выберите папку с файлами и папку куда будет генерироваться результат";

// Checks the folders (different, then all chosen with the register), then runs the check.
void processing_egisso_prepare(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
