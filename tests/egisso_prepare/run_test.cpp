// The whole tab: the handler's checks, then fix_files_egisso on a folder tree of upload files,
// with every file it writes read back.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "base/clock.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "egisso_fixture.h"
#include "registers/check_run.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/tab_runs.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;
using namespace testing_egisso;
using testing::painted_rows;
using testing::read_back;
using testing::files_below;
using testing::TempDir;
using testing::texts_of;

// Runs the upload check on real folders and compares the files, cells, colours and messages that
// come out. A fixture writes a tree of sound, faulty and unreadable workbooks, run_tab starts the
// handler on it, and each test then reads back one group of results. Row numbers in the reports
// are positions in a table plus 2, since the header takes row 1. The expected names carry this
// stamp, so they hold only while the run's clock gives the same time. The last tests cover runs
// that process no file or end early.
const std::string kStamp = "09_05_07";

// Starts from a row without faults, so a test states only the cells it cares about. A column the
// valid row lacks would be added, not refused.
std::map<std::string, Cell> with(std::map<std::string, Cell> changes) {
  auto row = valid_row();
  for (auto& [column, cell] : changes) row[column] = std::move(cell);
  return row;
}

// Creates the folders above the file first, so tests can name subfolders freely. An empty list of
// rows gives the workbook that the run reports as empty; dropped_column takes a column out after
// the table is built, for the missing-column fault.
void write_upload(const fs::path& file, const std::vector<std::map<std::string, Cell>>& rows,
                  const std::string& dropped_column = "") {
  fs::create_directories(file.parent_path());
  Table table = upload_table(rows);
  if (!dropped_column.empty()) table.drop_column(dropped_column);
  export_plain(table, file, "Лист1");
}

// The base is constructed before the members, so dir is ready when register_file is built from it,
// and the body then writes the register to that path.
struct Folders : testing::TabFolders {
  fs::path register_file = dir / "Реестр.xlsx";
  Folders() : TabFolders("Файлы") { export_plain(register_sheet(), register_file, "Реестр"); }
};

// Runs the tab on the folders; returns its messages.
std::vector<Message> run_tab(const Folders& f) {
  // The register is a selection of this tab alone, so it is added here to what the shared helper
  // fills in.
  return testing::run_folder_tab(
      "egisso_prepare", f, [&](run::TabInput& input) { input.selections["register"] = to_utf8(f.register_file); });
}

// Every test gets a fresh object and with it a fresh tree. Three files sit in the source folder's
// subfolders for each kind of outcome that matters: results beside a namesake, a path too long for
// a subfolder, and files the run has to give up on.
class EgissoRun : public ::testing::Test {
 protected:
  Folders f;
  // Used for both a subfolder and the file in it, the name would give 200 + 1 + 13 + 200 + 5 = 419
  // characters for "Обработанный", before the output folder is counted. Without the subfolder it
  // is 218.
  const std::string long_name = std::string(200, 'n');

  void SetUp() override {
    // These become sheet rows 2, 3 and 4. The first needs repairs only, the second has a wrong
    // RecType, and the third has a ten-digit SNILS, a Latin "o" inside a Russian surname and an
    // amount written with a space and a comma.
    write_upload(f.source / "Стипендия.xlsx",
                 {with({{"FamilyName_recip", Cell("  иванова ")}, {"doctype_recip", Cell("3")}}),
                  // Only RecType is wrong: listed, but its row in "Данные" keeps its colour.
                  with({{"RecType", Cell("fact")}}),
                  with({{"SNILS_recip", Cell("1234567890")}, {"comment", Cell("Пётр Иванoв")},
                        {"amount", Cell("1 500,50")}})});
    // A lock file is passed over in silence, while the old workbook below is listed among the
    // critical errors. So is data.XLSX, although its content is sound: the ending is compared with
    // regard to letter case.
    std::ofstream(f.source / "~$Стипендия.xlsx") << "lock";
    std::ofstream(f.source / "Старый.xls") << "old";
    write_upload(f.source / "data.XLSX", {valid_row()});
    // Measure and category belong together here, which makes this the file without errors. Its
    // namesake in the second folder changes the category alone, so there the pair does not match.
    write_upload(f.source / "Отделение 1" / "Питание.xlsx", {with({{"LMSZID", Cell(kMeasureB)}, {"categoryID", Cell(kCategory4)}})});
    write_upload(f.source / "Отделение 1" / "Без комментария.xlsx", {valid_row()}, "comment");
    write_upload(f.source / "Отделение 1" / "Пустой.xlsx", {});
    std::ofstream(f.source / "Отделение 1" / "Битый.xlsx") << "not a zip";
    write_upload(f.source / "Отделение 2" / "Питание.xlsx", {with({{"categoryID", Cell(kCategory4)}})});
    write_upload(f.source / "Отделение 2" / (long_name + ".xlsx"), {valid_row()});
  }
};

TEST_F(EgissoRun, WritesEveryFileInItsPlace) {
  // Critical errors in some files do not change the outcome: as long as one file was processed,
  // the run ends with this single message.
  EXPECT_EQ(run_tab(f), (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), "Обработка завершена."}}));
  const std::set<std::string> expected = {
      "Критические ошибки " + kStamp + ".xlsx",
      "Общий свод " + kStamp + ".xlsx",
      "Дубликаты в каждой колонке " + kStamp + ".xlsx",
      "Количество " + kStamp + ".xlsx",
      "Смешения русских и английских букв в словах " + kStamp + ".xlsx",
      "Стипендия/Базовые ошибки Стипендия.xlsx",
      "Стипендия/Обработанный Стипендия.xlsx",
      "Питание/Ошибок НЕТ Питание.xlsx",
      "Питание/Обработанный Питание.xlsx",
      // The second "Питание" keeps its results beside the first one's.
      "Питание (2)/Базовые ошибки Питание (2).xlsx",
      "Питание (2)/Обработанный Питание (2).xlsx",
      // Too long a path for a subfolder: straight into the output folder, "нет" in lower case.
      "Ошибок нет " + long_name + ".xlsx",
      "Обработанный " + long_name + ".xlsx",
  };
  // The sets are compared whole, so a surplus file fails the test as much as a missing one. The
  // five files that could not be processed must leave no folder or workbook of their own.
  EXPECT_EQ(files_below(f.output), expected);
  // Inputs are left as they were.
  EXPECT_TRUE(fs::exists(f.source / "~$Стипендия.xlsx"));
}

TEST_F(EgissoRun, CriticalErrorsListTheFilesNotProcessed) {
  run_tab(f);
  const Table critical = read_back(f.output / ("Критические ошибки " + kStamp + ".xlsx"), "Критические ошибки");
  // The third column is present because one row fills it: the file without the column "comment"
  // names it there. The other four rows leave it empty.
  ASSERT_EQ(critical.column_names(), (std::vector<std::string>{"Название файла", "Описание ошибки", "Значение ошибки"}));
  // Tables in a format the run does not read come first, named with their endings.
  EXPECT_EQ(texts_of(critical, 0),
            (std::vector<std::string>{"data.XLSX", "Старый.xls", "Без комментария", "Битый", "Пустой"}));
  EXPECT_EQ(texts_of(critical, 1),
            (std::vector<std::string>{
                std::string(kNotXlsx), std::string(kNotXlsx),
                "В файле на листе с данными не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ",
                "Не удалось обработать файл. Возможно файл поврежден",
                "Файл пустой. Лист с данными должен быть первым по порядку"}));
  EXPECT_EQ(texts_of(critical, 2), (std::vector<std::string>{"", "", "comment", "", ""}));
}

TEST_F(EgissoRun, SummaryHoldsRepairedRowsWithNamesAndTheirColours) {
  run_tab(f);
  const fs::path summary_file = f.output / ("Общий свод " + kStamp + ".xlsx");
  EXPECT_EQ(list_sheets(summary_file), (std::vector<std::string>{"Общий_свод"}));
  const Table summary = read_back(summary_file, "Общий_свод");
  EXPECT_EQ(summary.column_name(1), "ЛМСЗ");
  EXPECT_EQ(summary.column_name(2), "Категория получателей");
  EXPECT_EQ(summary.column_count(), 46u);
  // Rows follow the order of processing: the source folder first, then each subfolder, with the
  // Latin name ahead of "Питание". The second "Питание" appears under its own name here, without
  // the "(2)" its result files get.
  EXPECT_EQ(texts_of(summary, 0),
            (std::vector<std::string>{"Стипендия", "Стипендия", "Стипендия", "Питание", long_name, "Питание"}));
  EXPECT_EQ(texts_of(summary, 1),
            (std::vector<std::string>{"Стипендия", "Стипендия", "Стипендия", "Питание", "Стипендия", "Стипендия"}));
  const std::string cannot = "Ошибка: не удается проверить соответствие идентификатора категории пользователя "
                             "идентификатору ЛМСЗ. Из за наличия ошибки в LMSZID или categoryID";
  // The last row's measure is valid, so its measure name is found, but the category does not
  // belong to it and an error text stands where the category name would be.
  EXPECT_EQ(texts_of(summary, 2), (std::vector<std::string>{"Сироты", "Сироты", "Сироты", "Многодетные", "Сироты", cannot}));
  EXPECT_EQ(summary.at(0, "FamilyName_recip"), Cell("Иванова"));
  EXPECT_EQ(summary.at(0, "doctype_recip"), Cell("03"));
  EXPECT_EQ(summary.at(0, "BirthDate_recip"), Cell("14.03.2005"));
  // The text "1 500,50" has become a number, not merely a tidier text.
  EXPECT_EQ(summary.at(2, "amount").as_number(), 1500.5);
  EXPECT_EQ(summary.at(1, "RecType"), Cell("Ошибка: значение fact отличается от допустимого"));

  // The skip leaves the test at this point. What was checked above has already counted; only the
  // colours go unchecked.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is needed to read the fills";
  // "Общий свод" starts with the file name, so the RecType-only row is coloured there…
  const std::string painted = painted_rows(summary_file, "Общий_свод");
  // The text gives one sheet row with its fill, or "-" for none. Rows 3 and 4 hold errors; row 2
  // was only repaired, and a repair brings no colour.
  EXPECT_NE(painted.find("3: 00FFA500"), std::string::npos) << painted;
  EXPECT_NE(painted.find("4: 00FFA500"), std::string::npos) << painted;
  EXPECT_NE(painted.find("2: -"), std::string::npos) << painted;
  // …but not in "Данные", where RecType is the first column.
  const std::string data = painted_rows(f.output / "Стипендия" / "Обработанный Стипендия.xlsx", "Данные");
  EXPECT_NE(data.find("3: -"), std::string::npos) << data;
  EXPECT_NE(data.find("4: 00FFA500"), std::string::npos) << data;
  const std::string clean = painted_rows(f.output / "Питание" / "Обработанный Питание.xlsx", "Данные");
  EXPECT_EQ(clean.find("FFA500"), std::string::npos) << clean;
}

TEST_F(EgissoRun, PerFileErrorsAndReportWorkbooks) {
  run_tab(f);
  const fs::path errors = f.output / "Стипендия" / "Базовые ошибки Стипендия.xlsx";
  // A mixed word is an error too.
  EXPECT_EQ(list_sheets(errors), (std::vector<std::string>{"RecType", "SNILS_recip", "comment"}));
  EXPECT_EQ(texts_of(read_back(errors, "RecType"), 0), (std::vector<std::string>{"3"}));
  EXPECT_EQ(texts_of(read_back(errors, "SNILS_recip"), 0), (std::vector<std::string>{"4"}));
  // A pair that does not match is charged to the category, not to the measure.
  EXPECT_EQ(list_sheets(f.output / "Питание (2)" / "Базовые ошибки Питание (2).xlsx"),
            (std::vector<std::string>{"categoryID"}));
  const fs::path no_errors = f.output / "Питание" / "Ошибок НЕТ Питание.xlsx";
  EXPECT_EQ(list_sheets(no_errors).size(), 1u);

  // Duplicates: the row numbers of "Общий свод" (position + 2); every row shares one SNILS
  // of the reason, the one with SNILS_recip in error apart.
  const fs::path duplicates = f.output / ("Дубликаты в каждой колонке " + kStamp + ".xlsx");
  // Six rows in the summary give the numbers 2 to 7. The error in SNILS_recip does not take row 4
  // out of this list, because the reason's SNILS is a separate column.
  const Table snils = read_back(duplicates, "СНИЛС причины");
  EXPECT_EQ(texts_of(snils, 0), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(snils.column_names().size(), 7u);

  // Mixing: the row number in the file's own sheet, and the file it comes from.
  const fs::path mixing = f.output / ("Смешения русских и английских букв в словах " + kStamp + ".xlsx");
  EXPECT_EQ(list_sheets(mixing), (std::vector<std::string>{"comment"}));
  const Table mixed = read_back(mixing, "comment");
  EXPECT_EQ(texts_of(mixed, 0), (std::vector<std::string>{"4"}));
  EXPECT_EQ(texts_of(mixed, 1), (std::vector<std::string>{"Стипендия"}));

  const fs::path counts = f.output / ("Количество " + kStamp + ".xlsx");
  const auto sheets = list_sheets(counts);
  EXPECT_EQ(sheets.size(), 31u);
  EXPECT_EQ(sheets.front(), "ФИО получателя");
  const Table measures = read_back(counts, "ЛМСЗ");
  // Three rows of "Стипендия.xlsx", the long-named file and the second "Питание" make 5; the first
  // "Питание" adds 1. The mismatched row still counts under its measure, since only its category
  // is wrong.
  EXPECT_EQ(texts_of(measures, 0), (std::vector<std::string>{"Стипендия", "Питание", "Итого"}));
  EXPECT_EQ(texts_of(measures, 1), (std::vector<std::string>{"5", "1", "6"}));
}

// Both files have an ending the run accepts, so it starts and gets as far as reading them. That is
// why the outcome is a warning with a list of errors, and not one of the early failures tested
// below.
TEST(EgissoRunChecks, NoFileProcessedWarnsAndWritesOnlyTheCriticalErrors) {
  Folders f;
  write_upload(f.source / "Пустой.xlsx", {});
  std::ofstream(f.source / "Битый.xlsx") << "not a zip";
  EXPECT_EQ(run_tab(f),
            (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle), std::string(kNoFileProcessed)}}));
  EXPECT_EQ(files_below(f.output), std::set<std::string>{"Критические ошибки " + kStamp + ".xlsx"});
  const Table critical = read_back(f.output / ("Критические ошибки " + kStamp + ".xlsx"), "Критические ошибки");
  // No row needed the third column.
  EXPECT_EQ(critical.column_names(), (std::vector<std::string>{"Название файла", "Описание ошибки"}));
  EXPECT_EQ(texts_of(critical, 0), (std::vector<std::string>{"Битый", "Пустой"}));
}

TEST(EgissoRunChecks, FailuresThatEndTheRunBeforeAnythingIsWritten) {
  struct Case {
    std::string what;
    // Takes both the folders and the selections, so a case can spoil the disk or the input. It
    // runs after both have been filled in correctly, which leaves its own change as the only cause
    // of the failure.
    std::function<void(Folders&, run::TabInput&)> setup;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"same folders", [](Folders& f, run::TabInput& in) { in.selections["out_folder"] = to_utf8(f.source); },
       "Выберите разные папки в качестве исходной и конечной"},
      {"no register chosen", [](Folders&, run::TabInput& in) { in.selections.erase("register"); },
       "Выберите папку с файлами и папку куда будет генерироваться результат"},
      {"no output chosen", [](Folders&, run::TabInput& in) { in.selections.erase("out_folder"); },
       "Выберите папку с файлами и папку куда будет генерироваться результат"},
      // An empty path counts as a selection never made.
      {"register dialog cancelled", [](Folders&, run::TabInput& in) { in.selections["register"] = ""; },
       "Выберите папку с файлами и папку куда будет генерироваться результат"},
      {"source folder gone", [](Folders& f, run::TabInput&) { fs::remove_all(f.source); },
       "Слишком длинный путь. Выберите в качестве конечной папку в корне диска или на рабочем столе"},
      {"only lock files and old workbooks",
       [](Folders& f, run::TabInput&) {
         // The sound workbook written for every case has to go first. What replaces it includes a
         // readable workbook, but its capital ending keeps it from counting, and files in other
         // formats alone do not lead to a list of critical errors.
         fs::remove_all(f.source);
         fs::create_directories(f.source / "Папка");
         std::ofstream(f.source / "~$Файл.xlsx") << "lock";
         std::ofstream(f.source / "Папка" / "Старый.xls") << "old";
         export_plain(upload_table({valid_row()}), f.source / "Папка" / "data.XLSX", "Лист1");
       },
       "В исходной папке отсутствуют файлы Excel (с расширением xlsx, xlsm)"},
      {"register without a column",
       [](Folders& f, run::TabInput&) {
         // Overwrites the good register. Unlike the faults of single uploads, this one stops the
         // run, and the text from the register reader reaches the user unchanged.
         Table sheet = register_sheet();
         sheet.rename_column("код ЛМСЗ", "Код ЛМСЗ");
         export_plain(sheet, f.register_file, "Реестр");
       },
       "В файле реестра мер ЛМСЗ Реестр.xlsx на первом листе не найдены обязательные колонки: код ЛМСЗ.\n"
       "Проверьте названия колонок в первой строке листа."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // New folders for each case, since some cases delete the source folder or replace the
    // register.
    Folders f;
    write_upload(f.source / "Файл.xlsx", {valid_row()});
    run::TabInput input;
    input.selections["data_folder"] = to_utf8(f.source);
    input.selections["out_folder"] = to_utf8(f.output);
    input.selections["register"] = to_utf8(f.register_file);
    c.setup(f, input);
    CollectingReporter reporter;
    // The handler is called directly with a collecting reporter, so the selections can be
    // incomplete. No expected name needs the stamp here, because nothing may be written.
    run::run_handler(run::find_handler("egisso_prepare"), input, reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), (std::vector<std::string>{c.text}));
    EXPECT_TRUE(reporter.texts(MessageKind::Info).empty());
    EXPECT_TRUE(files_below(f.output).empty());
  }
}

}  // namespace
}  // namespace tarvena::registers
