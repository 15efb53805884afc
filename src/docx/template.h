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

#include "docx/package.h"

namespace tarvena::docx {

using Values = std::map<std::string, std::string, std::less<>>;

class Template {
 public:
  // Reads and checks the template. Throws FileNotFound, FileError, DamagedDocument or
  // TemplateError.
  static Template load(const std::filesystem::path& path);
  static Template from_package(Package package);

  // Placeholder names in order of first appearance.
  const std::vector<std::string>& names() const { return names_; }

  // The filled document: the template's package with the parts that hold placeholders
  // rewritten; every other part is the template's own, byte for byte.
  Package render(const Values& values) const;
  void render_to(const Values& values, const std::filesystem::path& path) const { render(values).save(path); }

 private:
  // A part cut at its placeholders: literal[0] slot[0] literal[1] … literal[n].
  struct CompiledPart {
    std::string name;
    std::string word;  // the part's WordprocessingML prefix with its colon ("w:")
    std::vector<std::string> literals;
    std::vector<std::size_t> slots;  // indexes into names_
  };
  Package package_;
  std::vector<CompiledPart> parts_;
  std::vector<std::string> names_;

  void compile(const std::string& part_name);
  std::size_t name_slot(const std::string& name);
};

// Whether a text is a valid placeholder name.
bool is_placeholder_name(std::string_view name);

// The text of a value as WordprocessingML run content: markup escaped, line breaks and tabs
// as their elements, characters XML cannot carry dropped. `word` is the prefix with colon.
std::string value_to_run_content(std::string_view value, std::string_view word);

}  // namespace tarvena::docx
