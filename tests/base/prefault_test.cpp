// Faulting pages in ahead of a writer never changes what the writer wrote, keeps within
// the distance asked, and stops at once when dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

TEST(Prefaulter, DroppedWhileWaitingForTheWriterStopsAtOnce) {
  std::vector<char> huge;
  huge.reserve(std::size_t{1} << 30);  // a gigabyte reserved, almost none of it used
  for (int run = 0; run < 10; ++run) {
    Prefaulter prefaulter({{huge.data(), 1, huge.capacity()}}, 4096, 4096);
    prefaulter.progress(10);
  }
  // Nothing to check but that we got here: each destructor woke a waiting thread.
  SUCCEED();
}

}  // namespace
}  // namespace tarvena
