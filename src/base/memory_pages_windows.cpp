#include "base/memory_pages.h"

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace tarvena {

std::size_t memory_page_size() {
  static const std::size_t page = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return page;
}

// Windows has no call that makes fresh pages present and writable, so each page is touched
// with an atomic add of zero: it faults the page in for writing and leaves its byte as it
// was, even when another thread writes the same byte at the same moment.
bool populate_pages_for_writing(const void* begin, std::size_t bytes) {
  if (bytes == 0) return true;
  const auto page = static_cast<std::uintptr_t>(memory_page_size());
  const auto first = reinterpret_cast<std::uintptr_t>(begin);
  const auto end = first + bytes;
  for (std::uintptr_t address = first; address < end; address = (address / page + 1) * page) {
    std::atomic_ref<unsigned char>(*reinterpret_cast<unsigned char*>(address)).fetch_add(0, std::memory_order_relaxed);
  }
  return true;
}

}  // namespace tarvena

#endif  // _WIN32
