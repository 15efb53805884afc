// The tabs' subcommands of tarvena-cli, run as the user runs them: an output folder that
// does not exist yet, and memory running out in the middle of a report. Skipped when the
// command-line program has not been built in the same build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reports/report_messages.h"
#include "reports/standard_report.h"
#include "support/test_support.h"
#include "table/writers.h"
#include "xlsx/zip_writer.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;
using testing::shell_quoted;

class CliTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing::cli_program())) GTEST_SKIP() << "tarvena-cli not built";
    fs::create_directories(data);
    SheetMap sheets;
    sheets.set("Эталон", Table(required_report_columns()));
    write_df_to_excel_report_zolk(sheets, false).save(dir / "Эталон.xlsx");
  }

  std::string report_arguments(const fs::path& out) const {
    return "standard-report --template " + shell_quoted(dir / "Эталон.xlsx") + " --data " + shell_quoted(data) +
           " --out " + shell_quoted(out) + " --date 01.09.2024";
  }

  testing::TempDir dir;
  fs::path data = dir / "Данные";
};

// The window chooses existing folders; on the command line a new output folder is created.
TEST_F(CliTabs, OutputFolderIsCreated) {
  std::ofstream(data / "Группы.xls") << "x";  // goes to the error list, which is written out
  const fs::path out = dir / "Новая" / "Отчеты";
  const testing::CliRun run = testing::run_cli(report_arguments(out));
  ASSERT_TRUE(fs::is_directory(out)) << run.out;
  EXPECT_FALSE(fs::is_empty(out)) << run.out;
  EXPECT_EQ(run.out.find("Перенесите файлы"), std::string::npos) << run.out;
}

// A data file that takes more memory than there is ends the report with its failure
// message, not with an abort and not as one more unreadable file.
TEST_F(CliTabs, OutOfMemoryEndsTheReportWithItsFailureMessage) {
#ifdef _WIN32
  GTEST_SKIP() << "the memory limit is set through the POSIX shell";
#endif
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator needs more address space than the limit";
#endif
  const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string package_rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  std::string rows = "<row><c t=\"s\"><v>1</v></c></row>";
  for (int r = 0; r < 200; ++r) rows += "<row><c t=\"s\"><v>0</v></c></row>";
  xlsx::ZipWriter zip(data / "Группа.xlsx");
  zip.add("_rels/.rels", "<Relationships xmlns=\"" + package_rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel_ns +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  zip.add("xl/workbook.xml", "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns +
                                 "\"><sheets><sheet name=\"ИСП-1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  zip.add("xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"" + package_rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel_ns +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel_ns +
              "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
  zip.add("xl/sharedStrings.xml",
          "<sst xmlns=\"" + main_ns + "\"><si><t>" + std::string(1 << 20, 'x') + "</t></si><si><t>ФИО</t></si></sst>");
  zip.add("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main_ns + "\"><sheetData>" + rows + "</sheetData></worksheet>");
  zip.close();
  fs::create_directories(dir / "out");

  const testing::CliRun run =
      testing::run_cli(report_arguments(dir / "out"), "cd " + shell_quoted(dir.path()) + "; ulimit -v 150000; ");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find(std::string(report_messages::kGeneralFailure)), std::string::npos) << run.out;
  EXPECT_NE(testing::read_file(dir / "error.log").find("bad_alloc"), std::string::npos);
}

}  // namespace
}  // namespace tarvena
