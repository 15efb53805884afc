#include "xlsx/safe_save.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "base/errors.h"
#include "base/paths.h"
#include "base/written_files.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

namespace fs = std::filesystem;

// The error kind of a failed save, by the system's reason.
// `temporary`: the file written first beside `file`, whose longer name may be the one refused.
[[noreturn]] void throw_save_error(const std::error_code& code, const fs::path& file, const fs::path& temporary,
                                   const std::string& detail) {
  const std::string text = "cannot save " + to_utf8(file) + ": " + detail;
  if (is_overlong_path(file) || is_overlong_path(temporary)) throw PathTooLong(text);
  switch (code.value()) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: throw SavePathError(text);
    case ENAMETOOLONG: throw PathTooLong(text);
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EISDIR: throw SaveLocked(text);
    default: throw FileError(text);
  }
}

// Refuses early what the save cannot do, before anything is written.
void check_target(const fs::path& file) {
  std::error_code ec;
  if (!file.has_filename()) throw SavePathError("no file name: " + to_utf8(file));
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) throw SavePathError("folder not found: " + to_utf8(folder));
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return;
  if (!fs::is_regular_file(status)) throw SaveLocked("not a file: " + to_utf8(file));
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    throw SaveLocked("file is read-only: " + to_utf8(file));
  }
}

// A fresh name in the target's folder; it starts with "~$", as office lock files do, so
// that folder scans pass over it.
fs::path temporary_beside(const fs::path& file) {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "~$tarvena-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4) name.push_back(kDigits[bits & 0xF]);
    name += ".tmp";
    fs::path candidate = folder / name;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
  throw FileError("no free temporary name in " + to_utf8(folder));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

void save_through_temporary(const fs::path& file, const std::function<void(const fs::path& temporary)>& write) {
  check_target(file);
  const fs::path temporary = temporary_beside(file);
  try {
    write(temporary);
    fs::rename(temporary, file);
    note_written_file(file);
  } catch (const std::system_error& e) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw_save_error(e.code(), file, temporary, e.what());
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

}  // namespace tarvena::xlsx
