#include "base/errors.h"

#include <filesystem>
#include <system_error>

#include "base/paths.h"

namespace tarvena {

bool is_path_problem(const std::exception& failure) {
  if (dynamic_cast<const FileNotFound*>(&failure) || dynamic_cast<const SavePathError*>(&failure)) return true;
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    if (has_overlong_name(fs->path1()) || has_overlong_name(fs->path2())) return true;
    return fs->code() == std::errc::no_such_file_or_directory || fs->code() == std::errc::filename_too_long ||
           fs->code() == std::errc::not_a_directory;
  }
  return false;
}

}  // namespace tarvena
