// Measuring one table-tool run: a temporary folder, the run in a child process of its own
// (so that memory freed by an earlier step does not hide its peak), wall and processor time
// and the peak resident memory the run added.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/phase_timer.h"

namespace tarvena::bench {

inline long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

inline double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A fresh folder under the system's temporary folder, removed at the end.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `body` in a child process and prints one line: rows per second of wall time, the
// processor time, and the peak memory above what the process held before the run.
inline void measure(const char* label, double rows, const std::function<void()>& body) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    const long base_kb = status_kb("VmRSS");
    PhaseTotals::reset();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_now();
    body();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpu_now() - cpu_start;
    const long peak_kb = status_kb("VmHWM");
    const auto seconds = [](Phase phase) { return std::chrono::duration<double>(PhaseTotals::total(phase)).count(); };
    std::printf("%-44s %8.3f s (cpu %7.3f s; reading %6.3f s, writing %6.3f s)  %9.0f rows/s  peak %7.1f MB\n", label,
                wall, cpu, seconds(Phase::Read), seconds(Phase::Write), rows / wall,
                static_cast<double>(peak_kb - base_kb) / 1024);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace tarvena::bench
