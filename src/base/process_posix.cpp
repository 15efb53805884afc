/*
 * Runs programs and looks them up on POSIX systems. run_process builds null-terminated argument
 * and environment lists, spawns the child in its own process group with its output sent to the
 * log, then polls it until it ends or the limit passes. The lists only point into the caller's
 * strings and into `environ`, so both must stay unchanged until the spawn returns. The PATH search
 * relies on is_executable_file to pass over folders without a usable match.
 */
#include "base/process.h"

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace tarvena {
namespace {

// "LANG=C" gives "LANG"; an entry without '=' is returned whole, since substr accepts npos as a
// length.
std::string_view variable_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// This program's environment with `added` put in, replacing variables of the same names.
std::vector<char*> environment_with(const std::vector<std::string>& added) {
  std::vector<char*> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view name = variable_name(*entry);
    const bool replaced =
        std::any_of(added.begin(), added.end(), [&](const std::string& a) { return variable_name(a) == name; });
    if (!replaced) entries.push_back(*entry);
  }
  // Pointers into `added`, not copies: it has to outlive the returned list.
  for (const auto& entry : added) entries.push_back(const_cast<char*>(entry.c_str()));
  entries.push_back(nullptr);
  return entries;
}

}  // namespace

ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log, std::chrono::seconds limit,
                          const std::vector<std::string>& environment) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp = environment_with(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // O_TRUNC empties the log of an earlier run; mode 0600 keeps a newly created one private to this
  // user.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 means a new group whose id equals the child's pid, which the kill below depends on.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);

  pid_t pid = 0;
  const int status = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (status != 0) return {ProcessOutcome::NotStarted, std::strerror(status)};

  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wait_status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) break;
    // An interrupted call is simply retried on the next round; another error means the child can
    // no longer be waited for.
    if (done < 0 && errno != EINTR) return {ProcessOutcome::Lost, {}};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      return {ProcessOutcome::TimedOut, {}};
    }
    // The pause keeps the polling cheap, at the price of noticing the end up to about 20 ms late.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // WEXITSTATUS has a meaning only after WIFEXITED, so a child ended by a signal counts as Failed.
  const bool succeeded = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
  return {succeeded ? ProcessOutcome::Succeeded : ProcessOutcome::Failed, {}};
}

bool is_executable_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::filesystem::path find_program_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest = path;
  while (true) {
    const auto colon = rest.find(':');
    // Without a further colon the length is npos and the rest is taken: "/usr/bin:/bin" gives
    // "/usr/bin", then "/bin".
    const std::string_view folder = rest.substr(0, colon);
    // Empty entries, as in "/bin::/usr/bin", are skipped rather than read as the current folder.
    if (!folder.empty()) {
      const auto candidate = std::filesystem::path(folder) / name;
      if (is_executable_file(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    rest = rest.substr(colon + 1);
  }
}

// Linux distributions put the office program on PATH.
std::filesystem::path installed_office_program() { return {}; }

}  // namespace tarvena

#endif  // _WIN32
