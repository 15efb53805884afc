// Feeds the .docx template engine damaged documents. The first byte chooses what the rest
// is: a whole .docx file, the body part of an otherwise sound document, or its header part.
// Every document that loads is rendered, given a page break and joined to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "docx/builder.h"
#include "docx/composer.h"
#include "docx/library.h"
#include "docx/template.h"

namespace {

tarvena::docx::Package package_of(const std::uint8_t* data, std::size_t size) {
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  try {
    const tarvena::docx::Package package = package_of(data, size);
    const auto tpl = tarvena::docx::Template::from_package(package);
    tarvena::docx::Values values;
    for (const auto& name : tpl.names()) values[name] = "знач&<>\n\t\x01" + name;
    tarvena::docx::Package rendered = tpl.render(values);
    tarvena::docx::append_page_break(rendered);
    tarvena::docx::Composer composer(rendered);
    composer.append(rendered);
    composer.append(package);
    const auto joined = composer.result();
    (void)tarvena::docx::Template::from_package(joined);
  } catch (const tarvena::Error&) {
    // Damaged documents and broken templates are reported errors, as they should be.
  }
  return 0;
}
