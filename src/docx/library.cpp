/*
 * Parses the main part, puts a page-break paragraph at the end of its body and writes the part
 * back into the package; the file variant wraps this between opening and saving.
 */
#include "docx/library.h"

#include "docx/opc.h"

namespace tarvena::docx {

void append_page_break(Package& document) {
  const std::string main = main_part(document);
  auto xml = parse_part(document, main);
  const std::string word = word_qualifier(xml.document_element());
  auto body = find_body(xml);
  auto last = body.last_child();
  while (last && last.type() != pugi::node_element) last = last.previous_sibling();
  // Section properties must stay the body's last element, so the new paragraph goes before them.
  // Blank text was skipped above because parsing keeps it.
  const bool has_section = last && std::string_view(last.name()) == word + "sectPr";
  auto paragraph = has_section ? body.insert_child_before((word + "p").c_str(), last)
                               : body.append_child((word + "p").c_str());
  auto brk = paragraph.append_child((word + "r").c_str()).append_child((word + "br").c_str());
  brk.append_attribute((word + "type").c_str()) = "page";
  document.set(main, write_xml(xml));
}

void save_with_page_break(const std::filesystem::path& source, const std::filesystem::path& target) {
  Package document = Package::open(source);
  append_page_break(document);
  document.save(target);
}

}  // namespace tarvena::docx
