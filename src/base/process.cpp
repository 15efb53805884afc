/*
 * Starts a program with posix_spawn and polls until it ends or its time is up, then turns the wait
 * status into a ProcessOutcome. The child leads a process group of its own, which lets a single
 * signal on time-out reach its children too. A separate check tells whether a path can be
 * executed.
 */
#include "base/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tarvena {

ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log, std::chrono::seconds limit) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The null pointer ends the list; the strings still belong to `arguments`.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Has to follow the open above: the actions run in order, and descriptor 1 must already be the
  // log when it is copied.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);

  pid_t pid = 0;
  const int status = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (status != 0) return {ProcessOutcome::NotStarted, std::strerror(status)};

  const auto deadline = std::chrono::steady_clock::now() + limit;
  int wait_status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &wait_status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return {ProcessOutcome::Lost, {}};
    if (std::chrono::steady_clock::now() > deadline) {
      // The negative number addresses the whole group, whose id is the child's pid.
      kill(-pid, SIGKILL);
      // Collects the killed child, which would otherwise stay a zombie.
      waitpid(pid, &wait_status, 0);
      return {ProcessOutcome::TimedOut, {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool succeeded = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
  return {succeeded ? ProcessOutcome::Succeeded : ProcessOutcome::Failed, {}};
}

bool is_executable_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace tarvena
