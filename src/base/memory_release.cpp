#include "base/memory_release.h"

#include <atomic>

namespace tarvena {
namespace {

// Constant-initialised, so that the allocator may register before any constructor of ours runs.
constinit std::atomic<MemoryReleaser> g_releaser{nullptr};

}  // namespace

void set_memory_releaser(MemoryReleaser releaser) { g_releaser.store(releaser); }

void release_free_memory() {
  if (const MemoryReleaser releaser = g_releaser.load()) releaser();
}

}  // namespace tarvena
