/*
 * Builds the parts of a Word package as strings and stores them in a Package. build_document keeps
 * two growing strings, the content types and the main part's relationships, which start with the
 * fixed parts; an optional part with content adds its entries to them, and a header or footer also
 * adds a reference for the section properties. The closing tags are put on only when the strings
 * are stored, so optional parts have to be handled before that. Fragments of the caller go in as
 * raw XML, while the run texts of paragraph_xml are escaped.
 */
#include "docx/builder.h"

#include <fmt/format.h>

namespace tarvena::docx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Declared on the root of the document, styles, settings and optional XML parts, so fragments can
// use w, r, wp, a and pic as they are. A fragment with another prefix has to declare it itself.
constexpr const char* kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
// Ends with the slash, so a short kind completes it: "styles" gives the relationship type of the
// styles part.
constexpr const char* kRelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kTypeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// For element text: quotes pass unchanged, so the result does not suit a quoted attribute value.
// Text that is already escaped is escaped again, "&lt;" becoming "&amp;lt;".
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The extra styles follow "Normal", the default paragraph style. Font size counts half-points, so
// 24 is 12 pt; spacing counts twentieths of a point, so 120 is 6 pt after a paragraph.
std::string styles_xml(const std::string& extra) {
  return fmt::format(
      "{}<w:styles {}><w:docDefaults><w:rPrDefault><w:rPr>"
      "<w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\" w:cs=\"Liberation Serif\"/>"
      "<w:sz w:val=\"24\"/><w:lang w:val=\"ru-RU\"/></w:rPr></w:rPrDefault>"
      "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "{}</w:styles>",
      kDeclaration, kNamespaces, extra);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string paragraph_xml(const std::vector<std::string>& runs, const std::string& run_properties) {
  std::string out = "<w:p>";
  for (const auto& run : runs) {
    // The preserve attribute keeps blanks at the ends of a run, which matter when one text is
    // split over several. The run properties are raw XML and are repeated for each run.
    out += fmt::format("<w:r>{}<w:t xml:space=\"preserve\">{}</w:t></w:r>",
                       run_properties.empty() ? "" : "<w:rPr>" + run_properties + "</w:rPr>", escape(run));
  }
  return out + "</w:p>";
}

// The id must be one that the document's relationships hold, such as the id of an entry in the
// images. The size is written twice, for the inline extent and for the shape itself; 914400 EMU
// are one inch.
std::string picture_xml(const std::string& relationship_id, int drawing_id, long cx, long cy) {
  return fmt::format(
      "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
      "<wp:extent cx=\"{2}\" cy=\"{3}\"/><wp:docPr id=\"{1}\" name=\"Picture {1}\"/>"
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"{1}\" name=\"Picture {1}\"/><pic:cNvPicPr/></pic:nvPicPr>"
      "<pic:blipFill><a:blip r:embed=\"{0}\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
      "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"{2}\" cy=\"{3}\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
      "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>",
      relationship_id, drawing_id, cx, cy);
}

// The page is A4 in twentieths of a point: 11906 / 1440 inches is 210 mm, and the left margin of
// 1701 is 30 mm.
Package build_document(const DocumentParts& parts) {
  Package package;
  // Images need no override of their own, because the default for the png extension covers them.
  std::string types = fmt::format(
      "{0}<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"{1}document.main+xml\"/>"
      "<Override PartName=\"/word/styles.xml\" ContentType=\"{1}styles+xml\"/>"
      "<Override PartName=\"/word/settings.xml\" ContentType=\"{1}settings+xml\"/>",
      kDeclaration, kTypeBase);
  // These ids share one part with the ids of the images and optional parts, so an image id must
  // not repeat any of them.
  std::string relationships = fmt::format(
      "{0}<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdStyles\" Type=\"{1}styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rIdSettings\" Type=\"{1}settings\" Target=\"settings.xml\"/>",
      kDeclaration, kRelationshipBase);
  std::string section_references;
  // One kind names both the content type and the relationship type, so this fits only parts where
  // the two words agree, as with "header".
  auto add_part = [&](const std::string& name, const std::string& kind, const std::string& id, const std::string& xml) {
    package.set("word/" + name, xml);
    types += fmt::format("<Override PartName=\"/word/{}\" ContentType=\"{}{}+xml\"/>", name, kTypeBase, kind);
    relationships += fmt::format("<Relationship Id=\"{}\" Type=\"{}{}\" Target=\"{}\"/>", id, kRelationshipBase, kind, name);
  };
  if (!parts.header.empty()) {
    add_part("header1.xml", "header", "rIdHeader",
             fmt::format("{}<w:hdr {}>{}</w:hdr>", kDeclaration, kNamespaces, parts.header));
    // The relationship alone does not put a header on the page; the section properties have to
    // refer to it by the same id.
    section_references += "<w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>";
  }
  if (!parts.footer.empty()) {
    add_part("footer1.xml", "footer", "rIdFooter",
             fmt::format("{}<w:ftr {}>{}</w:ftr>", kDeclaration, kNamespaces, parts.footer));
    section_references += "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
  }
  if (!parts.numbering.empty()) {
    add_part("numbering.xml", "numbering", "rIdNumbering",
             fmt::format("{}<w:numbering {}>{}</w:numbering>", kDeclaration, kNamespaces, parts.numbering));
  }
  if (!parts.footnotes.empty()) {
    // The two separator notes take the ids -1 and 0, so the caller's footnotes should start at 1.
    add_part("footnotes.xml", "footnotes", "rIdFootnotes",
             fmt::format("{}<w:footnotes {}>"
                         "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                         "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/>"
                         "</w:r></w:p></w:footnote>{}</w:footnotes>",
                         kDeclaration, kNamespaces, parts.footnotes));
  }
  // The id doubles as the file name: "rIdPic" is stored as word/media/rIdPic.png and related under
  // rIdPic.
  for (const auto& [id, bytes] : parts.images) {
    package.set("word/media/" + id + ".png", bytes);
    relationships += fmt::format("<Relationship Id=\"{}\" Type=\"{}image\" Target=\"media/{}.png\"/>", id,
                                 kRelationshipBase, id);
  }
  package.set("[Content_Types].xml", types + "</Types>");
  package.set("_rels/.rels",
              fmt::format("{}<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"{}officeDocument\" Target=\"word/document.xml\"/>"
                          "</Relationships>",
                          kDeclaration, kRelationshipBase));
  package.set("word/document.xml",
              fmt::format("{}<w:document {}><w:body>{}<w:sectPr>{}<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                          "<w:pgMar w:top=\"1134\" w:right=\"850\" w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" "
                          "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>",
                          kDeclaration, kNamespaces, parts.body, section_references));
  package.set("word/_rels/document.xml.rels", relationships + "</Relationships>");
  package.set("word/styles.xml", styles_xml(parts.styles));
  package.set("word/settings.xml", fmt::format("{}<w:settings {}><w:defaultTabStop w:val=\"708\"/></w:settings>",
                                               kDeclaration, kNamespaces));
  return package;
}

// With the other fields empty the package holds six parts: content types, package relationships,
// document, its relationships, styles and settings.
Package build_document(const std::string& body) {
  DocumentParts parts;
  parts.body = body;
  return build_document(parts);
}

}  // namespace tarvena::docx
