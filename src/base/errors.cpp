/*
 * Sorts a caught exception by its dynamic type: the program's own kinds count at once, filesystem
 * errors by their code and by the length of the paths they carry.
 */
#include "base/errors.h"

#include <filesystem>
#include <system_error>

#include "base/paths.h"

namespace tarvena {

bool is_path_problem(const std::exception& failure) {
  if (dynamic_cast<const FileNotFound*>(&failure) || dynamic_cast<const SavePathError*>(&failure)) return true;
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    if (is_path_too_long(failure)) return true;
    return fs->code() == std::errc::no_such_file_or_directory || fs->code() == std::errc::filename_too_long ||
           fs->code() == std::errc::not_a_directory;
  }
  return false;
}

bool is_path_too_long(const std::exception& failure) {
  if (dynamic_cast<const PathTooLong*>(&failure)) return true;
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    // Tested before the lengths, so that a denied access is not taken for a long path even when
    // one of its paths is overlong.
    if (fs->code() == std::errc::permission_denied) return false;
    return fs->code() == std::errc::filename_too_long || is_overlong_path(fs->path1()) ||
           is_overlong_path(fs->path2());
  }
  return false;
}

}  // namespace tarvena
