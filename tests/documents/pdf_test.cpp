// Runs that make PDF files through the office converter (a few seconds each).
#include <gtest/gtest.h>

#include "base/reporter.h"
#include "documents/documents_fixtures.h"
#include "documents/make_documents.h"
#include "docx/docx_test_helpers.h"
#include "docx/pdf_converter.h"
#include "support/test_support.h"

namespace tarvena::documents {
namespace {

using testing::files_below;
using Files = std::set<std::string>;

// Members are initialised before `SetUp` runs, so `dir` is ready there although it is declared
// below. A skip in `SetUp` keeps the test body from running. The template is common to all tests;
// each test writes its own workbook.
class PdfDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!docx::find_office_program()) GTEST_SKIP() << "LibreOffice missing";
    testing::write_template(dir / "шаблон.docx", {"Справка для {{ФИО}}", "Группа {{Группа}}"});
  }
  testing::TempDir dir;
  std::filesystem::path out = dir / "out";
  GenerateDocsParams params = testing::params_in(dir.path());

  // Calls the operation directly, without the tab wrapper, and needs the workbook to be in place.
  void run_ok() {
    CollectingReporter reporter;
    generate_docs_from_template(params, reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{});
    EXPECT_EQ(reporter.texts(MessageKind::Info), std::vector<std::string>{std::string(messages::kDone)});
  }
};

TEST_F(PdfDocuments, PdfOnlyKeepsNothingButPdfs) {
  testing::write_data(dir / "данные.xlsx", {"ФИО", "Группа"},
                      {{Cell("Иванов"), Cell("1")}, {Cell("Петров"), Cell("2")}, {Cell("Иванов"), Cell("3")},
                       {Cell("Сидоров"), Cell("4")}, {Cell("  "), Cell("5")}});
  // `mode_full` leaves only the PDFs, while `mode_pdf` in the next test keeps the .docx files
  // beside them.
  params.mode_full = true;
  run_ok();
  // Numbers are row indexes from 0, as for .docx files. A name of blanks counts as not filled in
  // and here carries its index 4.
  EXPECT_EQ(files_below(out), (Files{"Справка Иванов.pdf", "Справка Петров.pdf", "Справка Иванов_2.pdf",
                                     "Справка Сидоров.pdf", "Справка Не заполнено_4.pdf"}));
  if (testing::have_poppler()) {
    // Row 2 holds group 3, so this text shows that the numbered PDF was made from its own row.
    EXPECT_NE(testing::pdf_text(out / "Справка Иванов_2.pdf").find("Группа 3"), std::string::npos);
  }
}

TEST_F(PdfDocuments, FolderCopiesGoIntoThePdfSubfolder) {
  testing::write_data(dir / "данные.xlsx", {"ФИО", "Группа"},
                      {{Cell("Иванов"), Cell("ТМ")}, {Cell("Петров"), Cell("ТМ")}, {Cell("Иванов"), Cell("ТМ")}});
  params.mode_structure_folder = true;
  params.number_structure_folder = "2";
  params.mode_pdf = true;
  run_ok();
  // The copies keep the numbered names of their documents, so each pair can be matched by name.
  EXPECT_EQ(files_below(out), (Files{"ТМ/Справка Иванов.docx", "ТМ/Справка Петров.docx", "ТМ/Справка Иванов_2.docx",
                                     "ТМ/PDF/Справка Иванов.pdf", "ТМ/PDF/Справка Петров.pdf",
                                     "ТМ/PDF/Справка Иванов_2.pdf"}));
}

TEST_F(PdfDocuments, CombinedPdfHasAPagePerRow) {
  testing::write_data(dir / "данные.xlsx", {"ФИО", "Группа"},
                      {{Cell("Аникин"), Cell("1")}, {Cell("Борисова"), Cell("2")}, {Cell("Власов"), Cell("3")}});
  params.mode_full = true;
  params.mode_combine = true;
  run_ok();
  // Unlike the combined .docx, this name carries no time, so no fixed clock is needed.
  EXPECT_EQ(files_below(out), Files{"Объединенный файл.pdf"});
  if (testing::have_poppler()) {
    // One page per row, with no blank fourth page at the end.
    EXPECT_EQ(testing::pdf_pages(out / "Объединенный файл.pdf"), 3);
    const std::string text = testing::pdf_text(out / "Объединенный файл.pdf");
    EXPECT_LT(text.find("Аникин"), text.find("Борисова"));
    EXPECT_LT(text.find("Борисова"), text.find("Власов"));
  }
}

}  // namespace
}  // namespace tarvena::documents
