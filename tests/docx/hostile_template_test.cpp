// Templates that are no Word document, lead out of their package, nest or expand without
// bound: each is refused as a damaged document instead of crashing or exhausting memory.
#include <gtest/gtest.h>

#include "base/paths.h"
#include "docx/builder.h"
#include "docx/composer.h"
#include "docx/docx_test_helpers.h"
#include "docx/opc.h"
#include "docx/template.h"
#include "support/test_support.h"

namespace tarvena::docx {
namespace {

using testing::paragraph_texts;

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A body holding one placeholder paragraph inside `depth` elements nested in one another.
std::string nested_body(std::size_t depth) {
  return repeated("<w:sdt><w:sdtContent>", depth / 2) + paragraph_xml({"{{ФИО}}"}) +
         repeated("</w:sdtContent></w:sdt>", depth / 2);
}

Package with_part(Package package, const std::string& name, const std::string& data) {
  package.set(name, data);
  return package;
}

std::string relationships_with(const std::string& target) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\""
         " Target=\"" + target + "\"/></Relationships>";
}

TEST(HostileTemplate, DeepNestingIsWalkedWithoutRecursionAndRefusedPastTheLimit) {
  // Deep enough for a recursive walk to overflow the stack, yet under a megabyte: the
  // zip's own ratio check does not catch it.
  EXPECT_THROW(Template::from_package(build_document(nested_body(150'000))), DamagedDocument);

  // Within the limit the same template renders, and the composer walks it too.
  const Template deep = Template::from_package(build_document(nested_body(500)));
  const Package rendered = deep.render({{"ФИО", "Иванов"}});
  EXPECT_EQ(paragraph_texts(rendered), std::vector<std::string>{"Иванов"});
  Composer composer(rendered);
  composer.append(rendered);
  EXPECT_EQ(paragraph_texts(composer.result()), (std::vector<std::string>{"Иванов", "Иванов"}));

  TemplateLimits shallow;
  shallow.xml.max_depth = 100;
  EXPECT_THROW(Template::from_package(build_document(nested_body(120)), shallow), DamagedDocument);
}

TEST(HostileTemplate, PartsAndDocumentsPastTheLimitsAreRefused) {
  // Stand-ins, at lowered limits, for forty million empty paragraphs small when zipped.
  TemplateLimits limits;
  limits.xml.max_items = 1000;
  limits.max_document_size = 16 * 1024;
  const std::string many = repeated("<w:p/>", 1200);
  EXPECT_THROW(Template::from_package(build_document(many + paragraph_xml({"{{ФИО}}"})), limits), DamagedDocument);
  EXPECT_THROW(Template::from_package(build_document(repeated("<w:p/>", 3000)), limits), DocumentTooLarge);
  EXPECT_NO_THROW(Template::from_package(build_document(repeated("<w:p/>", 300) + paragraph_xml({"{{ФИО}}"})), limits));

  // One placeholder repeated 16 000 times over a long text, at the usual limits: refused
  // before anything is built, and the size is known beforehand.
  const Template repeats = Template::from_package(build_document(repeated(paragraph_xml({"{{ФИО}}"}), 16'000)));
  const Values long_text{{"ФИО", repeated("ж", 5'000)}};
  EXPECT_GT(repeats.rendered_size(long_text), repeats.limits().max_document_size);
  EXPECT_THROW(repeats.render(long_text), DocumentTooLarge);
  const Values short_text{{"ФИО", "Иванов & Ко\nдалее"}};
  const Package rendered = repeats.render(short_text);
  EXPECT_EQ(repeats.rendered_size(short_text), rendered.part("word/document.xml").size());
}

TEST(HostileTemplate, ThousandsOfPlaceholdersInOneParagraphAcrossRuns) {
  // Pieces that start, end and hold several placeholders, filled in one pass.
  std::vector<std::string> runs;
  for (int i = 0; i < 3000; ++i) {
    for (const char* piece : {"x{{ФИО", "}}y{{Гр", "уппа}}{{ФИО}}", "", "z"}) runs.emplace_back(piece);
  }
  const Template many = Template::from_package(build_document(paragraph_xml(runs)));
  const Package rendered = many.render({{"ФИО", "Ив"}, {"Группа", "ТМ"}});
  EXPECT_EQ(paragraph_texts(rendered), std::vector<std::string>{repeated("xИвyТМИвz", 3000)});
}

TEST(HostileTemplate, NotAWordDocumentOrLeadingOutOfItsPackage) {
  const Package good = build_document(paragraph_xml({"{{ФИО}}"}));
  const std::string types = good.part("[Content_Types].xml");
  const std::string word_type = "wordprocessingml.document.main+xml";
  const auto at = types.find(word_type);
  ASSERT_NE(at, std::string::npos);
  std::string workbook_types = types;
  workbook_types.replace(at, word_type.size(), "spreadsheetml.sheet.main+xml");

  struct Case {
    std::string what;
    Package package;
  } cases[] = {
      {"workbook main part", with_part(good, "[Content_Types].xml", workbook_types)},
      {"parent of the package", with_part(good, "word/_rels/document.xml.rels", relationships_with("../../etc/passwd"))},
      {"escaped dots", with_part(good, "word/_rels/document.xml.rels", relationships_with("%2e%2E/%2E%2e/etc/passwd"))},
      {"backslashes", with_part(good, "word/_rels/document.xml.rels", relationships_with("..\\..\\etc\\passwd"))},
      {"absolute address", with_part(good, "word/_rels/document.xml.rels", relationships_with("file:///etc/passwd"))},
      {"package relationships", with_part(good, "_rels/.rels",
                                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                          "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                                          "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                          "Target=\"word/document.xml\"/><Relationship Id=\"rId2\" Type=\"x\" "
                                          "Target=\"../x.xml\"/></Relationships>")},
  };
  for (const auto& c : cases) EXPECT_THROW(Template::from_package(c.package), DamagedDocument) << c.what;

  // Targets that stay inside, also external links, are fine.
  for (const std::string target : {"media/image1.png", "/word/media/image1.png", "../customXml/item1.xml"}) {
    EXPECT_TRUE(target_inside_package("word/document.xml", target)) << target;
    EXPECT_NO_THROW(Template::from_package(with_part(good, "word/_rels/document.xml.rels", relationships_with(target))))
        << target;
  }
  EXPECT_FALSE(target_inside_package("word/document.xml", "../../x"));
  EXPECT_FALSE(target_inside_package("", "../x"));
}

// A few hundred bytes whose directory declares a part of 128 MB, with a compressed size
// that passes the ratio check: damaged, found without setting aside the declared size.
TEST(HostileTemplate, SizeDeclaredBeyondTheData) {
  testing::TempDir dir;
  build_document(paragraph_xml({"{{ФИО}}"})).save(dir / "good.docx");
  std::string bytes = testing::read_file(dir / "good.docx");
  const auto central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put32(central + 20, 0xFFFFFF1Fu);  // compressed size
  put32(central + 24, 128u << 20);   // size
  EXPECT_THROW(Package::from_bytes(bytes), DamagedDocument);
  EXPECT_NO_THROW(Package::from_bytes(testing::read_file(dir / "good.docx")));
}

TEST(HostileTemplate, ManySmallPartsTogetherTooCompressed) {
  testing::TempDir dir;
  Package bomb = build_document(paragraph_xml({"{{ФИО}}"}));
  for (int i = 0; i < 20; ++i) bomb.set("word/media/zero" + std::to_string(i) + ".bin", std::string(100'000, '\0'));
  bomb.save(dir / "bomb.docx");
  PackageLimits limits;
  limits.whole_ratio_checked_size = 1u << 20;  // 2 MB in all, each part well under the part check
  EXPECT_THROW(Package::open(dir / "bomb.docx", limits), DamagedDocument);
  EXPECT_NO_THROW(Package::open(dir / "bomb.docx"));
}

}  // namespace
}  // namespace tarvena::docx
