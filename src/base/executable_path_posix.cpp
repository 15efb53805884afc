/*
 * Resolves the /proc/self/exe link; a failed read gives an empty path instead of throwing.
 */
#include "base/executable_path.h"

#ifndef _WIN32

namespace tarvena {

std::filesystem::path executable_path() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace tarvena

#endif  // _WIN32
