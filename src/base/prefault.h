// Faulting in the memory of big arrays on a second thread, a little ahead of the thread
// that fills them. A fresh page costs the kernel a fault and a clearing on first touch
// (on virtual machines, much more than the write itself); done ahead on an idle core, the
// filling thread finds its pages ready.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tarvena {

class Prefaulter {
 public:
  // One array filled row by row: `rows` rows of `row_bytes` bytes from `begin`.
  struct Array {
    const void* begin = nullptr;
    std::size_t row_bytes = 0;
    std::size_t rows = 0;
  };

  // Starts at once. Rows are faulted in steps of `step` rows in every array, never more
  // than `ahead` rows past the progress reported, so that arrays reserved larger than they
  // turn out to be do not take memory for nothing. Nothing happens where the system cannot
  // fault pages in ahead (the filling thread then faults them itself, as usual).
  Prefaulter(std::vector<Array> arrays, std::size_t step, std::size_t ahead);
  // Stops the thread and waits for it.
  ~Prefaulter();
  Prefaulter(const Prefaulter&) = delete;
  Prefaulter& operator=(const Prefaulter&) = delete;

  // The rows written so far in every array (cheap; call every `step` rows or so).
  void progress(std::size_t rows);

 private:
  void run();
  bool fault_in(std::size_t first_row, std::size_t end_row) const;

  std::vector<Array> arrays_;
  std::size_t step_;
  std::size_t ahead_;
  std::atomic<std::size_t> progress_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tarvena
