/*
 * Stores distinct texts end to end in one pool and gives each the next number, found again through
 * a hash index with linear probing. Cells keep the number, and write_part later writes the texts
 * in that same order, so the numbers match their positions in the part.
 */
#include "xlsx/write_shared_strings.h"

#include <cstring>
#include <stdexcept>

#include "xlsx/write_xml.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::size_t kFlushSize = 1 << 16;

// Folds the high half of the 128-bit product into the low half, so that the upper bits of the
// input also affect the low bits, which select the slot.
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Copies the bytes because the text may start at any address, where reading a 64-bit word through
// a cast pointer would be undefined.
std::uint64_t load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Hashing is much of the cost of interning the long texts of reports (programme names,
// full names): two independent lanes of eight bytes at a time, each one multiplication.
std::uint32_t hash_of(std::string_view text) {
  constexpr std::uint64_t kFirst = 0x9E3779B97F4A7C15u, kSecond = 0xD6E8FEB86659FD93u, kFinal = 0xC2B2AE3D27D4EB4Fu;
  const char* at = text.data();
  std::size_t left = text.size();
  // The length goes into the start value, so a text and the same text with zero bytes after it
  // start differently although the tail below is padded with zeros.
  std::uint64_t a = kFirst ^ left, b = kSecond;
  // A text of 29 bytes takes one round here (16), then the single word (8), then the padded rest
  // (5).
  for (; left >= 16; at += 16, left -= 16) {
    a = mix(a ^ load(at), kFirst);
    b = mix(b ^ load(at + 8), kSecond);
  }
  if (left >= 8) {
    a = mix(a ^ load(at), kFirst);
    at += 8;
    left -= 8;
  }
  if (left != 0) {
    std::uint64_t rest = 0;
    std::memcpy(&rest, at, left);
    b = mix(b ^ rest, kSecond);
  }
  // Swapping the halves of b keeps equal values in the two lanes from simply cancelling out.
  const std::uint64_t h = mix(a ^ (b << 32 | b >> 32), kFinal);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void flush(DeflatedFile& file, std::string& buffer) {
  file.write(buffer);
  buffer.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string_view SharedStringTable::text(std::uint32_t index) const {
  // A text begins where the previous one ends. The view points into the pool, so it may dangle
  // after the next intern.
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(pool_).substr(begin, ends_[index] - begin);
}

void SharedStringTable::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == kEmpty) continue;
    // The stored hash is used again, so growing does not read the texts.
    std::size_t at = slot.hash & mask;
    while (slots_[at].index != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

std::uint32_t SharedStringTable::intern(std::string_view text) {
  // Counts the text about to be added: 1024 slots take 512 texts, and the next call doubles them.
  // The free half is what makes the probing loops end.
  if ((ends_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint32_t hash = hash_of(text);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].index != kEmpty; at = (at + 1) & mask) {
    if (slots_[at].hash == hash && this->text(slots_[at].index) == text) return slots_[at].index;
  }
  // Checked before anything is changed. The value kEmpty marks free slots and so cannot serve as
  // an index.
  if (ends_.size() >= kEmpty - 1) throw std::length_error("too many distinct texts for one workbook");
  const auto index = static_cast<std::uint32_t>(ends_.size());
  pool_ += text;
  ends_.push_back(pool_.size());
  slots_[at] = Slot{hash, index};
  return index;
}

void SharedStringTable::write_part(DeflatedFile& file) const {
  std::string buffer;
  buffer.reserve(kFlushSize + 4096);
  buffer += kXmlDeclaration;
  buffer += "<sst xmlns=\"";
  buffer += kMainNamespace;
  buffer += "\" uniqueCount=\"";
  append_unsigned(buffer, size());
  buffer += "\">";
  for (std::uint32_t i = 0; i < size(); ++i) {
    const std::string_view t = text(i);
    buffer += needs_preserve(t) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    append_cell_text(buffer, t);
    buffer += "</t></si>";
    // Sends the text on in pieces, so memory use does not grow with the size of the whole part.
    if (buffer.size() >= kFlushSize) flush(file, buffer);
  }
  buffer += "</sst>";
  flush(file, buffer);
}

}  // namespace tarvena::xlsx
