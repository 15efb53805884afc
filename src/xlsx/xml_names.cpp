/*
 * Finds pugixml elements by name with the namespace prefix ignored, so "x:row" and "row" both
 * match "row". Namespaces themselves are not compared.
 */
#include "xlsx/xml_names.h"

namespace tarvena::xlsx {

std::string_view local_name_of(const char* name) {
  std::string_view s(name);
  const auto colon = s.find(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

// Keeps the colon, so the result can be put straight before a local name: "x:row" gives "x:".
std::string prefix_of(const char* name) {
  std::string_view s(name);
  const auto colon = s.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(s.substr(0, colon + 1));
}

pugi::xml_node child_named(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && local_name_of(child.name()) == local) return child;
  }
  // An empty node, which tests false, tells the caller nothing matched.
  return {};
}

std::vector<pugi::xml_node> children_named(pugi::xml_node parent, std::string_view local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && local_name_of(child.name()) == local) out.push_back(child);
  }
  return out;
}

}  // namespace tarvena::xlsx
