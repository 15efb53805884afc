/*
 * Builds the two document property parts as strings: the application part lists the sheet titles
 * in the order given, and the core part names a creator and nothing else.
 */
#include "xlsx/write_doc_props.h"

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

namespace {
// Written both as the application and as the creator.
constexpr std::string_view kApplication = "Тарвена Отчеты";
}  // namespace

std::string app_properties_xml(const std::vector<std::string>& sheet_names) {
  std::string out(kXmlDeclaration);
  out +=
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>";
  append_attribute(out, kApplication);
  out += "</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>";
  // The vector has size 2 because a heading and its count are two variants. With three sheets the
  // count is 3, the titles vector below has size 3, and three titles follow; these numbers must
  // agree.
  out += "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
         "</vt:variant><vt:variant><vt:i4>";
  append_unsigned(out, sheet_names.size());
  out += "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"";
  append_unsigned(out, sheet_names.size());
  out += "\" baseType=\"lpstr\">";
  for (const std::string& name : sheet_names) {
    out += "<vt:lpstr>";
    append_attribute(out, name);
    out += "</vt:lpstr>";
  }
  out += "</vt:vector></TitlesOfParts></Properties>";
  return out;
}

std::string core_properties_xml() {
  std::string out(kXmlDeclaration);
  out +=
      "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<dc:creator>";
  append_attribute(out, kApplication);
  out += "</dc:creator></cp:coreProperties>";
  return out;
}

}  // namespace tarvena::xlsx
