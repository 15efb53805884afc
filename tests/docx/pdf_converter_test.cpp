#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/errors.h"
#include "docx/builder.h"
#include "docx/docx_test_helpers.h"
#include "docx/pdf_converter.h"
#include "support/test_support.h"

namespace tarvena::docx {
namespace {

TEST(PdfConverter, NoOfficeProgramOnThePath) {
  testing::TempDir dir;
  testing::PathScope path(dir.path().string());
  EXPECT_FALSE(find_office_program());
  EXPECT_THROW(PdfConverter(), ConversionError);
}

TEST(PdfConverter, ManyFilesInOneCallAndAFailureNamed) {
  if (!find_office_program()) GTEST_SKIP() << "LibreOffice missing";
  testing::TempDir dir;
  // Names that would confuse a shell or the office program's own naming.
  const std::string first = "Справка Иванов И.И.";
  const std::string second = "a'b \"c\" $(touch x); -rf";
  build_document(paragraph_xml({"Первый"})).save(dir / (first + ".docx"));
  build_document(paragraph_xml({"Второй"}) + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>" +
                 paragraph_xml({"Третья страница"}))
      .save(dir / (second + ".docx"));
  {
    std::ofstream(dir / "broken.docx", std::ios::binary) << "PK\x03\x04 повреждённый архив";
  }
  std::filesystem::create_directory(dir / "PDF");

  PdfConverter converter;
  EXPECT_THROW(converter.convert({{dir / (first + ".docx"), dir / "PDF" / (first + ".pdf")},
                                  {dir / (second + ".docx"), dir / "PDF" / (second + ".pdf")},
                                  {dir / "broken.docx", dir / "PDF" / "broken.pdf"}}),
               ConversionError);
  EXPECT_TRUE(std::filesystem::exists(dir / "PDF" / (first + ".pdf")));
  EXPECT_TRUE(std::filesystem::exists(dir / "PDF" / (second + ".pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir / "PDF" / "broken.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  if (testing::have_poppler()) {
    EXPECT_EQ(testing::pdf_pages(dir / "PDF" / (first + ".pdf")), 1);
    EXPECT_EQ(testing::pdf_pages(dir / "PDF" / (second + ".pdf")), 2);
  }
}

TEST(PdfConverter, TwoInstancesMakeEveryPdfOnce) {
  if (!find_office_program()) GTEST_SKIP() << "LibreOffice missing";
  testing::TempDir dir;
  std::vector<Conversion> files;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Справка " + std::to_string(i);
    build_document(paragraph_xml({"Документ " + std::to_string(i)})).save(dir / (name + ".docx"));
    files.push_back({dir / (name + ".docx"), dir / (name + ".pdf")});
  }
  PdfConverter converter;
  converter.set_instances(2);
  converter.convert(files);
  std::size_t pdfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) pdfs += entry.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, files.size());
  for (const auto& file : files) {
    const std::string head = testing::read_file(file.pdf).substr(0, 5);
    EXPECT_EQ(head, "%PDF-") << file.pdf;
    if (testing::have_poppler()) EXPECT_EQ(testing::pdf_pages(file.pdf), 1) << file.pdf;
  }
}

}  // namespace
}  // namespace tarvena::docx
