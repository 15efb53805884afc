// The program's allocator: mimalloc, linked into every executable in place of the C
// library's malloc, with large (2 MB) pages. A sheet read into a table takes hundreds of
// megabytes in millions of small pieces (one a text cell); with 4 KB pages each fresh page
// costs the kernel a fault, which on virtual machines took longer than reading the sheet.
#include <mimalloc.h>

namespace {

// Runs before main() and before any table is built; the option applies to every segment
// mimalloc asks the system for from then on.
[[gnu::constructor(101)]] void use_large_pages() { mi_option_enable(mi_option_large_os_pages); }

}  // namespace
