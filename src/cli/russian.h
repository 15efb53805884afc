// The command line's own words in Russian: the help screen's headings, type names and help
// flag, and the messages for a command line that cannot be read.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarvena::cli {

// The heading above the list of commands in the help screen.
inline constexpr std::string_view kCommandsHeading = "Команды";

// Sets the headings, type names and help flag; call before any subcommand or option is
// added, since they inherit these from the application.
void speak_russian(CLI::App& app);

// The Russian text of a command line error, naming the option or value at fault.
std::string russian_error(const CLI::ParseError& error);

}  // namespace tarvena::cli
