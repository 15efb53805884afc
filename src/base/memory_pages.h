// Faulting in memory pages ahead of their first write. The one place that asks the system
// for it, so that another system changes only this file.
#pragma once

#include <cstddef>

namespace tarvena {

// The size of a memory page in bytes.
std::size_t memory_page_size();

// Makes the pages that hold [begin, begin + bytes) present and writable without changing
// their contents; false when the system cannot (the first write then faults them in).
bool populate_pages_for_writing(const void* begin, std::size_t bytes);

}  // namespace tarvena
