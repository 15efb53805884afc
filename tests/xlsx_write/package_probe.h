// Looking inside a written package without the program's reader: its entries, their
// texts and time stamps, and running outside tools on it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvena::testing {

std::vector<std::string> entry_names(const std::filesystem::path& package);
// The text of one entry; throws std::runtime_error when missing.
std::string entry_text(const std::filesystem::path& package, const std::string& name);
// Modification times of all entries, as libzip reports them.
std::vector<std::time_t> entry_times(const std::filesystem::path& package);

struct CommandResult {
  int status = -1;
  std::string output;  // standard output
};
// Runs a shell command line and collects its standard output.
CommandResult run_command(const std::string& command);
// Quotes one argument for the shell.
std::string shell_quote(const std::string& text);

}  // namespace tarvena::testing
