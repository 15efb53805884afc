// The package's relationship parts (_rels/.rels and xl/_rels/workbook.xml.rels).
#pragma once

#include <cstddef>
#include <string>

namespace tarvena::xlsx {

// The package's own: the workbook and the document properties.
std::string package_relationships_xml();
// The workbook's: sheets rId1 … rIdN, then the styles, then the shared strings.
std::string workbook_relationships_xml(std::size_t sheet_count, bool shared_strings);

}  // namespace tarvena::xlsx
