#include "base/temporary_folder.h"

#ifdef _WIN32

#include <windows.h>

#include <random>
#include <string>

#include "base/windows_text.h"

namespace tarvena {

// The user's temporary folder lies in the user's own profile, which other users cannot read,
// so the new folder takes its permissions.
std::filesystem::path make_temporary_folder(std::string_view prefix, std::error_code& ec) {
  ec.clear();
  const auto system_folder = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device entropy;
  std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ GetCurrentProcessId());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 8; ++i) name += kLetters[generator() % (sizeof(kLetters) - 1)];
    const auto folder = system_folder / std::filesystem::path(windows::widen(name));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      ec = std::error_code(static_cast<int>(GetLastError()), std::system_category());
      return {};
    }
  }
  ec = std::make_error_code(std::errc::file_exists);
  return {};
}

}  // namespace tarvena

#endif  // _WIN32
