/*
 * Turns package parts into XML trees and back, and works out which part a relationship points to.
 * Reading goes through parse_xml, which limits the item count before the tree is built and the
 * nesting after it. Part names carry no leading slash here, while content types and absolute
 * targets do, so helpers convert between the two forms. ContentTypes and Relationships hold their
 * own copies of what they read: edits reach the package only when store is called.
 * check_word_package combines these to examine a whole package.
 */
#include "docx/opc.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>

namespace tarvena::docx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// Keeps blanks between and inside elements, the declaration and comments; DTDs are never
// read (pugixml expands no entities but the predefined and numeric ones).
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;

std::string_view folder_of(std::string_view part_name) {
  const auto slash = part_name.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : part_name.substr(0, slash);
}

// Empty segments are kept, and callers skip them: "/word//a.xml" gives "", "word", "", "a.xml".
// Even an empty path gives one empty segment, so callers test a folder for emptiness first.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

// "/word/document.xml": part names as content types write them.
std::string absolute_name(std::string_view part_name) {
  std::string out;
  out.reserve(part_name.size() + 1);
  out += '/';
  out += part_name;
  return out;
}

// The last dot counts only when it comes after the last slash, so "a.b/file" has no extension.
// Lower case lets "image1.PNG" match a default for "png".
std::string extension_of(std::string_view part_name) {
  const auto dot = part_name.rfind('.');
  const auto slash = part_name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(part_name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// How many elements deep a tree goes (the root counts as one), found without recursion.
std::size_t depth_of(pugi::xml_node root) {
  // With a holding b and c, and c holding d, depth runs 1, 2, 1, 2, 3, so the answer is 3.
  std::size_t deepest = 0;
  std::size_t depth = 0;
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element) deepest = std::max(deepest, ++depth);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    if (node.type() == pugi::node_element) --depth;
    // Climbs until an ancestor has a next sibling. Stopping at root keeps the walk inside this
    // tree even when root has siblings of its own.
    while (node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;  // leaving an element: only elements have children
    }
    if (node == root) break;
    node = node.next_sibling();
  }
  return deepest;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A target with its percent escapes decoded and backslashes read as slashes, as a lenient
// reader would take it.
std::string decoded_target(std::string_view target) {
  std::string out;
  for (std::size_t i = 0; i < target.size(); ++i) {
    // Both digits must be there and valid: "%2E" gives 2 * 16 + 14 = 46, a dot, while "%2" or
    // "%zz" stays as written. Decoding runs once, so "%252E" becomes "%2E" and no further.
    if (target[i] == '%' && i + 2 < target.size() && hex_value(target[i + 1]) >= 0 && hex_value(target[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(target[i + 1]) * 16 + hex_value(target[i + 2]));
      i += 2;
    } else {
      out += target[i] == '\\' ? '/' : target[i];
    }
  }
  return out;
}

// A colon before the first slash marks a scheme, so "mailto:x" and "C:/x" count, while
// "media/a:b.png" does not. A colon at the very start is no scheme.
bool has_scheme(std::string_view target) {
  const auto colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto slash = target.find('/');
  return slash == std::string_view::npos || colon < slash;
}

constexpr std::string_view kWordMainTypes[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};

// "word/_rels/document.xml.rels" -> "word/document.xml"; "_rels/.rels" -> "" (the package).
std::optional<std::string> source_of_rels(std::string_view rels_part) {
  if (!rels_part.ends_with(".rels")) return std::nullopt;
  const auto slash = rels_part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : rels_part.substr(0, slash);
  if (folder != "_rels" && !folder.ends_with("/_rels")) return std::nullopt;
  // The 5 is the length of ".rels". For "word/_rels/document.xml.rels" this leaves "document.xml",
  // and the parent below keeps its slash as "word/", so the two join without a separator.
  const std::string_view file = rels_part.substr(slash + 1, rels_part.size() - slash - 1 - 5);
  const std::string_view parent = folder.substr(0, folder.size() - std::string_view("_rels").size());
  return std::string(parent) + std::string(file);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

pugi::xml_document parse_xml(std::string_view data, std::string_view part_name, const XmlLimits& limits) {
  // Every element starts with "<" and every attribute holds a "=": counting them bounds the
  // memory of the tree before it is built.
  const auto items = static_cast<std::size_t>(std::count(data.begin(), data.end(), '<') +
                                              std::count(data.begin(), data.end(), '='));
  // The count can exceed the real number, since closing tags and "=" inside text are counted as
  // well.
  if (items > limits.max_items) {
    throw DamagedDocument(fmt::format("В части «{}» слишком много элементов (больше {})", part_name, limits.max_items));
  }
  pugi::xml_document document;
  // The bytes are read as UTF-8 whatever encoding the declaration names; load_buffer copies them,
  // so `data` need not outlive the tree.
  const auto result = document.load_buffer(data.data(), data.size(), kParseFlags, pugi::encoding_utf8);
  if (!result) throw DamagedDocument(fmt::format("Часть «{}» повреждена: {}", part_name, result.description()));
  if (!document.document_element()) throw DamagedDocument(fmt::format("Часть «{}» пуста", part_name));
  // Depth can only be measured once the tree exists. The limit itself is allowed: with max_depth
  // 512, 512 levels pass and 513 throw.
  if (depth_of(document.document_element()) > limits.max_depth) {
    throw DamagedDocument(
        fmt::format("В части «{}» элементы вложены друг в друга глубже {} уровней", part_name, limits.max_depth));
  }
  return document;
}

pugi::xml_document parse_part(const Package& package, std::string_view part_name, const XmlLimits& limits) {
  return parse_xml(package.part(part_name), part_name, limits);
}

std::string write_xml(const pugi::xml_document& document) {
  std::ostringstream out;
  // format_no_declaration only stops pugixml from adding a declaration of its own; one held in the
  // tree is still written.
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(out).str();
}

// An empty result means either that the namespace is the default one or that root does not declare
// it; declarations further down are not looked at.
std::string prefix_for(const pugi::xml_node& root, std::string_view ns) {
  for (const auto& attribute : root.attributes()) {
    const std::string_view name = attribute.name();
    if (attribute.value() != ns) continue;
    if (name == "xmlns") return {};
    if (name.starts_with("xmlns:")) return std::string(name.substr(6));
  }
  return {};
}

std::string word_prefix(const pugi::xml_node& root) {
  // The transitional namespace is tried first, so it wins when a root declares both. "xmlns:w"
  // yields "w" by dropping the 6 characters of "xmlns:".
  for (const auto ns : {kWordNs, kWordStrictNs}) {
    for (const auto& attribute : root.attributes()) {
      const std::string_view name = attribute.name();
      if (attribute.value() == ns && name.starts_with("xmlns")) return name == "xmlns" ? "" : std::string(name.substr(6));
    }
  }
  return "w";
}

std::string word_qualifier(const pugi::xml_node& root) {
  const std::string prefix = word_prefix(root);
  // With a default namespace there is no prefix, and a lone colon would make names such as ":body"
  // that match nothing.
  return prefix.empty() ? prefix : prefix + ":";
}

pugi::xml_node find_body(const pugi::xml_document& document) {
  const auto root = document.document_element();
  const auto body = root.child((word_qualifier(root) + "body").c_str());
  if (!body) throw DamagedDocument("В документе нет тела текста");
  return body;
}

std::string_view local_name(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string rels_name(std::string_view part_name) {
  const auto folder = folder_of(part_name);
  const auto file = part_name.substr(folder.empty() ? 0 : folder.size() + 1);
  return folder.empty() ? fmt::format("_rels/{}.rels", file) : fmt::format("{}/_rels/{}.rels", folder, file);
}

// A target starting with a slash is taken from the package root, others from the folder of the
// holding part. From "word/document.xml", "../media/a.png" starts with "word" on the stack, drops
// it and gives "media/a.png".
std::string resolve_target(std::string_view part_name, std::string_view target) {
  std::vector<std::string> stack;
  if (!target.starts_with('/')) {
    const auto folder = folder_of(part_name);
    if (!folder.empty()) stack = split_path(folder);
  }
  for (const auto& segment : split_path(target)) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // Climbing above the root is ignored here rather than refused; target_inside_package is the
      // check that rejects such a target.
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(segment);
  }
  std::string out;
  for (const auto& segment : stack) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

std::string relative_target(std::string_view source_part, std::string_view part_name) {
  const auto folder = folder_of(source_part);
  // The slash test keeps "word2/a.xml" from passing as a member of folder "word". Inside that
  // folder "word/media/a.png" becomes "media/a.png"; elsewhere the absolute form is returned,
  // which resolve_target also reads.
  if (!folder.empty() && part_name.starts_with(folder) && part_name.size() > folder.size() &&
      part_name[folder.size()] == '/') {
    return std::string(part_name.substr(folder.size() + 1));
  }
  return absolute_name(part_name);
}

std::string main_part(const Package& package) {
  const Relationships relationships(package, "");
  for (const auto& item : relationships.items()) {
    // Comparing only the last segment of the type accepts transitional and strict packages alike.
    // A relationship whose part is absent is passed over.
    if (!item.external && Relationships::short_type(item.type) == "officeDocument") {
      const std::string part = resolve_target("", item.target);
      if (package.has(part)) return part;
    }
  }
  if (package.has("word/document.xml")) return "word/document.xml";
  throw DamagedDocument("В файле нет текста документа Word");
}

bool target_inside_package(std::string_view part_name, std::string_view target) {
  // The check works on the decoded form, so "%2E%2E/" counts as a climb and a drive path like
  // "C:\x" as a scheme.
  const std::string decoded = decoded_target(target);
  if (has_scheme(decoded)) return false;
  std::size_t depth = 0;
  if (!decoded.starts_with('/')) {
    const auto folder = folder_of(part_name);
    if (!folder.empty()) depth = split_path(folder).size();
  }
  for (const auto& segment : split_path(decoded)) {
    if (segment.empty() || segment == ".") continue;
    if (segment != "..") {
      // Climbing from depth 0 would leave the package. From "word/document.xml" depth starts at 1:
      // "../a.xml" goes 0, 1 and stays inside, while "../../a.xml" fails on its second step, even
      // if later segments led back in.
      ++depth;
    } else if (depth-- == 0) {
      return false;
    }
  }
  return true;
}

void check_word_package(const Package& package) {
  const std::string main = main_part(package);
  const std::string type = ContentTypes(package).type_of(main);
  if (std::find(std::begin(kWordMainTypes), std::end(kWordMainTypes), type) == std::end(kWordMainTypes)) {
    throw DamagedDocument(fmt::format("Это не документ Word (основная часть «{}» — {})", main,
                                      type.empty() ? std::string("неизвестного типа") : type));
  }
  // Goes through relationship parts by name, not just those reachable from the main part, so one
  // whose source part is absent is examined too.
  for (const auto& name : package.names()) {
    const auto source = source_of_rels(name);
    if (!source) continue;
    const Relationships relationships(package, *source);
    for (const auto& item : relationships.items()) {
      if (!item.external && !target_inside_package(*source, item.target)) {
        throw DamagedDocument(fmt::format("Связь «{}» в части «{}» ведёт за пределы документа", item.target, name));
      }
    }
  }
}

ContentTypes::ContentTypes(const Package& package) : document_(parse_part(package, kContentTypesName)) {}

std::string ContentTypes::type_of(std::string_view part_name) const {
  const std::string absolute = absolute_name(part_name);
  const auto root = document_.document_element();
  // Overrides are searched to the end before a default is considered, so their order in the part
  // does not matter.
  for (const auto& node : root.children()) {
    if (local_name(node) == "Override" && node.attribute("PartName").value() == absolute) {
      return node.attribute("ContentType").value();
    }
  }
  const std::string ext = extension_of(part_name);
  for (const auto& node : root.children()) {
    if (local_name(node) != "Default") continue;
    std::string candidate = node.attribute("Extension").value();
    for (char& c : candidate) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (candidate == ext) return node.attribute("ContentType").value();
  }
  return {};
}

// Changes an existing override in place so that no second one is added for the part. type_of sees
// the change at once, the package only after store.
void ContentTypes::set_override(std::string_view part_name, std::string_view type) {
  const std::string absolute = absolute_name(part_name);
  auto root = document_.document_element();
  for (auto node : root.children()) {
    if (local_name(node) == "Override" && node.attribute("PartName").value() == absolute) {
      node.attribute("ContentType").set_value(std::string(type).c_str());
      return;
    }
  }
  auto node = root.append_child("Override");
  node.append_attribute("PartName").set_value(absolute.c_str());
  node.append_attribute("ContentType").set_value(std::string(type).c_str());
}

void ContentTypes::store(Package& package) const { package.set(kContentTypesName, write_xml(document_)); }

Relationships::Relationships(const Package& package, std::string_view part_name) : part_name_(part_name) {
  const std::string name = rels_name(part_name);
  if (!package.has(name)) return;
  const auto document = parse_part(package, name);
  for (const auto& node : document.document_element().children()) {
    if (local_name(node) != "Relationship") continue;
    // Missing attributes read as empty strings, so without a TargetMode the relationship is
    // internal.
    items_.push_back(Relationship{node.attribute("Id").value(), node.attribute("Type").value(),
                                  node.attribute("Target").value(),
                                  std::string_view(node.attribute("TargetMode").value()) == "External"});
  }
}

// The pointer goes into items_: a later add or put can invalidate it or change what it shows.
const Relationship* Relationships::find(std::string_view id) const {
  for (const auto& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

std::string Relationships::add(std::string_view type, std::string_view target, bool external) {
  // Starts after the current count and moves on while the id is taken: with rId1 and rId3 held, it
  // tries rId3, then returns rId4.
  std::size_t number = items_.size() + 1;
  std::string id;
  do {
    id = fmt::format("rId{}", number++);
  } while (find(id) != nullptr);
  items_.push_back(Relationship{id, std::string(type), std::string(target), external});
  return id;
}

// Replacing keeps the item's position, so the written order stays the same.
void Relationships::put(Relationship relationship) {
  for (auto& item : items_) {
    if (item.id == relationship.id) {
      item = std::move(relationship);
      return;
    }
  }
  items_.push_back(std::move(relationship));
}

// Builds the whole part anew from items_ and replaces the stored one; an empty list still writes a
// part with a bare root. The declaration is added by hand because write_xml supplies none.
void Relationships::store(Package& package) const {
  pugi::xml_document document;
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  auto root = document.append_child("Relationships");
  root.append_attribute("xmlns").set_value(std::string(kPackageRelationshipsNs).c_str());
  for (const auto& item : items_) {
    auto node = root.append_child("Relationship");
    node.append_attribute("Id").set_value(item.id.c_str());
    node.append_attribute("Type").set_value(item.type.c_str());
    node.append_attribute("Target").set_value(item.target.c_str());
    if (item.external) node.append_attribute("TargetMode").set_value("External");
  }
  package.set(rels_name(part_name_), write_xml(document));
}

std::string_view Relationships::short_type(std::string_view type) {
  const auto slash = type.rfind('/');
  return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

}  // namespace tarvena::docx
