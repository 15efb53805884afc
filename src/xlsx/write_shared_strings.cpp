#include "xlsx/write_shared_strings.h"

#include <functional>
#include <stdexcept>

#include "xlsx/write_xml.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::size_t kFlushSize = 1 << 16;

std::uint32_t hash_of(std::string_view text) {
  const std::size_t h = std::hash<std::string_view>{}(text);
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
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(pool_).substr(begin, ends_[index] - begin);
}

void SharedStringTable::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == kEmpty) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].index != kEmpty) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

std::uint32_t SharedStringTable::intern(std::string_view text) {
  if ((ends_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint32_t hash = hash_of(text);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].index != kEmpty; at = (at + 1) & mask) {
    if (slots_[at].hash == hash && this->text(slots_[at].index) == text) return slots_[at].index;
  }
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
    if (buffer.size() >= kFlushSize) flush(file, buffer);
  }
  buffer += "</sst>";
  flush(file, buffer);
}

}  // namespace tarvena::xlsx
