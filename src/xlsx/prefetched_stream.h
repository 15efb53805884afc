// A part inflated on a thread of its own, a few blocks ahead of its reader: inflating a
// big sheet takes about as long as scanning it, so on two cores the two overlap.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

class PrefetchedStream {
 public:
  // Starts inflating at once. The stream's reader must not be used for anything else
  // until this object is gone.
  explicit PrefetchedStream(ZipEntryStream stream, std::size_t block_size = 256 * 1024, std::size_t blocks = 4);
  // Stops the inflating thread (when the reader stopped early) and waits for it.
  ~PrefetchedStream();
  PrefetchedStream(const PrefetchedStream&) = delete;
  PrefetchedStream& operator=(const PrefetchedStream&) = delete;

  // Like ZipEntryStream::read: up to `size` bytes, 0 at the end of the part; rethrows what
  // inflating threw (a damaged part, a limit crossed) when the reader gets to that point.
  std::size_t read(char* buffer, std::size_t size);

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;  // not cleared: only what was inflated into it is read
    std::size_t size = 0;
  };

  void inflate();

  ZipEntryStream stream_;
  std::size_t block_size_;
  std::vector<Block> blocks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0;    // blocks filled so far (the ring index is this modulo the count)
  std::size_t consumed_ = 0;  // blocks the reader has finished with
  bool finished_ = false;     // no more blocks will come
  bool cancelled_ = false;
  std::exception_ptr failure_;
  std::size_t offset_ = 0;  // read position inside the reader's current block
  std::thread thread_;
};

}  // namespace tarvena::xlsx
