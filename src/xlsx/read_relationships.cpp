/*
 * Finds the relationship part that belongs to a package part, parses it, and keeps the links that
 * lead to other parts of the same package. The handler resolves each target while parsing, so
 * callers get names they can look up in the zip directly. resolve_part_name works on path segments
 * as a stack and does not check that the resulting part exists.
 */
#include "xlsx/read_relationships.h"

#include "xlsx/read_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

// The folder "_rels" sits beside the source part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and the empty name of the package gives "_rels/.rels".
std::string relationships_part(std::string_view source_part) {
  const std::size_t slash = source_part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(source_part) + ".rels";
  return std::string(source_part.substr(0, slash + 1)) + "_rels/" + std::string(source_part.substr(slash + 1)) +
         ".rels";
}

class RelationshipsHandler : public XmlHandler {
 public:
  explicit RelationshipsHandler(std::string_view source_part) : source_part_(source_part) {}

  void start_element(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "Relationship") return;
    const char* id = attributes.find("Id");
    const char* type = attributes.find("Type");
    const char* target = attributes.find("Target");
    const char* mode = attributes.find("TargetMode");
    // An element lacking one of the three attributes is skipped without an error. External targets
    // are addresses outside the package, so resolving them as part names would be meaningless.
    if (!id || !type || !target || (mode && std::string_view(mode) == "External")) return;
    relationships.push_back({id, type, resolve_part_name(source_part_, target)});
  }
  void end_element(std::string_view) override {}

  std::vector<Relationship> relationships;

 private:
  // Only a view: the name given to the constructor must outlive the handler.
  std::string_view source_part_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::vector<Relationship> read_relationships(ZipReader& zip, std::string_view source_part) {
  const std::string part = relationships_part(source_part);
  if (!zip.contains(part)) return {};
  XmlReader reader;
  RelationshipsHandler handler(source_part);
  reader.parse(zip, part, handler);
  // A member of a local object is not moved implicitly on return; without std::move the vector
  // would be copied.
  return std::move(handler.relationships);
}

bool relationship_is(const Relationship& relationship, std::string_view kind) {
  const std::string_view type = relationship.type;
  // The size test is strict so that a character is left before the suffix. That character must be
  // "/", which keeps ".../xworksheet" from matching "worksheet".
  return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
         type[type.size() - kind.size() - 1] == '/';
}

std::string resolve_part_name(std::string_view source_part, std::string_view target) {
  // The segments are views into the two arguments; text is copied only when the result is joined.
  std::vector<std::string_view> segments;
  auto push_path = [&](std::string_view path) {
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view segment = path.substr(0, slash);
      if (segment == "..") {
        // A ".." with nothing left to remove is ignored, so a path cannot climb above the package
        // root.
        if (!segments.empty()) segments.pop_back();
      } else if (!segment.empty() && segment != ".") {
        segments.push_back(segment);
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
  };
  // From "xl/worksheets/sheet1.xml" the folder pushes "xl" and "worksheets"; target
  // "../drawings/drawing1.xml" then pops one and yields "xl/drawings/drawing1.xml". A target with
  // a leading "/" starts from an empty stack.
  if (target.empty() || target.front() != '/') {
    const std::size_t slash = source_part.rfind('/');
    if (slash != std::string_view::npos) push_path(source_part.substr(0, slash));
  }
  push_path(target);
  std::string out;
  for (const auto& segment : segments) {
    if (!out.empty()) out.push_back('/');
    out.append(segment);
  }
  return out;
}

}  // namespace tarvena::xlsx
