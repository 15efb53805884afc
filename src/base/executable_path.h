// Where the running program's own file lies. The one place that asks the system for it, so
// that another system changes only this file.
#pragma once

#include <filesystem>

namespace tarvena {

// The full path of the running executable; empty when the system cannot tell.
std::filesystem::path executable_path();

}  // namespace tarvena
