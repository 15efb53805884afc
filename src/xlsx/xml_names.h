// Elements and attributes of a package part found by their local names, whatever prefix the
// program that wrote the part gave its namespaces ("x:sheet", "sheet").
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tarvena::xlsx {

// "sheet" of "x:sheet".
std::string_view local_name_of(const char* name);
// "x:" of "x:sheet"; empty without a prefix.
std::string prefix_of(const char* name);
// The first child element with this local name; a null node when there is none.
pugi::xml_node child_named(pugi::xml_node parent, std::string_view local);
// Every child element with this local name, in order.
std::vector<pugi::xml_node> children_named(pugi::xml_node parent, std::string_view local);

}  // namespace tarvena::xlsx
