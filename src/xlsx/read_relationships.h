// Relationship parts (_rels/*.rels): which part a relationship id or type points to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

struct Relationship {
  std::string id;
  std::string type;    // a URI; compare by its last segment (relationship_is)
  std::string target;  // the part's name inside the package, already resolved
};

// The relationships of `source_part` ("" for the package itself); empty when the package
// has no relationship part for it.
std::vector<Relationship> read_relationships(ZipReader& zip, std::string_view source_part);

// True when the relationship's type ends in "/<kind>" ("officeDocument", "worksheet", …),
// which covers both the transitional and the strict namespaces.
bool relationship_is(const Relationship& relationship, std::string_view kind);

// The part a target names, relative to the folder of `source_part` unless it starts with
// "/"; "." and ".." segments resolved.
std::string resolve_part_name(std::string_view source_part, std::string_view target);

}  // namespace tarvena::xlsx
