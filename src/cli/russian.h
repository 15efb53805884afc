// The command line's own words in Russian: the help screen's headings, type names and help
// flag, and the messages for a command line that cannot be read.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarvena::cli {

// The headings above the lists of commands and of options in the help screen.
inline constexpr std::string_view kCommandsHeading = "Команды";
inline constexpr std::string_view kOptionsHeading = "Параметры";

// Sets the headings, type names and help flag; call before any subcommand or option is
// added, since they inherit these from the application.
void speak_russian(CLI::App& app);

// A subcommand makes its help flag before it takes the application's option group: puts the
// flags of every subcommand made so far under the same heading as the other options.
void help_flags_in_options(CLI::App& app);

// The Russian text of a command line error, naming the option or value at fault;
// `first_argument` (the command line's first word) names a command that does not exist.
std::string russian_error(const CLI::ParseError& error, std::string_view first_argument);

}  // namespace tarvena::cli
