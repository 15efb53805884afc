// Deflate streams as zip entries hold them (raw, no header), through Intel's ISA-L: its
// inflate is about three times and its fastest deflate about five times as fast as zlib's at
// the same size, and compression is most of the time of reading and writing a workbook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvena::xlsx {

// A deflate stream that cannot be inflated, or data that cannot be deflated.
class DeflateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// CRC-32 of zip entries (the reflected IEEE polynomial), continued from `crc`.
std::uint32_t crc32_update(std::uint32_t crc, std::string_view data);
// The CRC-32 of A followed by B, from the CRC-32 of A, that of B and B's length.
std::uint32_t crc32_combine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t length_b);

// Inflates one raw deflate stream given in pieces of compressed bytes.
class Inflater {
 public:
  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // The next compressed bytes; they must stay valid until inflate() has taken them all.
  void give(const char* data, std::size_t size);
  bool wants_input() const;
  // Inflates into `out`; the number of bytes written. Throws DeflateError on a damaged
  // stream.
  std::size_t inflate(char* out, std::size_t size);
  // Whether the stream's last block has been inflated and handed out.
  bool finished() const;
  // CRC-32 of everything inflated so far.
  std::uint32_t crc() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Deflates data into one raw deflate stream, handed out as it is produced.
class Deflater {
 public:
  // ISA-L's level 1: as small as zlib's fastest level on sheet XML and several times faster.
  static constexpr int kLevel = 1;

  // `level`: ISA-L's 0 (fastest) to 3; other levels than kLevel are for benchmarks.
  // `expected_size`: how much data the stream will take, when known (0: not known); a
  // small stream gets a small working memory.
  explicit Deflater(int level = kLevel, std::size_t expected_size = 0);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Compresses `data`, appending what comes out to `out`.
  void write(std::string_view data, std::string& out);
  // Ends the output so far on a byte boundary without ending the stream (another stream's
  // bytes may follow and be inflated as one), or, with `last`, ends the stream.
  void flush(std::string& out, bool last);

 private:
  void run(std::string& out);
  struct State;
  std::unique_ptr<State> state_;
};

// `text` deflated as one stream that ends on a byte boundary (`last`: a stream that ends).
std::string deflate_text(std::string_view text, bool last);

}  // namespace tarvena::xlsx
