#include "base/user_files.h"

#ifdef _WIN32

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "base/windows_text.h"

namespace tarvena {

std::filesystem::path user_data_folder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (!local || !*local) return {};
  const auto folder = std::filesystem::path(local) / L"Tarvena";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? std::filesystem::path() : folder;
}

std::FILE* open_c_file(const std::filesystem::path& path, const char* mode) {
  return _wfopen(path.c_str(), windows::widen(mode).c_str());
}

// The system keeps the command line in UTF-16; `argv` holds it in the ANSI code page, which
// loses every letter outside that page.
std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(windows::narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

void use_utf8_console() {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

}  // namespace tarvena

#endif  // _WIN32
