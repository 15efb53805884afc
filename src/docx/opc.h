// The packaging layer of a .docx: XML parts, content types and relationships.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "docx/package.h"

namespace tarvena::docx {

inline constexpr std::string_view kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kWordStrictNs = "http://purl.oclc.org/ooxml/wordprocessingml/main";
inline constexpr std::string_view kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kRelationshipsStrictNs = "http://purl.oclc.org/ooxml/officeDocument/relationships";
inline constexpr std::string_view kPackageRelationshipsNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kContentTypesName = "[Content_Types].xml";

// Bounds on an XML part read, so that a small hostile file cannot exhaust memory or nest
// deeper than anything that walks it can follow.
struct XmlLimits {
  std::size_t max_depth = 512;         // elements inside one another
  std::size_t max_items = 4'000'000;   // elements and attributes of one part
};

// Parses an XML part keeping every blank of the text. Throws DamagedDocument, also when the
// part is past the limits.
pugi::xml_document parse_xml(std::string_view data, std::string_view part_name, const XmlLimits& limits = {});
pugi::xml_document parse_part(const Package& package, std::string_view part_name, const XmlLimits& limits = {});

// Calls `visit` for `root` and for every element below it, in document order, without
// recursion (parts may nest deeply). When `visit` returns false, the element's children
// are skipped.
template <typename Visit>
void walk_elements(pugi::xml_node root, Visit visit) {
  const auto element_after = [](pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
  };
  if (root.type() != pugi::node_element) return;
  pugi::xml_node node = root;
  while (node) {
    pugi::xml_node next = visit(node) ? element_after(node.first_child()) : pugi::xml_node();
    for (pugi::xml_node up = node; !next && up != root; up = up.parent()) next = element_after(up.next_sibling());
    node = next;
  }
}
// The XML text of a document, declaration kept, no indentation added.
std::string write_xml(const pugi::xml_document& document);

// The prefix ("w", "r", …) an element's document binds to a namespace, looking at the
// declarations of the root element; empty when there is none.
std::string prefix_for(const pugi::xml_node& root, std::string_view ns);
// The WordprocessingML prefix of a part (transitional or strict); "w" when undeclared.
std::string word_prefix(const pugi::xml_node& root);
// The same with its colon ("w:"), ready to put before a local name.
std::string word_qualifier(const pugi::xml_node& root);
// The body element of a main document part. Throws DamagedDocument when there is none.
pugi::xml_node find_body(const pugi::xml_document& document);
// The element name without its prefix.
std::string_view local_name(const pugi::xml_node& node);

// "word/document.xml" -> "word/_rels/document.xml.rels"; "" (the package) -> "_rels/.rels".
std::string rels_name(std::string_view part_name);
// The part a relationship target points to, relative to the part that holds it.
std::string resolve_target(std::string_view part_name, std::string_view target);
// A target for `part_name` written relative to the folder of `source_part`.
std::string relative_target(std::string_view source_part, std::string_view part_name);

// The main document part named by the package relationships ("word/document.xml").
// Throws DamagedDocument when there is none.
std::string main_part(const Package& package);

// Whether a relationship target stays inside the package: a relative path that does not
// climb above the package's root (percent escapes and backslashes taken into account).
bool target_inside_package(std::string_view part_name, std::string_view target);

// Checks that a package is a Word document: its main part has the content type of a Word
// document, template or macro-enabled one, and every relationship that is not external
// points to a part inside the package. Throws DamagedDocument saying what is wrong.
void check_word_package(const Package& package);

class ContentTypes {
 public:
  explicit ContentTypes(const Package& package);
  // The content type of a part (override first, then the default of its extension).
  std::string type_of(std::string_view part_name) const;
  void set_override(std::string_view part_name, std::string_view type);
  void store(Package& package) const;

 private:
  pugi::xml_document document_;
};

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

class Relationships {
 public:
  Relationships() = default;
  // The relationships of a part; none when it has no relationship part.
  Relationships(const Package& package, std::string_view part_name);
  const std::vector<Relationship>& items() const { return items_; }
  const Relationship* find(std::string_view id) const;
  // Adds a relationship under a fresh id and returns the id.
  std::string add(std::string_view type, std::string_view target, bool external);
  // Adds a relationship under its own id (replacing one of the same id).
  void put(Relationship relationship);
  bool empty() const { return items_.empty(); }
  void store(Package& package) const;

  // The type's last path segment ("image", "header", "styles").
  static std::string_view short_type(std::string_view type);

 private:
  std::string part_name_;
  std::vector<Relationship> items_;
};

}  // namespace tarvena::docx
