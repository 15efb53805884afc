// What the program takes from the user's session: its per-user folder, C streams opened by
// paths of any characters, the command line and the console in UTF-8. The one place that asks the system for them, so that another system changes only
// the two files beside this one.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvena {

// The program's folder in the user's profile (created when missing): %LOCALAPPDATA%\Tarvena
// on Windows, $XDG_STATE_HOME/tarvena (~/.local/state/tarvena) elsewhere; empty when the
// system names none or it cannot be created.
std::filesystem::path user_data_folder();

// std::fopen for a path of any characters.
std::FILE* open_c_file(const std::filesystem::path& path, const char* mode);

// A new file for the program's own scratch data, read and written in binary and removed
// when closed (like std::tmpfile, which on Windows writes into the root of drive C:, where
// a user without administrator rights may not write); nullptr when none can be made.
std::FILE* open_temporary_file();

// The command line's arguments in UTF-8, whatever code page the system gives `argv` in.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Lets the console show what the program prints in UTF-8.
void use_utf8_console();

}  // namespace tarvena
