/*
 * Builds the relationship parts through which a reader finds its way from the package to the
 * workbook, and from there to the sheets, styles and shared strings. Both public functions open
 * the root element, append numbered entries and close it.
 */
#include "xlsx/write_relationships.h"

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kRelationshipsPackage = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kOfficeRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Type and target are written without escaping, so callers must pass text that is valid inside an
// attribute, as the constants and numbered names here are.
void append_relationship(std::string& out, std::size_t id, std::string_view type, std::string_view target) {
  out += "<Relationship Id=\"rId";
  append_unsigned(out, id);
  out += "\" Type=\"";
  out += type;
  out += "\" Target=\"";
  out += target;
  out += "\"/>";
}

std::string open_relationships() {
  std::string out(kXmlDeclaration);
  out += "<Relationships xmlns=\"";
  out += kRelationshipsPackage;
  out += "\">";
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string package_relationships_xml() {
  std::string out = open_relationships();
  append_relationship(out, 1, std::string(kOfficeRelationship) + "officeDocument", "xl/workbook.xml");
  // This type lies under the package namespace, not under the office one, so it is spelled out in
  // full.
  append_relationship(out, 2, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                      "docProps/core.xml");
  append_relationship(out, 3, std::string(kOfficeRelationship) + "extended-properties", "docProps/app.xml");
  out += "</Relationships>";
  return out;
}

std::string workbook_relationships_xml(std::size_t sheet_count, bool shared_strings) {
  std::string out = open_relationships();
  // Ids follow the sheet number, so whoever refers to sheet 2 must use rId2. Targets are relative
  // to the xl folder.
  for (std::size_t i = 1; i <= sheet_count; ++i) {
    append_relationship(out, i, std::string(kOfficeRelationship) + "worksheet",
                        "worksheets/sheet" + std::to_string(i) + ".xml");
  }
  // The ids continue after the sheets: with three sheets the styles get rId4 and the shared
  // strings rId5.
  append_relationship(out, sheet_count + 1, std::string(kOfficeRelationship) + "styles", "styles.xml");
  if (shared_strings) {
    append_relationship(out, sheet_count + 2, std::string(kOfficeRelationship) + "sharedStrings", "sharedStrings.xml");
  }
  out += "</Relationships>";
  return out;
}

}  // namespace tarvena::xlsx
