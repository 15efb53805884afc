/*
 * Reads the page size once and faults in whole pages through madvise; where the headers lack
 * MADV_POPULATE_WRITE the answer is false.
 */
#include "base/memory_pages.h"

#ifndef _WIN32

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tarvena {

std::size_t memory_page_size() {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

bool populate_pages_for_writing(const void* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(memory_page_size());
  // madvise wants a page-aligned start, hence the rounding down: with 4096-byte pages, address
  // 10000 becomes 8192.
  const auto from = reinterpret_cast<std::uintptr_t>(begin) / page * page;
  const auto to = reinterpret_cast<std::uintptr_t>(begin) + bytes;
  return madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

}  // namespace tarvena

#endif  // _WIN32
