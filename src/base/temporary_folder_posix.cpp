/*
 * Makes a uniquely named folder under the system's temporary folder, reporting failure through
 * `ec`.
 */
#include "base/temporary_folder.h"

#ifndef _WIN32

#include <stdlib.h>

#include <cerrno>
#include <string>

namespace tarvena {

std::filesystem::path make_temporary_folder(std::string_view prefix, std::error_code& ec) {
  ec.clear();
  const auto system_folder = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern = (system_folder / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    ec = std::error_code(errno, std::generic_category());
    return {};
  }
  return pattern;
}

}  // namespace tarvena

#endif  // _WIN32
