// The .docx template engine: {{name}} placeholders in the body, tables, text boxes, headers,
// footers and notes of a Word document are replaced by texts.
//
// A placeholder is "{{", optional blanks, a name, optional blanks, "}}" inside one paragraph,
// even when Word has split it over several runs; the value takes the formatting of the run
// where the placeholder starts. A name is a letter or "_" followed by letters, digits or
// "_" (any script). Anything else between double braces, a "{{" without its "}}" or a "}}"
// without its "{{" is a template-language failure (TemplateError). A name without a value
// renders as empty text. Values are plain text: markup characters show as themselves, a line
// break becomes a line break of the document and a tab a tab.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docx/opc.h"
#include "docx/package.h"

namespace tarvena::docx {

using Values = std::map<std::string, std::string, std::less<>>;

// A document that a template would expand to is larger than the limits allow.
class DocumentTooLarge : public DamagedDocument {
 public:
  using DamagedDocument::DamagedDocument;
  const char* kind() const noexcept override { return "DocumentTooLarge"; }
};

// The failure of a document past `limit` bytes.
DocumentTooLarge document_too_large(std::size_t limit);

// Bounds on what a template may be and expand to, so that a small hostile file cannot
// exhaust memory.
struct TemplateLimits {
  XmlLimits xml;  // each part read
  // The parts of one filled document that hold text (body, headers, footers, notes), in
  // bytes.
  std::size_t max_document_size = 64u << 20;
};

class Template {
 public:
  // Reads and checks the template. Throws FileNotFound, FileError, DamagedDocument (also for
  // a file that is no Word document or relates to files outside itself) or TemplateError.
  static Template load(const std::filesystem::path& path, const TemplateLimits& limits = {});
  static Template from_package(Package package, const TemplateLimits& limits = {});

  // The template's own package, as read.
  const Package& package() const { return package_; }
  const TemplateLimits& limits() const { return limits_; }

  // Placeholder names in order of first appearance.
  const std::vector<std::string>& names() const { return names_; }

  // The filled document: the template's package with the parts that hold placeholders
  // rewritten; every other part is the template's own, byte for byte. Throws
  // DocumentTooLarge past the limits.
  Package render(const Values& values) const;
  // The bytes of the parts of a filled document that hold text (body, headers, footers,
  // notes), found without building them.
  std::size_t rendered_size(const Values& values) const;
  void render_to(const Values& values, const std::filesystem::path& path) const { render(values).save(path); }

 private:
  // A part cut at its placeholders: literal[0] slot[0] literal[1] … literal[n].
  struct CompiledPart {
    std::string name;
    std::string word;  // the part's WordprocessingML prefix with its colon ("w:")
    std::vector<std::string> literals;
    std::vector<std::size_t> slots;  // indexes into names_
  };
  // The run content of each slot of each part (empty for slots a part does not use).
  using Contents = std::vector<std::vector<std::string>>;

  Package package_;
  TemplateLimits limits_;
  std::vector<CompiledPart> parts_;
  std::vector<std::string> names_;
  std::map<std::string, std::size_t, std::less<>> slots_;  // name -> index in names_
  std::size_t fixed_size_ = 0;  // text parts without placeholders

  // Cuts a part at its placeholders; false when it has none and stays as it is.
  bool compile(const std::string& part_name);
  Contents contents_of(const Values& values) const;
  std::size_t size_with(const Contents& contents) const;
  std::size_t name_slot(const std::string& name);
};

// Whether a text is a valid placeholder name.
bool is_placeholder_name(std::string_view name);

// The text of a value as WordprocessingML run content: markup escaped, line breaks and tabs
// as their elements, characters XML cannot carry dropped. `word` is the prefix with colon.
std::string value_to_run_content(std::string_view value, std::string_view word);

}  // namespace tarvena::docx
