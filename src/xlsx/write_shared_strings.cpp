#include "xlsx/write_shared_strings.h"

#include <stdexcept>

#include "base/errors.h"

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

void flush(std::FILE* file, std::string& buffer) {
  if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size()) {
    throw FileError("cannot write a temporary file");
  }
  buffer.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::uint32_t SharedStringTable::intern(std::string_view text) {
  if (const auto found = index_.find(text); found != index_.end()) return found->second;
  if (texts_.size() >= UINT32_MAX) throw std::length_error("too many distinct texts for one workbook");
  const auto index = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  index_.emplace(texts_.back(), index);
  return index;
}

void SharedStringTable::write_part(std::FILE* file) const {
  std::string buffer;
  buffer.reserve(1 << 16);
  buffer += kXmlDeclaration;
  buffer += "<sst xmlns=\"";
  buffer += kMainNamespace;
  buffer += "\" uniqueCount=\"";
  append_unsigned(buffer, texts_.size());
  buffer += "\">";
  for (const std::string& text : texts_) {
    buffer += needs_preserve(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    append_cell_text(buffer, text);
    buffer += "</t></si>";
    if (buffer.size() > (1 << 16)) flush(file, buffer);
  }
  buffer += "</sst>";
  flush(file, buffer);
}

}  // namespace tarvena::xlsx
