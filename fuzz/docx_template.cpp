// Feeds the .docx template engine damaged documents. The first byte chooses what the rest
// is: a whole .docx file, the body part of an otherwise sound document, its header part, or
// a list of names (separated by the byte 0xFE) that the document run turns into file and
// folder names. Every document that loads is rendered, given a page break and joined to
// itself; every name must come out safe, with its ending, and never twice.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "base/errors.h"
#include "base/utf8.h"
#include "docx/builder.h"
#include "docx/composer.h"
#include "docx/library.h"
#include "docx/template.h"
#include "documents/names.h"

namespace {

tarvena::docx::Package package_of(std::uint8_t kind, const std::string& rest) {
  switch (kind) {
    case 0: return tarvena::docx::Package::from_bytes(rest);
    case 1: {
      tarvena::docx::Package package = tarvena::docx::build_document("");
      package.set("word/document.xml", rest);
      return package;
    }
    default: {
      tarvena::docx::DocumentParts parts;
      parts.header = "<w:p/>";
      tarvena::docx::Package package = tarvena::docx::build_document(parts);
      package.set("word/header1.xml", rest);
      return package;
    }
  }
}

void render_and_join(const std::string& rest, std::uint8_t kind) {
  // Lowered limits keep each input fast; the checks are the same at any size.
  tarvena::docx::TemplateLimits limits;
  limits.max_document_size = 512u << 10;
  limits.xml.max_items = 20'000;
  try {
    const tarvena::docx::Package package = package_of(kind, rest);
    const auto tpl = tarvena::docx::Template::from_package(package, limits);
    tarvena::docx::Values values;
    for (const auto& name : tpl.names()) values[name] = "знач&<>\n\t\x01" + name;
    tarvena::docx::Package rendered = tpl.render(values);
    tarvena::docx::append_page_break(rendered);
    tarvena::docx::Composer composer(rendered);
    composer.append(rendered);
    composer.append(package);
    const auto joined = composer.result();
    (void)tarvena::docx::Template::from_package(joined, limits);
  } catch (const tarvena::Error&) {
    // Damaged documents and broken templates are reported errors, as they should be.
  }
}

// Folder names are not cut: a folder too long for the system is its failure to report.
bool is_safe(const std::string& name, std::size_t max_bytes = 255) {
  if (name.empty() || name.size() > max_bytes || name == "." || name == "..") return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t c = tarvena::text::next_code_point(name, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '/' || c == '\\') return false;
  }
  return true;
}

void name_files(const std::string& rest) {
  tarvena::documents::FolderFileNames names;
  std::set<std::string> given;
  std::size_t index = 0;
  // A few dozen names show every clash; more would only slow the fuzzer down.
  for (std::size_t start = 0; start <= rest.size() && index < 32; ++index) {
    std::size_t end = rest.find('\xFE', start);
    if (end == std::string::npos) end = rest.size();
    const std::string value = rest.substr(start, end - start);
    start = end + 1;
    const std::string file = names.claim("Справка " + tarvena::documents::row_file_name(value), index, ".docx");
    if (!is_safe(file) || !file.ends_with(".docx") || !given.insert(tarvena::text::to_lower(file)).second) {
      __builtin_trap();
    }
    const std::string folder = tarvena::documents::folder_name(value);
    if (!folder.empty() && !is_safe(folder, std::string::npos)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 4 == 3) {
    name_files(rest);
  } else {
    render_and_join(rest, data[0] % 4);
  }
  return 0;
}
