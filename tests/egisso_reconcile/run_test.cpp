// The whole tab: the handler's checks, then final_checking_files_egisso on a folder tree of
// reconciliation workbooks, with every file it writes read back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "base/clock.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "reconcile_fixture.h"
#include "registers/check_run.h"
#include "registers/egisso_reconcile.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/tab_runs.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;
using namespace testing_reconcile;
using testing::read_back;
using testing::files_below;
using testing::TempDir;
using testing::texts_of;

// Runs the reconciliation tab on folders of workbooks and checks what it writes. A sheet is judged
// on its own: one that lacks a column or has no rows is reported and left out, while its
// neighbours still go into five result workbooks for the file. Faults of single cells are listed
// in the run's critical errors with their sheet rows, counted from 2. The fixture's tests share
// one tree built anew for each of them, and the others set up smaller folders for damaged files,
// clashing sheet names and runs that end early.
const std::string kStamp = "09_05_07";
const std::string kA = "11111111111";
const std::string kB = "22222222222";

// The sheets go into the workbook in the order they were set, and the tests rely on that order for
// the result sheets and the list of errors.
void write_workbook(const fs::path& file, const SheetMap& sheets) {
  fs::create_directories(file.parent_path());
  export_plain(sheets, file);
}

struct Folders : testing::TabFolders {
  Folders() : TabFolders("Выверка") {}
};

// The change is applied to the selections before the tab starts, so a case can take one away or
// alter the folders at that moment.
std::vector<Message> run_tab(const Folders& f, const std::function<void(run::TabInput&)>& change = {}) {
  return testing::run_folder_tab("egisso_reconcile", f, change);
}

// The tree mixes sheets that pass with sheets that do not, inside one workbook and across several,
// so that leaving out a sheet can be told apart from leaving out a file.
class ReconcileRun : public ::testing::Test {
 protected:
  Folders f;

  void SetUp() override {
    SheetMap march;
    // Sheet "Март": a duplicate of A with a manual-check row, a SNILS without its leading
    // zero, a reason SNILS written with dashes, an amount that is not a number.
    march.set("Март", reconciliation_table({
                          assignment(kA, 100),
                          assignment(kA, 100),
                          assignment(kA, 150),
                          with(assignment("x", 10), {{"СНИЛС", Cell::of_int(1234567890)},
                                                     {"СНИЛС лица основания", Cell("{123-456-789 01}")}}),
                          with(assignment(kB, 0), {{"Сумма", Cell("сто рублей")}}),
                      }));
    // Also used as the only sheet of "Чужой.xlsx" below: here the missing column costs one sheet,
    // there it leaves the file without any results.
    Table no_uuid = reconciliation_table({assignment(kA, 1)});
    no_uuid.drop_column("Внешний UUID");
    march.set("Без UUID", no_uuid);
    march.set("Пустой", reconciliation_table({}));
    // The SNILS "1" in sheet row 3 is reported as an error, unlike the ten-digit number in "Март",
    // which only lacks its leading zero. The empty set of changes leaves the row as it is.
    march.set("Апрель", reconciliation_table({assignment(kB, 70), with(assignment("1", 1), {})}));
    write_workbook(f.source / "Выверка 2024.xlsx", march);
    // The same name in a subfolder, with a sheet only.
    SheetMap second;
    // The ending xlsm is accepted as well. Since both files would give results of the same name,
    // this one's get "(2)".
    second.set("Лист1", reconciliation_table({assignment(kB, 5)}));
    write_workbook(f.source / "Отделение" / "Выверка 2024.xlsm", second);
    // No sheet passes: no per-file workbook.
    SheetMap bad;
    bad.set("Лист1", no_uuid);
    write_workbook(f.source / "Отделение" / "Чужой.xlsx", bad);
    std::ofstream(f.source / "Битый.xlsx") << "not a zip";
    std::ofstream(f.source / "~$Выверка 2024.xlsx") << "lock";
  }
};

TEST_F(ReconcileRun, WritesFivePerFileWorkbooksAndTheRunErrors) {
  EXPECT_EQ(run_tab(f), (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), "Обработка завершена."}}));
  std::set<std::string> expected = {"Критические ошибки " + kStamp + ".xlsx"};
  // Two files with five workbooks each, and the critical errors, make eleven. The stamp follows a
  // space in the first three names and an underscore in the two summaries.
  for (const std::string name : {"Выверка 2024", "Выверка 2024 (2)"}) {
    expected.insert("Дубли " + name + " " + kStamp + ".xlsx");
    expected.insert("Ручная проверка " + name + " " + kStamp + ".xlsx");
    expected.insert("СНИЛС " + name + " " + kStamp + ".xlsx");
    expected.insert("Свод Период С " + name + "_" + kStamp + ".xlsx");
    expected.insert("Свод СНИЛС " + name + "_" + kStamp + ".xlsx");
  }
  EXPECT_EQ(files_below(f.output), expected);
  for (const std::string kind : {"Дубли ", "Ручная проверка ", "СНИЛС "}) {
    // Only the sheets that passed have a counterpart in the results, in the order of the source
    // workbook.
    EXPECT_EQ(list_sheets(f.output / (kind + "Выверка 2024 " + kStamp + ".xlsx")),
              (std::vector<std::string>{"Март", "Апрель"}));
  }
  for (const std::string kind : {"Свод Период С ", "Свод СНИЛС "}) {
    EXPECT_EQ(list_sheets(f.output / (kind + "Выверка 2024_" + kStamp + ".xlsx")),
              (std::vector<std::string>{"Март", "Апрель"}));
  }

  const fs::path critical_file = f.output / ("Критические ошибки " + kStamp + ".xlsx");
  EXPECT_EQ(list_sheets(critical_file), (std::vector<std::string>{"Ошибки в структуре", "Период ПО", "СНИЛС"}));
  const Table critical = read_back(critical_file, "Ошибки в структуре");
  // Errors come file by file and, within a file, sheet by sheet. "Чужой" appears twice: once for
  // its only sheet and once because no sheet of it was left. The sheet name is added to the file
  // name only where the description does not give it.
  EXPECT_EQ(texts_of(critical, 0), (std::vector<std::string>{"Битый", "Выверка 2024 Лист Март", "Выверка 2024",
                                                             "Выверка 2024 Лист Пустой", "Чужой", "Чужой"}));
  // The unreadable amount is the fifth row of "Март", hence row 6. The message does not put the
  // whole row aside: it still goes into the SNILS workbook.
  EXPECT_EQ(texts_of(critical, 1),
            (std::vector<std::string>{
                "Не удалось обработать файл. Возможно файл поврежден",
                "В строке 6 в колонке Сумма не число. Строка не учтена в сводах сумм и при поиске дублей и записей для "
                "ручной проверки",
                "В файле на листе Без UUID не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ",
                "Лист пустой.",
                "В файле на листе Лист1 не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ",
                "Ни один лист файла не прошел проверку колонок и заполненности. Файлы выверки для него не созданы"}));
  EXPECT_EQ(texts_of(critical, 2),
            (std::vector<std::string>{"", "сто рублей", "Внешний UUID", "", "Внешний UUID", ""}));
  const Table snils_errors = read_back(critical_file, "СНИЛС");
  EXPECT_EQ(snils_errors.column_names(),
            (std::vector<std::string>{"Название файла", "Название листа", "№ строки с ошибкой", "СНИЛС"}));
  // One error in the whole run: the second row of "Апрель", so row 3. The repaired SNILS of "Март"
  // must not be listed.
  EXPECT_EQ(texts_of(snils_errors, 1), (std::vector<std::string>{"Апрель"}));
  EXPECT_EQ(texts_of(snils_errors, 2), (std::vector<std::string>{"3"}));
  const Table period_errors = read_back(critical_file, "Период ПО");
  // The sheet is written even with nothing to report, so its header is all there is to check.
  EXPECT_EQ(period_errors.row_count(), 0u);
  EXPECT_EQ(period_errors.column_name(3), "Период назначения ПО");
}

TEST(ReconcileRunChecks, NoFileReconciledWarnsAndListsOtherFormats) {
  Folders f;
  std::ofstream(f.source / "Битый.xlsx") << "not a zip";
  std::ofstream(f.source / "Выверка.xls") << "old";
  // The damaged file has an accepted ending, so the run starts and ends with a warning. With the
  // old workbook alone it would stop earlier with an error and write nothing.
  EXPECT_EQ(run_tab(f), (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                               std::string(kNoReconciliationSheet)}}));
  const fs::path critical_file = f.output / ("Критические ошибки " + kStamp + ".xlsx");
  EXPECT_EQ(files_below(f.output), std::set<std::string>{critical_file.filename().string()});
  const Table critical = read_back(critical_file, "Ошибки в структуре");
  // The file in another format comes first and keeps its ending; the damaged one is named without
  // it.
  EXPECT_EQ(texts_of(critical, 0), (std::vector<std::string>{"Выверка.xls", "Битый"}));
  EXPECT_EQ(texts_of(critical, 1), (std::vector<std::string>{std::string(kNotXlsx), std::string(kFileDamaged)}));
}

TEST_F(ReconcileRun, DuplicateManualAndSnilsSheets) {
  run_tab(f);
  const Table duplicates = read_back(f.output / ("Дубли Выверка 2024 " + kStamp + ".xlsx"), "Март");
  // The 18 columns of the source and the row number in front of them.
  EXPECT_EQ(duplicates.column_count(), 19u);
  EXPECT_EQ(duplicates.column_name(0), "№ строки дубликата");
  EXPECT_EQ(texts_of(duplicates, 0), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(duplicates.at(0, "Период назначения С"), date(2024, 9, 1));
  const Table manual = read_back(f.output / ("Ручная проверка Выверка 2024 " + kStamp + ".xlsx"), "Март");
  EXPECT_EQ(manual.column_name(0), "№ строки ручная проверка");
  // Rows 2 and 4 are the same assignment with the amounts 100 and 150. Row 3 only repeats row 2,
  // so it belongs to the duplicates and is not shown here again.
  EXPECT_EQ(texts_of(manual, 0), (std::vector<std::string>{"2", "4"}));
  // A sheet without findings holds its header only.
  const Table no_findings = read_back(f.output / ("Дубли Выверка 2024 " + kStamp + ".xlsx"), "Апрель");
  EXPECT_EQ(no_findings.row_count(), 0u);
  EXPECT_EQ(no_findings.column_count(), 19u);

  const Table snils = read_back(f.output / ("СНИЛС Выверка 2024 " + kStamp + ".xlsx"), "Март");
  // The row number in front and the verdict on the two SNILS add two columns to the 18. All five
  // rows are here, row 6 included, because its amount plays no part in this check.
  EXPECT_EQ(snils.column_count(), 20u);
  EXPECT_EQ(texts_of(snils, 0), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
  // The number 1234567890 is filled up to eleven digits. The reason's SNILS loses its braces,
  // dashes and space and becomes 12345678901, so the two differ and the verdict says so.
  EXPECT_EQ(snils.at(3, "СНИЛС"), Cell("01234567890"));
  EXPECT_EQ(snils.at(3, "Разные СНИЛС"), Cell("Отличаются СНИЛС"));
  EXPECT_EQ(snils.at(0, "Разные СНИЛС"), Cell("СНИЛС одинаковые"));

  const Table period = read_back(f.output / ("Свод Период С Выверка 2024_" + kStamp + ".xlsx"), "Март");
  EXPECT_EQ(texts_of(period, 0), (std::vector<std::string>{"Стипендия", "Итого"}));
  EXPECT_EQ(period.at(0, "Период назначения С"), date(2024, 9, 1));
  // The total is 100 + 100 + 150 + 10 = 360. Duplicates are summed like other rows, and row 6 is
  // left out for want of a number.
  EXPECT_EQ(period.at(1, "Сумма").as_number(), 360);

  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is needed to read the widths";
  // One line for each of the first 18 of the 19 columns, with the row number's width first.
  const std::string widths = testing::column_widths(f.output / ("Дубли Выверка 2024 " + kStamp + ".xlsx"), "Март", 18);
  EXPECT_EQ(widths, "10.0\nNone\nNone\nNone\nNone\nNone\nNone\nNone\nNone\nNone\n20.0\nNone\n10.0\n10.0\nNone\n37.0\n"
                    "37.0\n15.0\n");
}

// A workbook no office program writes but a hostile one can: two sheets whose names differ
// only in letter case. Each result keeps both sheets under names unique without regard to
// case, and the other files of the folder are processed as well.
TEST(ReconcileRunHostile, SheetsNamedAlikeButForCaseKeepTheirOwnResultSheets) {
  Folders f;
  SheetMap sheets;
  sheets.set("Март", reconciliation_table({assignment(kA, 100), assignment(kA, 100)}));
  // The names still differ by more than case while the workbook is written. The suffix is then cut
  // out inside the packed workbook.xml, so the clash exists only in the finished file.
  sheets.set("МАРТ-второй", reconciliation_table({assignment(kB, 5)}));
  const fs::path hostile = f.source / "Выверка.xlsx";
  write_workbook(hostile, sheets);
  testing::replace_in_entry(hostile, "xl/workbook.xml", "МАРТ-второй", "март");
  // Confirms that the replacement took hold and that both sheets are seen under the clashing
  // names; without this the rest could pass on an ordinary workbook.
  ASSERT_EQ(list_sheets(hostile), (std::vector<std::string>{"Март", "март"}));
  SheetMap good;
  good.set("Лист1", reconciliation_table({assignment(kB, 5)}));
  write_workbook(f.source / "Другая.xlsx", good);

  EXPECT_EQ(run_tab(f), (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), "Обработка завершена."}}));
  for (const std::string kind : {"Дубли ", "Ручная проверка ", "СНИЛС "}) {
    // The first sheet keeps its name and the second gets a number, with its own letter case
    // preserved.
    EXPECT_EQ(list_sheets(f.output / (kind + "Выверка " + kStamp + ".xlsx")),
              (std::vector<std::string>{"Март", "март_1"}));
    EXPECT_EQ(list_sheets(f.output / (kind + "Другая " + kStamp + ".xlsx")), (std::vector<std::string>{"Лист1"}));
  }
  for (const std::string kind : {"Свод Период С ", "Свод СНИЛС "}) {
    EXPECT_EQ(list_sheets(f.output / (kind + "Выверка_" + kStamp + ".xlsx")),
              (std::vector<std::string>{"Март", "март_1"}));
  }
  EXPECT_EQ(texts_of(read_back(f.output / ("Дубли Выверка " + kStamp + ".xlsx"), "Март"), 0),
            (std::vector<std::string>{"2", "3"}));
  // One row, as in the second source sheet. Had the sheets been merged or overwritten, the count
  // would be that of "Март" or of both.
  EXPECT_EQ(read_back(f.output / ("СНИЛС Выверка " + kStamp + ".xlsx"), "март_1").row_count(), 1u);
}

TEST(ReconcileRunChecks, FailuresThatEndTheRunBeforeAnythingIsWritten) {
  struct Case {
    std::string what;
    std::function<void(Folders&, run::TabInput&)> setup;
    std::string text;
  };
  // One text serves for either folder left unchosen, so the user is not told which of them is
  // missing.
  const std::string missing = "Выберите папку с файлами и папку куда будет генерироваться результат";
  const std::vector<Case> cases = {
      {"same folders", [](Folders& f, run::TabInput& in) { in.selections["out_folder"] = to_utf8(f.source); },
       "Выберите разные папки в качестве исходной и конечной"},
      {"no source chosen", [](Folders&, run::TabInput& in) { in.selections.erase("data_folder"); }, missing},
      {"no output chosen", [](Folders&, run::TabInput& in) { in.selections.erase("out_folder"); }, missing},
      {"source folder gone", [](Folders& f, run::TabInput&) { fs::remove_all(f.source); },
       "Слишком длинный путь. Выберите в качестве конечной папку в корне диска или на рабочем столе"},
      {"only lock files and other endings",
       [](Folders& f, run::TabInput&) {
         // The folder is emptied of the workbook written for every case. None of the three new
         // files counts as input, the one with the capital ending included, so the run ends before
         // it would list them as critical errors.
         fs::remove_all(f.source);
         fs::create_directories(f.source);
         std::ofstream(f.source / "~$Выверка.xlsx") << "lock";
         std::ofstream(f.source / "Выверка.xls") << "old";
         std::ofstream(f.source / "Выверка.XLSX") << "upper case";
       },
       "В исходной папке отсутствуют файлы Excel (с расширением xlsx, xlsm)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folders f;
    SheetMap sheets;
    sheets.set("Лист1", reconciliation_table({assignment(kA, 1)}));
    write_workbook(f.source / "Выверка.xlsx", sheets);
    // The setup runs inside run_tab, after the workbook is in place and before the handler starts.
    // The whole list of messages is compared, so a second message of another kind would fail the
    // case too.
    const auto messages = run_tab(f, [&](run::TabInput& in) { c.setup(f, in); });
    EXPECT_EQ(messages, (std::vector<Message>{{MessageKind::Error, std::string(kDefaultTitle), c.text}}));
    EXPECT_TRUE(files_below(f.output).empty());
  }
}

}  // namespace
}  // namespace tarvena::registers
