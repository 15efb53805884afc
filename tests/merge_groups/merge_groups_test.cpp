/*
 * Runs the merge of group workbooks from start to finish on real files in a temporary folder. The
 * fixture lays out a data folder holding workbooks and entries that are not workbooks, run() hands
 * the template, data folder and output folder to processing_merge_groups as tab input, and the
 * tests then read the reporter's messages and the files left on disk. The clock is fixed because
 * both output names are built from it, and two tests move it between runs. A merge can end in
 * success, a warning or an error, and what may remain in the output folder differs for each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/clock.h"
#include "base/paths.h"
#include "reports/merge_groups.h"
#include "reports/report_messages.h"
#include "run/merge_groups_tab.h"
#include "support/office.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/workbook.h"
#include "xlsx/zip_reader.h"

namespace tarvena {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The result's name takes only the date and the error file's name only the time, so this moment
// gives 10_03_2025 and 10_30_00 in the names below.
const DateTime kMoment = DateTime::from_parts({2025, 3, 10, 10, 30, 0});
const std::string kResult = "Cвод от 10_03_2025.xlsx";  // a Latin "C"
const std::string kErrors = "Ошибки в файле от 10_30_00.xlsx";

fs::path merge_fixture(const std::string& name) { return testing::fixture("merge/" + name); }

TEST(MergedSheetName, AddsTheListingIndexToARepeatedNameWithinTheLengthLimit) {
  const std::string long_name(31, 'x');
  EXPECT_EQ(merged_sheet_name("ПК-1", false, 4), "ПК-1");
  EXPECT_EQ(merged_sheet_name("ПК-1", true, 4), "ПК-1_4");
  // Excel allows 31 characters in a sheet name. The suffix _12 takes 3 of them, so the name is cut
  // to 28 before it is added.
  EXPECT_EQ(merged_sheet_name(long_name, true, 12), std::string(28, 'x') + "_12");
}

class MergeRun : public ::testing::Test {
 protected:
  MergeRun() {
    // This creates data_ itself along with the subfolder, so it must come before the copies into
    // data_.
    fs::create_directories(data_ / "старое");
    fs::create_directories(out_);
    fs::copy_file(merge_fixture("group_libreoffice.xlsx"), data_ / "группа_1.xlsx");
    fs::copy_file(merge_fixture("group_openpyxl.xlsx"), data_ / "группа_2.xlsx");
    std::ofstream(data_ / "~$группа_1.xlsx") << "lock";
    std::ofstream(data_ / "заметки.txt") << "note";
    // The content is that of группа_2.xlsx, which does merge, so it is the extension that keeps
    // this file out.
    fs::copy_file(merge_fixture("group_openpyxl.xlsx"), data_ / "группа_3.xlsm");
  }

  // The reporter is handed back so that a test can look at the messages after the run. Tests that
  // only need the files drop it.
  std::unique_ptr<CollectingReporter> run(const fs::path& out, const fs::path& templ = merge_fixture("template.xlsx")) {
    auto reporter = std::make_unique<CollectingReporter>();
    run::TabInput input;
    input.selections = {{"template", to_utf8(templ)}, {"data_folder", to_utf8(data_)}, {"out_folder", to_utf8(out)}};
    run::processing_merge_groups(input, *reporter);
    return reporter;
  }

  FixedClockScope clock_{kMoment};
  TempDir dir_;
  // Both paths are built from dir_, and members are initialised in declaration order, so dir_ must
  // stay above them.
  fs::path data_ = dir_ / "группы";
  fs::path out_ = dir_ / "итог";
};

TEST_F(MergeRun, MergesGroupSheetsAndListsTheRest) {
  // Listing, in byte order: the lock file ~$… (0, passed over but counted), группа_1 (1),
  // группа_2 (2), группа_3.xlsm (3), заметки.txt (4), the folder старое (5).
  const auto reporter = run(out_);
  EXPECT_FALSE(reporter->has_error());
  // The count matches the rows of the error sheet below: one for each of the two workbooks, plus
  // the .xlsm, the text file and the folder. The lock file adds none.
  EXPECT_EQ(reporter->texts(MessageKind::Info),
            (std::vector<std::string>{"Количество необработанных листов 5\nПроверьте файл Ошибки в файле",
                                      "Данные успешно обработаны"}));
  EXPECT_EQ(reporter->progress_lines(), (std::vector<std::string>{"группа_1", "группа_2"}));
  // Both workbooks bring a sheet ПК-1. The first keeps its name, the second gets its place in the
  // listing, 2, which holds only because the lock file takes place 0.
  EXPECT_EQ(list_sheets(out_ / kResult), (std::vector<std::string>{"Данные для выпадающих списков", "ПК-1", "ПК-1_2"}));
  EXPECT_EQ(testing::column_texts(testing::read_sheet_as_written(out_ / kResult, "ПК-1_2"), 0)[1], "Петрова Анна");

  EXPECT_EQ(list_sheets(out_ / kErrors), (std::vector<std::string>{"Ошибки", "Sheet"}));
  const Table errors = testing::read_sheet_as_written(out_ / kErrors, "Ошибки");
  // Rows follow the listing order. The .xlsm is shown without its extension, while the text file
  // keeps its own.
  EXPECT_EQ(testing::column_texts(errors, 0),
            (std::vector<std::string>{"группа_1", "группа_2", "группа_3", "заметки.txt", "старое"}));
  // Columns 1 and 2 are filled only for workbooks that were opened; entries turned down as a whole
  // leave them blank.
  EXPECT_EQ(testing::column_texts(errors, 1), (std::vector<std::string>{"Лишняя", "Лишняя", "", "", ""}));
  EXPECT_EQ(testing::column_texts(errors, 2), (std::vector<std::string>{"Пол", "Пол", "", "", ""}));
  EXPECT_EQ(testing::column_texts(errors, 3)[0], merge_messages::kMissingColumns);
  // Row 4 is the folder старое: a subfolder is reported as not being an xlsx file and is not
  // searched.
  EXPECT_EQ(testing::column_texts(errors, 3)[4], merge_messages::kNotXlsx);
}

TEST_F(MergeRun, CleanFolderGivesAnEmptyErrorSheetAndOnlySuccess) {
  fs::remove_all(data_);
  fs::create_directories(data_);
  fs::copy_file(merge_fixture("template.xlsx"), data_ / "группа.xlsx");  // only the template's own sheet
  const auto reporter = run(out_);
  // The whole list is compared, so this also proves that no count of unprocessed sheets is sent
  // when there are none.
  EXPECT_EQ(reporter->texts(MessageKind::Info), std::vector<std::string>{"Данные успешно обработаны"});
  EXPECT_EQ(list_sheets(out_ / kResult), (std::vector<std::string>{"Данные для выпадающих списков", "Эталон1"}));
  // The error workbook is written even with nothing to report, and its sheet then has no header
  // either.
  EXPECT_EQ(read_sheet(out_ / kErrors, {.sheet = "Ошибки"}).column_count(), 0u);
}

TEST_F(MergeRun, DataFolderAsOutputAndASecondRunOnTheSameDay) {
  run(data_);
  // Read before the second run, which writes to the same path. The two sheets added there are the
  // group sheets this first result already holds.
  const auto first = list_sheets(data_ / kResult);
  // The date stays the same, so the result's name repeats, while the new time gives the second
  // error file a name of its own.
  clock_.set(DateTime::from_parts({2025, 3, 10, 11, 0, 0}));
  const auto second = run(data_);
  EXPECT_EQ(second->texts(MessageKind::Info).back(), "Данные успешно обработаны");
  // The earlier result was taken in as one more workbook and then replaced.
  EXPECT_EQ(list_sheets(data_ / kResult).size(), first.size() + 2);
  EXPECT_TRUE(fs::exists(data_ / "Ошибки в файле от 11_00_00.xlsx"));
  std::size_t results = 0;
  // The prefix starts with the Latin C of kResult. Each match adds 1, so a leftover copy under a
  // similar name would make the sum 2.
  for (const auto& entry : fs::directory_iterator(data_)) results += to_utf8(entry.path().filename()).starts_with("Cвод");
  EXPECT_EQ(results, 1u);
}

TEST_F(MergeRun, NoAcceptedSheetWithAOneSheetTemplateWritesOnlyTheErrors) {
  fs::remove(data_ / "группа_1.xlsx");
  fs::remove(data_ / "группа_2.xlsx");
  // A template of one sheet whose columns no group sheet has.
  const fs::path templ = dir_ / "эталон.xlsx";
  {
    xlsx::Workbook workbook;
    workbook.sheet(0).write_text(0, 0, "Колонка, которой нет");
    workbook.save(templ);
  }
  fs::copy_file(merge_fixture("group_openpyxl.xlsx"), data_ / "группа.xlsx");
  const auto reporter = run(out_, templ);
  // With no sheet accepted there is nothing to put in a result, so none is created, but the error
  // workbook still is.
  EXPECT_FALSE(fs::exists(out_ / kResult));
  EXPECT_TRUE(fs::exists(out_ / kErrors));
  EXPECT_EQ(reporter->texts(MessageKind::Warning), std::vector<std::string>{std::string(merge_messages::kNothingMerged)});
  // The workbook now gives two rows, since the sheet that merges with the usual template is turned
  // down too. With the .xlsm, the text file and the folder that makes 5. The warning replaces the
  // success message.
  EXPECT_EQ(reporter->texts(MessageKind::Info),
            std::vector<std::string>{"Количество необработанных листов 5\nПроверьте файл Ошибки в файле"});
}

// A macro-enabled template: the result is still "Cвод от ….xlsx", so it must be an
// ordinary workbook, without the macro project, of the type Excel opens under that name.
TEST_F(MergeRun, MacroTemplateGivesAnOrdinaryWorkbook) {
  const fs::path templ = dir_ / "эталон.xlsm";
  fs::copy_file(merge_fixture("template.xlsx"), templ);
  const std::string main_type = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
  const std::string macro_type = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
  // The plain template becomes a macro one by patching its package in four places: the workbook's
  // content type, a default type for .bin, a relationship to the project and the project part
  // itself.
  testing::replace_in_entry(templ, "[Content_Types].xml", main_type, macro_type);
  testing::replace_in_entry(templ, "[Content_Types].xml", "<Default Extension=\"xml\"",
                            "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
                            "<Default Extension=\"xml\"");
  testing::replace_in_entry(templ, "xl/_rels/workbook.xml.rels", "</Relationships>",
                            "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/relationships/"
                            "vbaProject\" Target=\"vbaProject.bin\"/></Relationships>");
  // The length is given explicitly and must match the literal: 4 bytes plus the 14 characters of
  // the text make 18.
  testing::replace_in_entry(templ, "xl/vbaProject.bin", "", std::string("\xD0\xCF\x11\xE0 macro project", 18));

  const auto reporter = run(out_, templ);
  EXPECT_FALSE(reporter->has_error());
  const fs::path result = out_ / kResult;
  const std::string types = xlsx::ZipReader(result).read_all("[Content_Types].xml");
  // The search text fixes the order and spacing of the two attributes, so it also depends on how
  // the writer lays them out.
  EXPECT_NE(types.find("PartName=\"/xl/workbook.xml\" ContentType=\"" + main_type + "\""), std::string::npos) << types;
  EXPECT_EQ(types.find("macroEnabled"), std::string::npos) << types;
  EXPECT_EQ(types.find("vbaProject"), std::string::npos) << types;
  EXPECT_FALSE(xlsx::ZipReader(result).find("xl/vbaProject.bin"));
  // The relationship has to go together with the part, or it would point at an entry the package
  // does not have.
  EXPECT_EQ(xlsx::ZipReader(result).read_all("xl/_rels/workbook.xml.rels").find("vbaProject"), std::string::npos);
  EXPECT_EQ(list_sheets(result), (std::vector<std::string>{"Данные для выпадающих списков", "ПК-1", "ПК-1_2"}));

  // The package checks above have already run by now; only the opening in a real office program is
  // skipped.
  if (!testing::office_installed()) GTEST_SKIP() << "no LibreOffice";
  // The cd makes the relative output folder and file name resolve inside out_. The closing -1
  // exports every sheet to its own file, named after the workbook and the sheet, which the path
  // read below relies on.
  const std::string command = "cd " + testing::shell_quoted(out_) + " && " + testing::office_command(dir_ / "profile") +
                              " --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76,1,,0,false,true,"
                              "false,false,false,-1 --outdir csv " + testing::shell_quoted(kResult) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string copied = testing::read_file(out_ / "csv" / "Cвод от 10_03_2025-ПК-1_2.csv");
  EXPECT_NE(copied.find("Петрова Анна"), std::string::npos) << copied;
}

TEST_F(MergeRun, AFolderWithoutGroupWorkbooksKeepsTheEarlierResult) {
  run(out_);
  const auto good = list_sheets(out_ / kResult);
  // Stops here if the first run produced no proper result, since the comparison below would then
  // prove nothing.
  ASSERT_EQ(good.size(), 3u);
  fs::remove_all(data_);
  fs::create_directories(data_);
  std::ofstream(data_ / "readme.txt") << "note";
  // Still the same day, so a result written by this run would replace the earlier one under the
  // same name.
  clock_.set(DateTime::from_parts({2025, 3, 10, 12, 0, 0}));
  const auto reporter = run(out_);
  EXPECT_EQ(list_sheets(out_ / kResult), good);
  EXPECT_TRUE(fs::exists(out_ / "Ошибки в файле от 12_00_00.xlsx"));
  EXPECT_EQ(reporter->texts(MessageKind::Warning), std::vector<std::string>{std::string(merge_messages::kNoWorkbooks)});
  EXPECT_EQ(reporter->texts(MessageKind::Info),
            std::vector<std::string>{"Количество необработанных листов 1\nПроверьте файл Ошибки в файле"});
}

TEST_F(MergeRun, FailuresGiveTheirMessages) {
  {
    // A reporter of its own, because run() fills in all three selections and this case needs none.
    CollectingReporter empty;
    run::processing_merge_groups(run::TabInput{}, empty);
    EXPECT_EQ(empty.texts(MessageKind::Error), std::vector<std::string>{std::string(run::kMergeMissingText)});
  }
  std::ofstream(dir_ / "сломанный.xlsx") << "not a workbook";
  const struct {
    fs::path templ, out;
    std::string_view text;
  } cases[] = {
      {dir_ / "нет.xlsx", out_, merge_messages::kPathProblem},
      {merge_fixture("template.xlsx"), dir_ / "нет", merge_messages::kPathProblem},
      {dir_ / "сломанный.xlsx", out_, report_messages::kBadTemplate},
  };
  for (const auto& c : cases) {
    const auto reporter = run(c.out, c.templ);
    EXPECT_EQ(reporter->texts(MessageKind::Error), std::vector<std::string>{std::string(c.text)}) << c.templ;
    EXPECT_TRUE(reporter->texts(MessageKind::Info).empty());
  }
  // Checked before the next step puts a file there: none of the failures above may leave output
  // behind.
  EXPECT_TRUE(fs::is_empty(out_));

  // A result held by another program (here: read-only).
  std::ofstream(out_ / kResult) << "open";
  fs::permissions(out_ / kResult, fs::perms::owner_read);
  const auto locked = run(out_);
  EXPECT_EQ(locked->texts(MessageKind::Error), std::vector<std::string>{std::string(merge_messages::kCloseFiles)});
  EXPECT_TRUE(locked->texts(MessageKind::Info).empty());
}

TEST_F(MergeRun, AWorkbookThatCannotBeOpenedIsAnErrorRow) {
  std::ofstream(data_ / "битый.xlsx") << "not a workbook";
  const auto reporter = run(out_);
  // A broken template stops the run with an error, but a broken workbook among the data costs only
  // its own row.
  EXPECT_FALSE(reporter->has_error());
  const Table errors = testing::read_sheet_as_written(out_ / kErrors, "Ошибки");
  const auto files = testing::column_texts(errors, 0);
  const auto at = std::find(files.begin(), files.end(), "битый");
  ASSERT_NE(at, files.end());
  // The columns come from one table, so the position found among the file names is also the row of
  // the message.
  EXPECT_EQ(testing::column_texts(errors, 3)[at - files.begin()], merge_messages::kNotOpened);
  // The other two workbooks still merge. битый sorts before группа_1 and shifts the listing, so
  // only the number of sheets is compared.
  EXPECT_EQ(list_sheets(out_ / kResult).size(), 3u);
}

}  // namespace
}  // namespace tarvena
