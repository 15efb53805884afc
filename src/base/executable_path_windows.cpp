#include "base/executable_path.h"

#ifdef _WIN32

#include <windows.h>

#include <string>

namespace tarvena {

std::filesystem::path executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);  // a long path: ask again with room for it
  }
}

}  // namespace tarvena

#endif  // _WIN32
