/*
 * Runs a producer and a consumer over a ring of blocks: inflate() fills them on its own thread and
 * read() empties them in the same order. The counters filled_ and consumed_ only grow; their
 * difference is the number of blocks waiting, and each modulo the ring size is the next index. The
 * mutex guards counters and flags but not block contents, which belong to one side at a time.
 * read() is meant for a single reading thread, since offset_ is not locked.
 */
#include "xlsx/prefetched_stream.h"

#include <algorithm>
#include <cstring>

namespace tarvena::xlsx {

PrefetchedStream::PrefetchedStream(ZipEntryStream stream, std::size_t block_size, std::size_t blocks)
    : stream_(std::move(stream)), block_size_(std::max<std::size_t>(block_size, 1)), blocks_(std::max<std::size_t>(blocks, 2)) {
  for (Block& block : blocks_) block.bytes.reset(new char[block_size_]);
  // Started last, once the blocks it writes into are allocated.
  thread_ = std::thread([this] { inflate(); });
}

PrefetchedStream::~PrefetchedStream() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// The inflating thread: fills free blocks in ring order until the part ends, it fails or
// the reader no longer wants it.
void PrefetchedStream::inflate() {
  try {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return cancelled_ || filled_ - consumed_ < blocks_.size(); });
        // Cancelling is noticed only between blocks, so the destructor may wait for the one being
        // filled.
        if (cancelled_) return;
        index = filled_ % blocks_.size();
      }
      // The block is free: the reader touches only filled ones.
      Block& block = blocks_[index];
      block.size = 0;
      while (block.size < block_size_) {
        const std::size_t n = stream_.read(block.bytes.get() + block.size, block_size_ - block.size);
        if (n == 0) break;
        block.size += n;
      }
      {
        const std::lock_guard lock(mutex_);
        // A part whose length is a multiple of the block size ends with an empty block. It is not
        // counted, so the reader does not meet it.
        if (block.size > 0) ++filled_;
        if (block.size < block_size_) finished_ = true;
      }
      changed_.notify_all();
      if (block.size < block_size_) return;
    }
  } catch (...) {
    {
      const std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      finished_ = true;
    }
    changed_.notify_all();
  }
}

std::size_t PrefetchedStream::read(char* buffer, std::size_t size) {
  std::size_t index = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return consumed_ < filled_ || finished_; });
    // Filled blocks are used up before an end or failure is reported; bytes of the block in which
    // inflating failed are dropped.
    if (consumed_ == filled_) {
      if (failure_) std::rethrow_exception(failure_);
      return 0;
    }
    index = consumed_ % blocks_.size();
  }
  const Block& block = blocks_[index];
  const std::size_t n = std::min(size, block.size - offset_);
  std::memcpy(buffer, block.bytes.get() + offset_, n);
  offset_ += n;
  if (offset_ == block.size) {
    offset_ = 0;
    {
      const std::lock_guard lock(mutex_);
      // Counted only after the last byte is copied, because this lets the other thread overwrite
      // the block.
      ++consumed_;
    }
    changed_.notify_all();
  }
  return n;
}

}  // namespace tarvena::xlsx
