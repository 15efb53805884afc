/*
 * Finds or creates the per-user folder, and covers the other session services with plain standard
 * calls, as paths and arguments are passed on as bytes here.
 */
#include "base/user_files.h"

#ifndef _WIN32

#include <cstdlib>

namespace tarvena {

std::filesystem::path user_data_folder() {
  std::filesystem::path base;
  // A relative value is ignored and HOME tried instead.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "state";
  } else {
    return {};
  }
  const auto folder = base / "tarvena";
  std::error_code ec;
  // A folder that already exists is no error.
  std::filesystem::create_directories(folder, ec);
  return ec ? std::filesystem::path() : folder;
}

std::FILE* open_c_file(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* open_temporary_file() { return std::tmpfile(); }

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_utf8_console() {}

}  // namespace tarvena

#endif  // _WIN32
