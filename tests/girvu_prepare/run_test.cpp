// The whole tab: the handler's checks, then fix_files_girvu on a folder tree of GIR VU files,
// with every file it writes read back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "base/clock.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "girvu_fixture.h"
#include "registers/check_run.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/tab_runs.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

namespace fs = std::filesystem;
using namespace testing_girvu;
using testing::painted_rows;
using testing::read_back;
using testing::files_below;
using testing::TempDir;
using testing::texts_of;

// Runs the "girvu_prepare" tab on temporary folders and compares both the messages it returns and
// the workbooks it leaves in the output folder with expected values. The GirvuRun fixture only
// writes the input files; each of its tests then runs the tab itself and reads back a different
// part of the result. The GirvuRunChecks tests start from their own folders and cover runs in
// which no file can be processed. The expected row numbers, duplicates and counts follow from the
// rows written in SetUp, so a change there has to be traced through every GirvuRun test.
const std::string kStamp = "09_05_07";
const std::string kDone = "Обработка завершена.";

// Creates the parent folders first, because the tests write into subfolders that do not exist yet.
// The extension comes from the path alone, which is how the .xlsm and .XLSX inputs are made.
void write_file(const fs::path& file, const Table& table) {
  fs::create_directories(file.parent_path());
  export_plain(table, file, "Лист1");
}

struct Folders : testing::TabFolders {
  Folders() : TabFolders("Файлы") {}
};

// The failure cases use change to edit the selections or the folders on disk, so it has to take
// effect before the handler starts. The result is the list of messages shown.
std::vector<Message> run_tab(const Folders& f, const std::function<void(run::TabInput&)>& change = {}) {
  return testing::run_folder_tab("girvu_prepare", f, change);
}

class GirvuRun : public ::testing::Test {
 protected:
  Folders f;

  // The header takes sheet row 1, so the table row with index i is sheet row i + 2: the two rows
  // with a wrong gender, at indexes 1 and 3, are expected as rows 3 and 5.
  void SetUp() override {
    // Rows 2 to 5 of "Группа 1": a valid row, a row of faults, a valid row of another
    // person, and a second row of faults sharing the first one's gender error.
    write_file(f.source / "Группа 1.xlsx",
               girvu_table({valid_row(),
                            with({{"Пол", Cell("3")}, {"Номер курса", Cell("6")}, {"Адрес", Cell("ул. Лeнина")},
                                  {"Код", Cell("230103")}}),
                            with({{"Фамилия", Cell("ПЕТРОВ")}, {"Пол", Cell("м")}, {"Серия паспорта", Cell("45 01")},
                                  {"СНИЛС", Cell("98765432109")}}),
                            with({{"Фамилия", Cell("Сидоров")}, {"Пол", Cell("3")}, {"Отчество", Cell()}})}));
    // The code column under its accepted alias, in a subfolder, as .xlsm.
    Table alias = girvu_table({with({{"Фамилия", Cell("Кузнецова")}, {"Пол", Cell("ж")}})});
    // Cutting the last byte off the column name gives the alias. This works only while the name
    // ends in a one-byte character, since a Cyrillic letter takes two bytes in UTF-8.
    alias.rename_column(kGirvuCodeColumn, std::string(kGirvuCodeColumn.substr(0, kGirvuCodeColumn.size() - 1)));
    write_file(f.source / "Отделение" / "Группа 2.xlsm", alias);
    // The row itself is valid, so the missing column is the sole reason to refuse this file, and
    // its row must not reach the summary.
    Table no_snils = girvu_table({valid_row()});
    no_snils.drop_column(column("СНИЛС"));
    write_file(f.source / "Отделение" / "Без СНИЛС.xlsx", no_snils);
    write_file(f.source / "Пустой.xlsx", girvu_table({}));
    // If this lock file were read as a workbook, it would add a third row to the critical errors,
    // where the tests expect two.
    std::ofstream(f.source / "~$Группа 1.xlsx") << "lock";
  }
};

TEST_F(GirvuRun, WritesEveryFileInItsPlace) {
  // Two of the four workbooks are refused, yet the run still ends with the plain closing message:
  // refusals are told in the critical errors workbook.
  EXPECT_EQ(run_tab(f), (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), kDone}}));
  // Sets are compared, so the listing order does not matter but one extra file fails the test. The
  // refused files get no folder, the subfolder "Отделение" is not repeated in the output, and the
  // .xlsm input gives .xlsx results. Only the workbooks at the top carry the time stamp.
  const std::set<std::string> expected = {
      "Критические ошибки " + kStamp + ".xlsx",
      "Общий свод " + kStamp + ".xlsx",
      "Дубликаты в каждой колонке " + kStamp + ".xlsx",
      "Количество " + kStamp + ".xlsx",
      "Смешения русских и английских букв в словах " + kStamp + ".xlsx",
      "Группа 1/Базовые ошибки Группа 1.xlsx",
      "Группа 1/Обработанный Группа 1.xlsx",
      "Группа 2/Ошибок НЕТ Группа 2.xlsx",
      "Группа 2/Обработанный Группа 2.xlsx",
  };
  EXPECT_EQ(files_below(f.output), expected);

  const Table critical = read_back(f.output / ("Критические ошибки " + kStamp + ".xlsx"), "Критические ошибки");
  // The file at the top of the source folder comes before the one in the subfolder, although "Без
  // СНИЛС" would be first by alphabet.
  EXPECT_EQ(texts_of(critical, 0), (std::vector<std::string>{"Пустой", "Без СНИЛС"}));
  EXPECT_EQ(texts_of(critical, 1),
            (std::vector<std::string>{
                "Файл пустой. Лист с данными должен быть первым по порядку",
                "В файле на листе с данными не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! "}));
  EXPECT_EQ(texts_of(critical, 2), (std::vector<std::string>{"", "СНИЛС гражданина (при наличии)"}));
}

TEST_F(GirvuRun, PerFileErrorsAreNamedByShortNames) {
  run_tab(f);
  const fs::path errors = f.output / "Группа 1" / "Базовые ошибки Группа 1.xlsx";
  // Sheets follow the column order, not the row order: "Отчество" is first though its error is in
  // row 5. The code "230103" gets no sheet, because it is corrected to "23.01.03" and not
  // reported.
  EXPECT_EQ(list_sheets(errors), (std::vector<std::string>{"Отчество", "Пол", "Номер курса", "Адрес"}));
  const Table course = read_back(errors, "Номер курса");
  EXPECT_EQ(course.column_names(),
            (std::vector<std::string>{"№ строки с ошибкой в исходном файле", "Номер курса"}));
  EXPECT_EQ(texts_of(course, 0), (std::vector<std::string>{"3"}));
  EXPECT_EQ(texts_of(course, 1),
            (std::vector<std::string>{"Ошибка: 6 неправильное значение. Допустимые значения: 1,2,3,4,5"}));
  EXPECT_EQ(texts_of(read_back(errors, "Пол"), 0), (std::vector<std::string>{"3", "5"}));

  const Table processed = read_back(f.output / "Группа 1" / "Обработанный Группа 1.xlsx", "Данные");
  EXPECT_EQ(processed.column_names(), girvu_column_names());
  const std::string gender_error = "Ошибка: 3 неправильное значение";
  // Column 3 is the gender. "м" in the third row becomes 1, while the wrong value 3 is replaced in
  // its own cell by the error text.
  EXPECT_EQ(texts_of(processed, 3), (std::vector<std::string>{"1", gender_error, "1", gender_error}));
  EXPECT_EQ(processed.at(2, 0), Cell("Петров"));
  EXPECT_EQ(processed.at(1, std::string(kGirvuCodeColumn)), Cell("23.01.03"));
  EXPECT_EQ(processed.at(0, "Номер курса"), Cell::of_int(2));
  // The skip leaves the test at this point, so the fill checks stand last and the value checks
  // above have already run.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "openpyxl is needed to read the fills";
  const std::string painted = painted_rows(f.output / "Группа 1" / "Обработанный Группа 1.xlsx", "Данные");
  // The numbers are sheet rows: 3 and 5 hold errors and are filled, 2 and 4 are not. Row 4 counts
  // as clean because its "м" and "45 01" could be corrected.
  EXPECT_NE(painted.find("2: -"), std::string::npos) << painted;
  EXPECT_NE(painted.find("3: 00FFA500"), std::string::npos) << painted;
  EXPECT_NE(painted.find("4: -"), std::string::npos) << painted;
  EXPECT_NE(painted.find("5: 00FFA500"), std::string::npos) << painted;
}

TEST_F(GirvuRun, SummaryAndItsReportWorkbooks) {
  run_tab(f);
  const fs::path summary_file = f.output / ("Общий свод " + kStamp + ".xlsx");
  EXPECT_EQ(list_sheets(summary_file), (std::vector<std::string>{"Общий_свод"}));
  const Table summary = read_back(summary_file, "Общий_свод");
  // Written before the composites are inserted.
  std::vector<std::string> columns = {"Название файла"};
  columns.insert(columns.end(), girvu_column_names().begin(), girvu_column_names().end());
  EXPECT_EQ(summary.column_names(), columns);
  // Rows with errors stay in the summary, so "Группа 1" gives all four of its rows.
  EXPECT_EQ(texts_of(summary, 0), (std::vector<std::string>{"Группа 1", "Группа 1", "Группа 1", "Группа 1", "Группа 2"}));
  EXPECT_EQ(summary.at(4, column("Пол")), Cell::of_int(2));

  // Duplicates: every column but the file name, under short names, with whole summary rows
  // (composites included) and each row's number in its own file.
  const fs::path duplicates = f.output / ("Дубликаты в каждой колонке " + kStamp + ".xlsx");
  const auto sheets = list_sheets(duplicates);
  EXPECT_EQ(sheets.front(), "ФИО");
  EXPECT_TRUE(std::find(sheets.begin(), sheets.end(), "Название файла") == sheets.end());
  const Table full_names = read_back(duplicates, "ФИО");
  // 21 columns: the row number, the file name, the two composites and the 17 GIR VU columns.
  EXPECT_EQ(full_names.column_count(), 21u);
  EXPECT_EQ(full_names.column_name(2), "ФИО");
  EXPECT_EQ(full_names.column_name(3), "Паспорт");
  // Row 3 has faults elsewhere but keeps the name and passport of valid_row(), so it repeats row
  // 2. Rows 4 and 5 have other surnames.
  EXPECT_EQ(texts_of(full_names, 0), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(texts_of(full_names, 2), (std::vector<std::string>{"Иванов Иван Иванович", "Иванов Иван Иванович"}));
  EXPECT_EQ(texts_of(full_names, 3), (std::vector<std::string>{"8101 123456", "8101 123456"}));
  // Numbers sort before texts: the two rows of gender 1, then the two gender errors.
  const Table gender = read_back(duplicates, "Пол");
  // The gender 2 of "Группа 2" occurs once in the summary and is therefore absent.
  EXPECT_EQ(texts_of(gender, 0), (std::vector<std::string>{"2", "4", "3", "5"}));
  EXPECT_EQ(texts_of(gender, 1), (std::vector<std::string>{"Группа 1", "Группа 1", "Группа 1", "Группа 1"}));

  // Counts: every summary column, the file name first, under short names.
  const fs::path counts = f.output / ("Количество " + kStamp + ".xlsx");
  const auto count_sheets = list_sheets(counts);
  // 20 sheets: the file name, two composites and 17 columns. A shorter list has to stop the test
  // here, because the next check reads up to begin() + 5.
  ASSERT_EQ(count_sheets.size(), 20u);
  EXPECT_EQ((std::vector<std::string>(count_sheets.begin(), count_sheets.begin() + 5)),
            (std::vector<std::string>{"Название файла", "ФИО", "Паспорт", "Фамилия", "Имя"}));
  EXPECT_EQ(count_sheets.back(), "Дата завершения");
  const Table files = read_back(counts, "Название файла");
  EXPECT_EQ(texts_of(files, 0), (std::vector<std::string>{"Группа 1", "Группа 2", "Итого"}));
  EXPECT_EQ(texts_of(files, 1), (std::vector<std::string>{"4", "1", "5"}));

  // Mixing: the counting column last, 1 in every row.
  const fs::path mixing = f.output / ("Смешения русских и английских букв в словах " + kStamp + ".xlsx");
  // Unlike the other reports, this one does not name the sheet by the short name "Адрес". The
  // single hit is the address in row 3, where one letter of the street name is Latin.
  EXPECT_EQ(list_sheets(mixing), (std::vector<std::string>{"Адрес_образовательно"}));
  const Table mixed = read_back(mixing, "Адрес_образовательно");
  EXPECT_EQ(mixed.column_name(mixed.column_count() - 1), "Для подсчета");
  EXPECT_EQ(texts_of(mixed, mixed.column_count() - 1), (std::vector<std::string>{"1"}));
  EXPECT_EQ(texts_of(mixed, 0), (std::vector<std::string>{"3"}));
}

TEST(GirvuRunChecks, OnlyADamagedFileWarnsThatNothingWasProcessed) {
  Folders f;
  std::ofstream(f.source / "Битый.xlsx") << "not a zip";
  std::ofstream(f.source / "Таблица.ods") << "other format";
  EXPECT_EQ(run_tab(f),
            (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle), std::string(kNoFileProcessed)}}));
  EXPECT_EQ(files_below(f.output), std::set<std::string>{"Критические ошибки " + kStamp + ".xlsx"});
  const Table critical = read_back(f.output / ("Критические ошибки " + kStamp + ".xlsx"), "Критические ошибки");
  // The file of another format is listed with its extension, the damaged .xlsx without it.
  EXPECT_EQ(texts_of(critical, 0), (std::vector<std::string>{"Таблица.ods", "Битый"}));
  EXPECT_EQ(texts_of(critical, 1), (std::vector<std::string>{std::string(kNotXlsx), std::string(kFileDamaged)}));
}

TEST(GirvuRunChecks, FailuresThatEndTheRunBeforeAnythingIsWritten) {
  struct Case {
    std::string what;
    std::function<void(Folders&, run::TabInput&)> setup;
    std::string text;
  };
  // Serves two cases: a selection missing from the input and one left as empty text must be
  // answered alike.
  const std::string missing = "Выберите папку с файлами и папку куда будет генерироваться результат";
  const std::string too_long =
      "Слишком длинный путь. Выберите в качестве конечной папку в корне диска или на рабочем столе";
  const std::vector<Case> cases = {
      {"same folders", [](Folders& f, run::TabInput& in) { in.selections["out_folder"] = to_utf8(f.source); },
       "Выберите разные папки в качестве исходной и конечной"},
      {"no source chosen", [](Folders&, run::TabInput& in) { in.selections.erase("data_folder"); }, missing},
      {"output dialog cancelled", [](Folders&, run::TabInput& in) { in.selections["out_folder"] = ""; }, missing},
      {"source folder gone", [](Folders& f, run::TabInput&) { fs::remove_all(f.source); }, too_long},
      {"only .xlsm files, lock files and old workbooks",
       [](Folders& f, run::TabInput&) {
         // Removes the good workbook the loop has just written; write_file then creates the source
         // folder again. None of the four files that follow may count as an .xlsx file, not even
         // "data.XLSX" with its extension in capitals.
         fs::remove_all(f.source);
         write_file(f.source / "Папка" / "Группа.xlsm", girvu_table({valid_row()}));
         write_file(f.source / "data.XLSX", girvu_table({valid_row()}));
         std::ofstream(f.source / "~$Файл.xlsx") << "lock";
         std::ofstream(f.source / "Старый.xls") << "old";
       },
       "В исходной папке отсутствуют файлы Excel (с расширением xlsx)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // New folders for each case, since some setups delete or refill the source folder.
    Folders f;
    // With a workbook that can be processed in place, the error must come from what the setup
    // changes.
    write_file(f.source / "Группа.xlsx", girvu_table({valid_row()}));
    const auto messages = run_tab(f, [&](run::TabInput& in) { c.setup(f, in); });
    EXPECT_EQ(messages, (std::vector<Message>{{MessageKind::Error, std::string(kDefaultTitle), c.text}}));
    // Not even the critical errors workbook may appear, unlike in the run with only unreadable
    // files.
    EXPECT_TRUE(files_below(f.output).empty());
  }
}

}  // namespace
}  // namespace tarvena::registers
