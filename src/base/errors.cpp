#include "base/errors.h"

#include <filesystem>
#include <system_error>

namespace tarvena {

bool is_path_problem(const std::exception& failure) {
  if (dynamic_cast<const FileNotFound*>(&failure) || dynamic_cast<const SavePathError*>(&failure)) return true;
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    return fs->code() == std::errc::no_such_file_or_directory || fs->code() == std::errc::filename_too_long ||
           fs->code() == std::errc::not_a_directory;
  }
  return false;
}

}  // namespace tarvena
