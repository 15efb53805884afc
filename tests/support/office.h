// LibreOffice in the tests that open a written file with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/system.h"
#include "support/test_support.h"

namespace tarvena::testing {

// LibreOffice headless with a profile of its own in `profile`, as the start of a shell line,
// run under a UTF-8 locale whatever the caller's: the office program names the files it
// writes (a CSV per sheet, after the sheet) in the locale's encoding, and without a locale a
// Cyrillic sheet name comes out as question marks.
inline std::string office_command(const std::filesystem::path& profile) {
  return "LC_ALL=C.UTF-8 soffice --headless " + shell_quoted("-env:UserInstallation=file://" + profile.string());
}

// Whether LibreOffice (soffice) is on PATH; never on Windows, where the tests' command lines
// (for a POSIX shell) cannot start it.
inline bool office_installed() {
  return !kBuiltForWindows && std::system("command -v soffice > /dev/null 2>&1") == 0;
}

}  // namespace tarvena::testing
