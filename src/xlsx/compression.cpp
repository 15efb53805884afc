#include "xlsx/compression.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;  // reflected IEEE, as zip uses
constexpr std::size_t kOutputChunk = 1 << 16;
constexpr std::size_t kMinOutputChunk = 1 << 12;

// Product of two polynomials modulo the CRC polynomial (bit 31 is x^0, reflected form).
std::uint32_t multiply_mod_p(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if (a & bit) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kCrcPolynomial : b >> 1;
  }
  return product;
}

// x^(2^k) modulo the polynomial, for k = 0 … 31.
const std::array<std::uint32_t, 32>& powers_of_x() {
  static const std::array<std::uint32_t, 32> table = [] {
    std::array<std::uint32_t, 32> t{};
    t[0] = 1u << 30;  // x^1
    for (std::size_t k = 1; k < t.size(); ++k) t[k] = multiply_mod_p(t[k - 1], t[k - 1]);
    return t;
  }();
  return table;
}

// x^(8 * bytes) modulo the polynomial: the effect of appending that many zero bytes.
std::uint32_t shift_for_bytes(std::uint64_t bytes) {
  std::uint32_t result = 1u << 31;  // x^0
  std::size_t k = 3;                // 8 = 2^3
  for (; bytes != 0; bytes >>= 1, ++k) {
    if (bytes & 1) result = multiply_mod_p(powers_of_x()[k % 32], result);
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::uint32_t crc32_update(std::uint32_t crc, std::string_view data) {
  return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

std::uint32_t crc32_combine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t length_b) {
  return multiply_mod_p(shift_for_bytes(length_b), crc_a) ^ crc_b;
}

struct Inflater::State {
  // Set up by isal_inflate_init, all that ISA-L asks: zeroing its tables first would cost
  // more than reading a small part.
  inflate_state isal;
};

Inflater::Inflater() : state_(std::make_unique_for_overwrite<State>()) {
  isal_inflate_init(&state_->isal);
  state_->isal.crc_flag = ISAL_GZIP_NO_HDR;  // raw deflate, with the CRC-32 of the output
}

Inflater::~Inflater() = default;

void Inflater::give(const char* data, std::size_t size) {
  state_->isal.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data));
  state_->isal.avail_in = static_cast<std::uint32_t>(size);
}

bool Inflater::wants_input() const { return state_->isal.avail_in == 0 && !finished(); }

std::size_t Inflater::inflate(char* out, std::size_t size) {
  inflate_state& s = state_->isal;
  s.next_out = reinterpret_cast<std::uint8_t*>(out);
  s.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
  const int result = isal_inflate(&s);
  if (result != ISAL_DECOMP_OK && result != ISAL_END_INPUT) throw DeflateError("damaged deflate stream");
  return size - s.avail_out;
}

bool Inflater::finished() const {
  return state_->isal.block_state == ISAL_BLOCK_FINISH && state_->isal.tmp_out_valid == state_->isal.tmp_out_processed;
}

std::uint32_t Inflater::crc() const { return state_->isal.crc; }

namespace {

// The working memory ISA-L asks for at a level; for data known to be small, its least
// (cleared for every stream, a buffer costs its size in time, and small package parts are
// many).
std::size_t level_buffer_size(int level, std::size_t expected_size) {
  constexpr std::size_t kSmall = 1 << 14;
  const bool small = expected_size != 0 && expected_size <= kSmall;
  switch (level) {
    case 0: return ISAL_DEF_LVL0_DEFAULT;
    case 1: return small ? ISAL_DEF_LVL1_MIN : ISAL_DEF_LVL1_DEFAULT;
    case 2: return small ? ISAL_DEF_LVL2_MIN : ISAL_DEF_LVL2_DEFAULT;
    default: return small ? ISAL_DEF_LVL3_MIN : ISAL_DEF_LVL3_DEFAULT;
  }
}

}  // namespace

struct Deflater::State {
  isal_zstream isal{};
  // Cleared, so that a stream never depends on what the memory held before.
  std::unique_ptr<std::uint8_t[]> level_buffer;
};

Deflater::Deflater(int level, std::size_t expected_size) : state_(std::make_unique<State>()) {
  if (level < 0 || level > 3) throw std::invalid_argument("ISA-L deflates at levels 0 to 3");
  const std::size_t buffer_size = level_buffer_size(level, expected_size);
  state_->level_buffer = std::make_unique<std::uint8_t[]>(buffer_size);
  isal_deflate_init(&state_->isal);
  state_->isal.level = static_cast<std::uint32_t>(level);
  state_->isal.level_buf = state_->level_buffer.get();
  state_->isal.level_buf_size = static_cast<std::uint32_t>(buffer_size);
  state_->isal.flush = NO_FLUSH;
}

Deflater::~Deflater() = default;

void Deflater::run(std::string& out) {
  isal_zstream& z = state_->isal;
  // Until the input is taken and the output buffer was left with room: then nothing is pending.
  do {
    // Room for about what the input can give; small parts stay small.
    const std::size_t chunk = std::clamp<std::size_t>(z.avail_in / 2, kMinOutputChunk, kOutputChunk);
    const std::size_t start = out.size();
    out.resize(start + chunk);
    z.next_out = reinterpret_cast<std::uint8_t*>(out.data() + start);
    z.avail_out = static_cast<std::uint32_t>(chunk);
    if (isal_deflate(&z) != COMP_OK) throw DeflateError("cannot compress a package part");
    out.resize(out.size() - z.avail_out);
  } while (z.avail_in != 0 || z.avail_out == 0);
}

void Deflater::write(std::string_view data, std::string& out) {
  isal_zstream& z = state_->isal;
  z.flush = NO_FLUSH;
  while (!data.empty()) {
    const std::size_t n = std::min<std::size_t>(data.size(), 1u << 30);
    z.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<std::uint32_t>(n);
    run(out);
    data.remove_prefix(n);
  }
}

void Deflater::flush(std::string& out, bool last) {
  isal_zstream& z = state_->isal;
  z.next_in = nullptr;
  z.avail_in = 0;
  z.flush = SYNC_FLUSH;
  z.end_of_stream = last ? 1 : 0;
  run(out);
  z.flush = NO_FLUSH;
}

std::string deflate_text(std::string_view text, bool last) {
  Deflater deflater(Deflater::kLevel, std::max<std::size_t>(text.size(), 1));
  std::string out;
  out.reserve(text.size() / 4 + 64);
  deflater.write(text, out);
  deflater.flush(out, last);
  return out;
}

}  // namespace tarvena::xlsx
