#include "base/prefault.h"

#include <algorithm>

#include "base/memory_pages.h"

namespace tarvena {

Prefaulter::Prefaulter(std::vector<Array> arrays, std::size_t step, std::size_t ahead)
    : arrays_(std::move(arrays)), step_(std::max<std::size_t>(step, 1)), ahead_(ahead) {
  thread_ = std::thread([this] { run(); });
}

Prefaulter::~Prefaulter() {
  stop_.store(true);
  progress_.fetch_add(1);  // wakes a waiting thread
  progress_.notify_all();
  thread_.join();
}

void Prefaulter::progress(std::size_t rows) {
  progress_.store(rows, std::memory_order_relaxed);
  progress_.notify_all();
}

void Prefaulter::run() {
  std::size_t rows = 0;
  for (const Array& array : arrays_) rows = std::max(rows, array.rows);
  for (std::size_t first = 0; first < rows && !stop_.load(); first += step_) {
    const std::size_t end = std::min(rows, first + step_);
    // Wait until the writer is close enough.
    for (std::size_t seen = progress_.load(); seen + ahead_ < end && !stop_.load(); seen = progress_.load()) {
      progress_.wait(seen);
    }
    if (stop_.load() || !fault_in(first, end)) return;
  }
}

// Faults in rows [first_row, end_row) of every array; false when the system cannot.
bool Prefaulter::fault_in(std::size_t first_row, std::size_t end_row) const {
  for (const Array& array : arrays_) {
    const std::size_t end = std::min(end_row, array.rows);
    if (first_row >= end) continue;
    // Populating for writing never changes contents, so a page shared with the array's
    // neighbours in memory is harmless.
    const auto* from = static_cast<const unsigned char*>(array.begin) + first_row * array.row_bytes;
    if (!populate_pages_for_writing(from, (end - first_row) * array.row_bytes)) return false;
  }
  return true;
}

}  // namespace tarvena
