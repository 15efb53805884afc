// The log file "error.log" in the working folder (or, where that folder may not be written,
// in the user's folder of the program): emptied at start, WARNING and above,
// one record a line: "HH:MM:SS - module - LEVEL - function: line - message".
#pragma once

#include <exception>
#include <filesystem>
#include <source_location>
#include <string_view>

namespace tarvena::log {

enum class Level { Debug, Info, Warning, Error, Critical };

// Opens (and empties) "error.log" in the working folder; where that fails (a program folder
// the user may not change), in user_data_folder(). Only the first call has an effect.
void configure();
// The same for a file of the caller's choosing.
void configure(const std::filesystem::path& file);

// The log file in use; empty when none could be opened.
std::filesystem::path file();

// Writes one record when the level is WARNING or above and the log is configured.
void write(Level level, std::string_view module, std::string_view function, int line, std::string_view message);

// The failure record: level ERROR, message "AN ERROR HAS OCCURRED", then the failure's kind,
// text and origin on the lines that follow.
void failure(std::string_view module, const std::exception& failure,
             std::source_location where = std::source_location::current());
// The same for a failure caught as "...": reads the current exception.
void current_failure(std::string_view module, std::source_location where = std::source_location::current());

// The text that follows a failure record's first line (also used by tests).
std::string describe(const std::exception& failure);

// For tests: closes the log so that configure() opens it again.
void reset_for_tests();

}  // namespace tarvena::log
