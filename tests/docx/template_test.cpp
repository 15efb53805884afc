#include <gtest/gtest.h>

#include <fstream>

#include "base/errors.h"
#include "docx/builder.h"
#include "docx/docx_test_helpers.h"
#include "docx/opc.h"
#include "docx/template.h"
#include "support/test_support.h"

namespace tarvena::docx {
namespace {

using testing::paragraph_texts;

Template template_of(const DocumentParts& parts) { return Template::from_package(build_document(parts)); }

Template template_with_body(const std::string& body) { return Template::from_package(build_document(body)); }

TEST(TemplateRender, PlaceholderSplitOverThreeRunsTakesTheFirstRunsFormatting) {
  // Word splits a placeholder typed with corrections into runs of their own formatting.
  const std::string body =
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Выдана {{</w:t></w:r>"
      "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> ФИ</w:t></w:r>"
      "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>О }} студенту</w:t></w:r></w:p>";
  const Package rendered = template_with_body(body).render({{"ФИО", "Иванов Иван"}});
  EXPECT_EQ(paragraph_texts(rendered), (std::vector<std::string>{"Выдана Иванов Иван студенту"}));

  const auto document = parse_part(rendered, "word/document.xml");
  const auto runs = document.select_nodes("//w:r");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_STREQ(runs[0].node().child("w:t").text().get(), "Выдана Иванов Иван");
  EXPECT_TRUE(runs[0].node().child("w:rPr").child("w:b"));
  EXPECT_STREQ(runs[1].node().child("w:t").text().get(), "");
  EXPECT_STREQ(runs[2].node().child("w:t").text().get(), " студенту");
  EXPECT_STREQ(runs[2].node().child("w:t").attribute("xml:space").value(), "preserve");
}

TEST(TemplateRender, HeaderFooterTablesAndTextBoxesAreFilled) {
  DocumentParts parts;
  parts.header = paragraph_xml({"Группа {{Группа}}"});
  parts.footer = paragraph_xml({"Страница для {{ФИО}}"});
  parts.body = "<w:tbl><w:tr><w:tc>" + paragraph_xml({"{{ФИО}}"}) + "</w:tc><w:tc>" + paragraph_xml({"{{Группа}}"}) +
               "</w:tc></w:tr></w:tbl>"
               "<w:p><w:r><w:t>Рамка: </w:t></w:r><w:r><w:pict><w:txbxContent>" +
               paragraph_xml({"{{", "Группа", "}}"}) + "</w:txbxContent></w:pict></w:r></w:p>";
  const Package rendered = template_of(parts).render({{"ФИО", "Петрова А.А."}, {"Группа", "ТМ-21"}});
  EXPECT_EQ(paragraph_texts(rendered, "word/header1.xml"), (std::vector<std::string>{"Группа ТМ-21"}));
  EXPECT_EQ(paragraph_texts(rendered, "word/footer1.xml"), (std::vector<std::string>{"Страница для Петрова А.А."}));
  EXPECT_EQ(paragraph_texts(rendered), (std::vector<std::string>{"Петрова А.А.", "ТМ-21", "Рамка: ", "ТМ-21"}));
}

TEST(TemplateRender, ValuesAreTextWithLineBreaksAndTabs) {
  const std::string body = paragraph_xml({"[{{Значение}}]"});
  struct Case {
    std::string value;
    std::string shown;
  } cases[] = {
      {"Tom & Jerry <b>\"ООО «Ромашка»\"</b> 'x'", "[Tom & Jerry <b>\"ООО «Ромашка»\"</b> 'x']"},
      {"строка 1\nстрока 2\r\nстрока 3", "[строка 1\nстрока 2\nстрока 3]"},
      {"a\tb", "[a\tb]"},
      {" ", "[ ]"},
      {"", "[]"},
      {"управляющий\x01символ", "[управляющийсимвол]"},  // XML cannot carry it
  };
  const Template tpl = template_with_body(body);
  for (const auto& c : cases) {
    const Package rendered = tpl.render({{"Значение", c.value}});
    EXPECT_EQ(paragraph_texts(rendered), (std::vector<std::string>{c.shown})) << c.value;
  }
}

TEST(TemplateRender, NamesWithBlanksRepeatsAndUnknownNames) {
  const std::string body = paragraph_xml({"{{ ФИО }}|{{ФИО}}|{{_код_2}}|{{Нет_такой}}|{{Дата_рождения}}"});
  const Template tpl = template_with_body(body);
  EXPECT_EQ(tpl.names(), (std::vector<std::string>{"ФИО", "_код_2", "Нет_такой", "Дата_рождения"}));
  const Package rendered = tpl.render({{"ФИО", "Ким"}, {"_код_2", "7"}, {"Дата_рождения", "01.02.2003"}});
  EXPECT_EQ(paragraph_texts(rendered), (std::vector<std::string>{"Ким|Ким|7||01.02.2003"}));
}

TEST(TemplateRender, BrokenPlaceholdersAreTemplateErrors) {
  const char* broken[] = {
      "{{ФИО полное}}", "{{1abc}}", "{{}}", "{{   }}", "Начало {{ФИО", "ФИО}} конец", "{{a-b}}",
      "{{a.b}}",        "{{{a}}}",  "{{a}} и {{b", "{{x|upper}}",
  };
  for (const char* text : broken) {
    EXPECT_THROW(template_with_body(paragraph_xml({text})), TemplateError) << text;
  }
  // The same mistake in a header.
  DocumentParts header_only;
  header_only.header = paragraph_xml({"{{Группа"});
  EXPECT_THROW(template_of(header_only), TemplateError);
  // Single braces and braces in separate paragraphs of plain text are no placeholders.
  EXPECT_NO_THROW(template_with_body(paragraph_xml({"{a} {b}"}) + paragraph_xml({"{"}) + paragraph_xml({"}"})));
}

TEST(TemplateRender, UntouchedPartsStayByteForByte) {
  testing::TempDir dir;
  DocumentParts parts;
  parts.body = paragraph_xml({"{{ФИО}}"}) + picture_xml("rIdImage1", 1);
  parts.header = paragraph_xml({"Без вставок"});
  parts.images = {{"rIdImage1", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\x07')}};
  build_document(parts).save(dir / "template.docx");
  const Package original = Package::open(dir / "template.docx");

  Template::load(dir / "template.docx").render_to({{"ФИО", "Смирнов"}}, dir / "out.docx");
  const Package rendered = Package::open(dir / "out.docx");
  EXPECT_EQ(rendered.names(), original.names());
  for (const auto& name : original.names()) {
    if (name == "word/document.xml") continue;
    EXPECT_EQ(rendered.part(name), original.part(name)) << name;
  }
  EXPECT_EQ(paragraph_texts(rendered).front(), "Смирнов");
  // The template itself is not changed by rendering.
  EXPECT_EQ(Package::open(dir / "template.docx").part("word/document.xml"), original.part("word/document.xml"));
}

TEST(Package, DamagedAndMissingFiles) {
  testing::TempDir dir;
  {
    std::ofstream(dir / "text.docx") << "это не документ";
  }
  build_document(paragraph_xml({"x"})).save(dir / "good.docx");
  const std::string good = testing::read_file(dir / "good.docx");
  {
    std::ofstream(dir / "cut.docx", std::ios::binary) << good.substr(0, good.size() / 2);
  }
  EXPECT_THROW(Template::load(dir / "нет такого.docx"), FileNotFound);
  EXPECT_THROW(Template::load(dir / "text.docx"), DamagedDocument);
  EXPECT_THROW(Template::load(dir / "cut.docx"), DamagedDocument);
  EXPECT_THROW(Template::load(dir.path()), FileError);
  // A zip without a Word body.
  Package empty;
  empty.set("[Content_Types].xml", "<Types/>");
  EXPECT_THROW(Template::from_package(empty), DamagedDocument);
}

TEST(Package, SavingIntoAMissingFolderIsAPathError) {
  testing::TempDir dir;
  const Package document = build_document(paragraph_xml({"x"}));
  EXPECT_THROW(document.save(dir / "нет папки" / "a.docx"), SavePathError);
  EXPECT_THROW(document.save(dir / (std::string(200, 'x') + "ф" + std::string(100, 'y') + ".docx")), SavePathError);
  document.save(dir / "a.docx");
  EXPECT_TRUE(std::filesystem::exists(dir / "a.docx"));
  // Nothing but the saved file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace tarvena::docx
