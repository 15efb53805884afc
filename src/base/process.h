// Starting another program and waiting for it, and telling whether a file can be started.
// The one place that asks the system for processes, so that another system changes only
// this file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena {

enum class ProcessOutcome {
  Succeeded,   // ended by itself with exit status 0
  Failed,      // ended with another status, or by a signal
  TimedOut,    // still running at the time limit: stopped with every process it started
  Lost,        // the system lost track of it
  NotStarted,  // could not be started (see ProcessResult::start_error)
};

struct ProcessResult {
  ProcessOutcome outcome = ProcessOutcome::NotStarted;
  std::string start_error;  // the system's reason, when not started
};

// Runs `program` with `arguments` (the first one is the name it sees itself under), without
// a shell, its input empty and its output and errors written to `log`. It runs in a process
// group of its own, so that one that hangs past `limit` is stopped together with its children.
// It sees this program's environment, with `environment` ("NAME=value" each) added, a
// variable of the same name replaced.
ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log, std::chrono::seconds limit,
                          const std::vector<std::string>& environment = {});

// True when `path` is a regular file this user may start.
bool is_executable_file(const std::filesystem::path& path);

// The first program named `name` (with ".exe" on Windows) in a folder of PATH, or empty.
std::filesystem::path find_program_on_path(std::string_view name);

// The office program's starter where an installation registers it rather than putting it
// on PATH (on Windows: LibreOffice's registry entry, then its usual folders); empty when
// none is installed so. Elsewhere always empty.
std::filesystem::path installed_office_program();

}  // namespace tarvena
