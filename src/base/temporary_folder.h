// A new folder of the program's own in the system's temporary folder. The one place that
// asks the system for it, so that another system changes only this file.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tarvena {

// Creates a new, empty folder named `prefix` and a unique ending, readable only by this
// user, and returns its path; on failure, returns an empty path and sets `ec`.
std::filesystem::path make_temporary_folder(std::string_view prefix, std::error_code& ec);

}  // namespace tarvena
