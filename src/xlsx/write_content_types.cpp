/*
 * Builds the list that tells a reader the content type of each part in the package, as one string.
 * The Default entries cover parts by extension, and the Override entries name single parts whose
 * type differs from plain XML.
 */
#include "xlsx/write_content_types.h"

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

std::string content_types_xml(std::size_t sheet_count, bool shared_strings) {
  std::string out(kXmlDeclaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  // Sheet parts are numbered from 1 without gaps; the names must match the targets that
  // workbook_relationships_xml writes.
  for (std::size_t i = 1; i <= sheet_count; ++i) {
    out += "<Override PartName=\"/xl/worksheets/sheet";
    append_unsigned(out, i);
    out += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  // Listed on request, so the flag must agree with whether the package really holds this part and
  // with the flag given to workbook_relationships_xml.
  if (shared_strings) {
    out +=
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  }
  out +=
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "<Override PartName=\"/docProps/app.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
      "</Types>";
  return out;
}

}  // namespace tarvena::xlsx
