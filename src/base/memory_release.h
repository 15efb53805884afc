// Giving freed memory back to the system after a run. The program's allocator keeps freed
// pages for later use; after a run over thousands of workbooks that kept the window at
// gigabytes it no longer needed. The allocator (src/allocator) registers how to give them
// back; without it (sanitizer builds) release_free_memory does nothing.
#pragma once

namespace tarvena {

using MemoryReleaser = void (*)();

void set_memory_releaser(MemoryReleaser releaser);

// Returns the memory the allocator holds unused to the system.
void release_free_memory();

}  // namespace tarvena
