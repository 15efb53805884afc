// The program's allocator: mimalloc, linked into every executable in place of the C
// library's malloc, with large (2 MB) pages. A sheet read into a table takes hundreds of
// megabytes in millions of small pieces (one a text cell); with 4 KB pages each fresh page
// costs the kernel a fault, which on virtual machines took longer than reading the sheet.
#include <mimalloc.h>

#include <cstddef>
#include <new>

#include "base/memory_release.h"

namespace {

// Frees what the threads that have ended left behind and returns unused pages to the system.
void give_memory_back() { mi_collect(true); }

// Runs before main() and before any table is built; the option applies to every segment
// mimalloc asks the system for from then on.
[[gnu::constructor(101)]] void use_large_pages() {
  mi_option_enable(mi_option_large_os_pages);
  tarvena::set_memory_releaser(&give_memory_back);
}

// mimalloc's own `new`, built as C, aborts the process when memory runs out (it cannot see
// the C++ new-handler). These take mimalloc's memory and throw std::bad_alloc instead, as
// the C++ `new` does, so that a run out of memory ends with its failure message and record.
void* allocate(std::size_t size) {
  for (;;) {
    if (void* p = mi_new_nothrow(size)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  for (;;) {
    if (void* p = mi_new_aligned_nothrow(size, static_cast<std::size_t>(alignment))) return p;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return mi_new_nothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return mi_new_nothrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return mi_new_aligned_nothrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return mi_new_aligned_nothrow(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* p) noexcept { mi_free(p); }
void operator delete[](void* p) noexcept { mi_free(p); }
void operator delete(void* p, std::size_t) noexcept { mi_free(p); }
void operator delete[](void* p, std::size_t) noexcept { mi_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { mi_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { mi_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { mi_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { mi_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { mi_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { mi_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { mi_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { mi_free(p); }
