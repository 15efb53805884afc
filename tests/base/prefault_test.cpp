// Faulting pages in ahead of a writer never changes what the writer wrote, keeps within
// the distance asked, and stops when dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "base/memory_pages.h"
#include "base/prefault.h"

namespace tarvena {
namespace {

TEST(Prefaulter, WriterAndPrefaulterSideBySideLeaveTheWriterValues) {
  constexpr std::size_t kRows = 300000;
  std::vector<std::uint64_t> first, second;
  first.reserve(kRows);
  second.reserve(kRows / 2);
  {
    Prefaulter prefaulter({{first.data(), sizeof(std::uint64_t), kRows}, {second.data(), sizeof(std::uint64_t), kRows / 2}},
                          1024, 4096);
    for (std::size_t row = 0; row < kRows; ++row) {
      first.push_back(row * 3);
      if (row < kRows / 2) second.push_back(row + 7);
      if (row % 1000 == 0) prefaulter.progress(row);
    }
  }
  for (std::size_t row = 0; row < kRows; ++row) ASSERT_EQ(first[row], row * 3);
  for (std::size_t row = 0; row < kRows / 2; ++row) ASSERT_EQ(second[row], row + 7);
}

// Resident memory of the process in bytes; 0 where the system does not say.
std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return resident * memory_page_size();
}

TEST(Prefaulter, NeverFaultsFurtherAheadThanAskedAndStopsWhenDropped) {
  constexpr std::size_t kReserved = std::size_t{1} << 30;
  std::vector<char> huge;
  huge.reserve(kReserved);  // a gigabyte reserved, almost none of it used
  const std::size_t before = resident_bytes();
  for (int run = 0; run < 10; ++run) {
    // Each destructor wakes the thread waiting for the writer and joins it.
    Prefaulter prefaulter({{huge.data(), 1, huge.capacity()}}, 4096, 4096);
    prefaulter.progress(10);
  }
  if (before == 0) GTEST_SKIP() << "no resident memory figure on this system";
  // Rows past progress + ahead stay untouched: far less than the reservation comes in.
  EXPECT_LT(resident_bytes(), before + kReserved / 4);
}

}  // namespace
}  // namespace tarvena
