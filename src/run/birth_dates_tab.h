// Tab 9, "Обработка дат рождения": the handler shared by the window and tarvena-cli.
#pragma once

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// How the tab answers a failure of its files (the age step words those of its workbook).
extern const TabFailures kBirthDatesFailures;

inline constexpr std::string_view kBirthDatesMissingText = "Выберите файл с данными и папку куда будет генерироваться файл";

// Checks that the workbook and the output folder were chosen (else the message, without a
// failure record), switches to the Russian locale and runs the birth-date processing.
void processing_birth_dates(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
