#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "base/errors.h"
#include "docx/builder.h"
#include "docx/composer.h"
#include "docx/docx_test_helpers.h"
#include "docx/library.h"
#include "docx/opc.h"
#include "docx/pdf_converter.h"
#include "docx/template.h"
#include "support/test_support.h"

namespace tarvena::docx {
namespace {

using testing::paragraph_texts;

std::string tiny_png() {
  // A valid 1×1 PNG, so that the office converter accepts the picture.
  static const unsigned char bytes[] = {
      137, 80, 78, 71, 13, 10, 26, 10, 0,   0,  0,  13, 73, 72,  68, 82,  0,   0,   0,  1,  0,   0,  0,
      1,   8,  2,  0,  0,  0,  144, 119, 83, 222, 0, 0,  0,  12,  73,  68,  65,  84,  120, 156, 99, 80, 112,
      56,  0,  0,  1,  164, 1, 33,  247, 22, 69, 240, 0, 0, 0,   0,   73,  69,  78,  68,  174, 66, 96, 130};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A certificate template as the program combines them: a picture, a numbered list, a
// hyperlink, a footnote, a bookmark, a header, and a page break at its end.
DocumentParts certificate_parts() {
  DocumentParts parts;
  parts.header = paragraph_xml({"Колледж"});
  parts.images = {{"rIdLogo", tiny_png()}};
  parts.numbering =
      "<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"1A2B3C4D\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
  parts.footnotes = "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Сноска {{ФИО}}</w:t></w:r></w:p></w:footnote>";
  const std::string item = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                           "<w:r><w:t>{{Пункт}}</w:t></w:r></w:p>";
  parts.body = picture_xml("rIdLogo", 1) +
               "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"start\"/><w:r><w:t>Справка {{ФИО}}</w:t></w:r>"
               "<w:bookmarkEnd w:id=\"0\"/><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>" +
               item + item;
  return parts;
}

struct Composed {
  Package result;
  std::vector<std::string> names;
};

Composed compose_three(const testing::TempDir& dir) {
  Package with_break = build_document(certificate_parts());
  append_page_break(with_break);
  const Template tpl = Template::from_package(with_break);
  const std::vector<std::string> names{"Аникин", "Борисова", "Власов"};
  std::vector<Package> rendered;
  for (const auto& name : names) rendered.push_back(tpl.render({{"ФИО", name}, {"Пункт", "пункт " + name}}));
  Composer composer(rendered.front());
  for (std::size_t i = 1; i < rendered.size(); ++i) composer.append(rendered[i]);
  composer.save(dir / "combined.docx");
  return {Package::open(dir / "combined.docx"), names};
}

TEST(Library, PageBreakGoesAfterTheLastParagraph) {
  Package document = build_document(paragraph_xml({"Первый"}) + paragraph_xml({"Последний"}));
  append_page_break(document);
  EXPECT_EQ(paragraph_texts(document), (std::vector<std::string>{"Первый", "Последний", "\f"}));
  const auto xml = parse_part(document, "word/document.xml");
  EXPECT_STREQ(find_body(xml).last_child().name(), "w:sectPr");
}

TEST(Composer, KeepsEveryDocumentWholeAndInOrder) {
  testing::TempDir dir;
  const auto [combined, names] = compose_three(dir);
  std::vector<std::string> expected;
  for (const auto& name : names) {
    expected.insert(expected.end(), {"", "Справка " + name, "пункт " + name, "пункт " + name, "\f"});
  }
  EXPECT_EQ(paragraph_texts(combined), expected);

  const auto xml = parse_part(combined, "word/document.xml");
  const auto body = find_body(xml);
  EXPECT_EQ(xml.select_nodes("//w:body/w:sectPr").size(), 1u);
  EXPECT_STREQ(body.last_child().name(), "w:sectPr");

  // The picture is shared: one media part, every reference resolving to it.
  const Relationships relationships(combined, "word/document.xml");
  std::set<std::string> images;
  for (const auto& found : xml.select_nodes("//a:blip")) {
    const auto* item = relationships.find(found.node().attribute("r:embed").value());
    ASSERT_NE(item, nullptr);
    images.insert(resolve_target("word/document.xml", item->target));
  }
  EXPECT_EQ(images, std::set<std::string>{"word/media/rIdLogo.png"});

  // Drawing ids stay unique.
  std::set<std::string> drawing_ids;
  for (const auto& found : xml.select_nodes("//wp:docPr")) drawing_ids.insert(found.node().attribute("id").value());
  EXPECT_EQ(drawing_ids.size(), 3u);

  // Each document's list restarts: three lists on three abstract definitions.
  std::set<std::string> lists;
  for (const auto& found : xml.select_nodes("//w:numId")) lists.insert(found.node().attribute("w:val").value());
  EXPECT_EQ(lists.size(), 3u);
  const auto numbering = parse_part(combined, "word/numbering.xml");
  EXPECT_EQ(numbering.select_nodes("//w:abstractNum").size(), 3u);
  for (const auto& list : lists) {
    EXPECT_TRUE(numbering.document_element().find_child_by_attribute("w:num", "w:numId", list.c_str())) << list;
  }

  // Each footnote reference points to its own document's note.
  const auto notes = parse_part(combined, "word/footnotes.xml");
  std::vector<std::string> note_texts;
  for (const auto& found : xml.select_nodes("//w:footnoteReference")) {
    const auto note = notes.document_element().find_child_by_attribute("w:footnote", "w:id",
                                                                       found.node().attribute("w:id").value());
    ASSERT_TRUE(note);
    note_texts.push_back(note.child("w:p").child("w:r").child("w:t").text().get());
  }
  EXPECT_EQ(note_texts, (std::vector<std::string>{"Сноска Аникин", "Сноска Борисова", "Сноска Власов"}));
}

TEST(Composer, AppendedHeadersOfInnerSectionsAndLinksComeAlong) {
  // A document with two sections: the first section's header is its own part.
  DocumentParts parts;
  parts.header = paragraph_xml({"Шапка {{Имя}}"});
  parts.body = "<w:p><w:r><w:t>{{Имя}}</w:t></w:r><w:pPr><w:sectPr><w:headerReference w:type=\"default\" "
               "r:id=\"rIdHeader\"/></w:sectPr></w:pPr></w:p>"
               "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>сайт</w:t></w:r></w:hyperlink></w:p>";
  Package base = build_document(parts);
  Relationships links(base, "word/document.xml");
  links.put({"rIdLink", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink",
             "https://example.org/", true});
  links.store(base);
  const Template tpl = Template::from_package(base);
  Composer composer(tpl.render({{"Имя", "первый"}}));
  composer.append(tpl.render({{"Имя", "второй"}}));
  const Package combined = composer.result();

  const auto xml = parse_part(combined, "word/document.xml");
  const Relationships relationships(combined, "word/document.xml");
  std::vector<std::string> headers;
  for (const auto& found : xml.select_nodes("//w:pPr/w:sectPr/w:headerReference")) {
    const auto* item = relationships.find(found.node().attribute("r:id").value());
    ASSERT_NE(item, nullptr);
    headers.push_back(paragraph_texts(combined, resolve_target("word/document.xml", item->target)).front());
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"Шапка первый", "Шапка второй"}));
  for (const auto& found : xml.select_nodes("//w:hyperlink")) {
    const auto* item = relationships.find(found.node().attribute("r:id").value());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->target, "https://example.org/");
    EXPECT_TRUE(item->external);
  }
  // Every new part has a content type.
  const ContentTypes types(combined);
  for (const auto& name : combined.names()) {
    if (!name.ends_with(".rels") && name != "[Content_Types].xml") {
      EXPECT_FALSE(types.type_of(name).empty()) << name;
    }
  }
}

TEST(Composer, OfficeOpensTheResultWithEveryRowOnItsOwnPage) {
  if (!find_office_program() || !testing::have_poppler()) GTEST_SKIP() << "LibreOffice or poppler-utils missing";
  testing::TempDir dir;
  const auto [combined, names] = compose_three(dir);
  PdfConverter converter;
  converter.convert(dir / "combined.docx", dir / "combined.pdf");
  // The office program shows no empty page for the final page break.
  ASSERT_EQ(testing::pdf_pages(dir / "combined.pdf"), 3);
  const std::string text = testing::pdf_text(dir / "combined.pdf");
  std::vector<std::string> pages;
  for (std::size_t from = 0, at; (at = text.find('\f', from)) != std::string::npos; from = at + 1) {
    pages.push_back(text.substr(from, at - from));
  }
  ASSERT_EQ(pages.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_NE(pages[i].find("Справка " + names[i]), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("2."), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("пункт " + names[i]), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("Сноска " + names[i]), std::string::npos) << pages[i];
    EXPECT_EQ(pages[i].find("3."), std::string::npos) << "numbering restarts on each page: " << pages[i];
  }
}

}  // namespace
}  // namespace tarvena::docx
