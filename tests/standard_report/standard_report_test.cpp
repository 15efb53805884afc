/*
 * Tests the standard report from single cell rules up to a whole run over a folder of workbooks. A
 * run takes the headings of a template, gathers student rows from the sheets that match them,
 * lists the rejected sheets and files as errors, and writes workbooks that the tests read back.
 * Output names carry the time of day, so the tests that open such files fix the clock before the
 * run. The tests at the end call the tab's handler, which checks its inputs in order before any
 * file is touched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>


#include "base/clock.h"
#include "base/paths.h"
#include "reports/report_messages.h"
#include "reports/standard_report.h"
#include "run/standard_report_tab.h"
#include "support/tab_runs.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;

// One student row of a group sheet, by column name; unnamed columns stay empty.
using Student = testing::NamedRow;

// Gives a row whose values pass the checks, so a test overwrites just the column it is about. The
// study status is a parameter because the collection filters on it.
Student student(const std::string& name, const std::string& study = "Обучается") {
  return {{"ФИО", Cell(name)},
          {"Дата_рождения", Cell(DateTime::from_date(2006, 3, 14))},
          {"Статус_ОП", Cell("09.02.07 Информационные системы и программирование")},
          {"Статус_Учёба", Cell(study)},
          {"СНИЛС", Cell("123-456-789 01")},
          {"Пол", Cell("М")}};
}

using testing::save_workbook;
using testing::sheet_of;

// Adds one column beyond the required ones, so the tests also cover a template that is wider than
// the minimum.
std::vector<std::string> template_columns() {
  auto columns = required_report_columns();
  columns.push_back("Дата_зачисления");
  return columns;
}

// The template is one sheet with headings and no rows, as the report compares headings with it.
void write_template(const std::filesystem::path& file) { save_workbook(file, {{"Эталон", Table(template_columns())}}); }

std::vector<std::string> texts(const std::vector<Cell>& cells) { return testing::cell_texts(cells); }

// A temporary folder with a template, an empty data folder and an empty output folder.
struct RunFolders {
  // Has to stay the first member: the two paths below are built from it, and members are
  // initialised in the order of their declaration.
  TempDir dir;
  std::filesystem::path data = dir / "data";
  std::filesystem::path out = dir / "out";
  RunFolders() {
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(out);
    write_template(dir / "Эталон.xlsx");
  }
};

TEST(StandardReport, ReportDateForms) {
  // A good cell becomes day, month and year with dots; a bad one becomes an error text that quotes
  // it. «14.3.2005» fails for its one-digit month and «31.02.2005» for a day that does not exist.
  // A line break at the end is dropped, a blank in front is refused, and «Нет статуса» gives an
  // empty text.
  struct Case {
    const char* cell;
    const char* result;
  } cases[] = {
      {"2005-03-14 00:00:00", "14.03.2005"},
      {"14.03.2005", "14.03.2005"},
      {"14.03.2005\n", "14.03.2005"},
      {"Нет статуса", ""},
      {"14.3.2005", "Некорректный формат даты - 14.3.2005, проверьте лишние пробелы,наличие точек"},
      {"31.02.2005", "Некорректный формат даты - 31.02.2005, проверьте лишние пробелы,наличие точек"},
      {" 14.03.2005", "Некорректный формат даты -  14.03.2005, проверьте лишние пробелы,наличие точек"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_report_date(c.cell), c.result) << c.cell;
}

TEST(StandardReport, ProgrammeCodeAndName) {
  Table t({"Статус_ОП"});
  t.append_row({Cell("09.02.07 Информационные системы и программирование")});
  t.append_row({Cell("09.02.07")});
  add_programme_columns(t);
  // The second row has a code with no name after it, and both new columns stay empty: the code is
  // not taken on its own.
  EXPECT_EQ(texts(t.cells("Код_ОП")), (std::vector<std::string>{"09.02.07", ""}));
  EXPECT_EQ(texts(t.cells("Наименование_ОП")), (std::vector<std::string>{"Информационные системы и программирование", ""}));
}

TEST(StandardReport, CollectionRecordsEverySkippedSheet) {
  TempDir dir;
  const auto data = dir / "data";
  std::filesystem::create_directory(data);
  const auto columns = template_columns();
  auto swapped = columns;
  std::swap(swapped[0], swapped[11]);  // ФИО and Пол
  auto extra = columns;
  extra.push_back("Лишняя");

  // The status is compared exactly: «Отчислен» removes the first student, while the trailing blank
  // in the second row keeps that student in the result.
  std::vector<Student> option_rows = {student("Первый Студент Иванович", "Отчислен"),
                                      student("Второй Студент Иванович", "Отчислен "),
                                      student("Третий Студент Иванович")};
  option_rows.push_back(Student{{"Статус_ОП", Cell("без имени")}});  // data without a name: dropped silently
  option_rows.push_back(student("Четвертый Студент Иванович"));
  option_rows.push_back(student("  "));  // a name of blanks, in sheet row 7
  // Of the five sheets one is accepted, three are recorded as errors, and the sheet with the
  // drop-down lists is passed over without a record.
  save_workbook(data / "Группы.xlsx", {{"ИСП-1", sheet_of(columns, option_rows)},
                                      {"Перепутаны", sheet_of(swapped, {student("А Б В")})},
                                      {"Лишняя", sheet_of(extra, {student("А Б В")})},
                                      {"Данные для выпадающих списков", Table({"x"})},
                                      {"Отчислены", sheet_of(columns, {student("Г Д Е", "Отчислен")})}});
  CollectingReporter reporter;
  const auto collected = collect_students(columns, required_report_columns(), data,
                                          CountingOption::WithoutExpelled, reporter);
  EXPECT_EQ(reporter.progress_lines(), (std::vector<std::string>{"Файл: Группы"}));
  // Counts the accepted sheet «ИСП-1» alone; rejected sheets and the one left empty by the filter
  // add nothing.
  EXPECT_EQ(collected.study_groups, 1);
  // The heading is sheet row 1 and six rows follow, so the blank name is in row 7. The number
  // refers to the sheet, and the rows dropped before it still count.
  EXPECT_EQ(texts(collected.table.cells("ФИО")),
            (std::vector<std::string>{"Второй Студент Иванович", "Третий Студент Иванович",
                                      "Четвертый Студент Иванович", "Строка 7 состоит из только из пробельных символов"}));
  EXPECT_EQ(collected.table.column_name(0), "ФИО") << "the template's columns come first";
  EXPECT_EQ(collected.table.at(0, "Группа"), Cell("ИСП-1"));
  EXPECT_EQ(collected.table.at(0, "Файл"), Cell("Группы"));

  const Table& errors = collected.errors.table();
  ASSERT_EQ(errors.row_count(), 3u);
  EXPECT_EQ(texts(errors.cells("Название листа")), (std::vector<std::string>{"Перепутаны", "Лишняя", "Отчислены"}));
  // One swap puts two columns out of place, so the message has two parts joined by a semicolon.
  EXPECT_EQ(errors.at(0, "Значение ошибки"),
            Cell("На месте колонки ФИО находится колонка Пол;На месте колонки Пол находится колонка ФИО"));
  EXPECT_EQ(errors.at(1, "Значение ошибки"), Cell("Лишняя"));
  // The headings of this sheet are right, but its single student is expelled. With no rows left
  // after the filter it is reported like an empty one.
  EXPECT_EQ(errors.at(2, "Описание ошибки"), Cell("Пустой файл"));
}

TEST(StandardReport, FolderWithoutWorkbooksEndsWithTheErrorExport) {
  const RunFolders run;
  // Binds the members of RunFolders in the order of their declaration, so a field added or moved
  // there changes what these names mean.
  const auto& [dir, data, out] = run;
  // One error row is expected, for the .xls file. The lock file, the text file and the name ending
  // in capital .XLSX are passed over without a record.
  for (const char* name : {"Группы.xls", "~$Группы.xlsx", "заметки.txt", "ИТ.XLSX"}) std::ofstream(data / name) << "x";

  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 0}));
  CollectingReporter reporter;
  create_social_report(dir / "Эталон.xlsx", data, std::nullopt, out, 0, DateTime::from_date(2024, 9, 1), reporter);
  EXPECT_EQ(reporter.texts(MessageKind::Error),
            (std::vector<std::string>{"Заголовки ни одного листа не соответствуют эталонному файлу,\nОткройте файл с "
                                      "ошибками и устраните проблему"}));
  // The name holds the fixed time 10:00:00 with underscores in place of colons. This early end
  // writes «Ошибки от», while a full run writes «Ошибки в файлах от».
  const Table errors = read_sheet(out / "Ошибки от 10_00_00.xlsx");
  ASSERT_EQ(errors.row_count(), 1u);
  EXPECT_EQ(errors.at(0, "Название файла"), Cell("Группы"));
  EXPECT_EQ(errors.at(0, "Описание ошибки"),
            Cell("Программа обрабатывает только XLSX и XLSM файлы ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!!"));
}

TEST(StandardReport, TemplateFaults) {
  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  auto columns = required_report_columns();
  // Index 1 is Дата_рождения, the column that the message below has to name.
  columns.erase(columns.begin() + 1);  // no "Дата_рождения"
  save_workbook(dir / "Без колонки.xlsx", {{"Эталон", Table(columns)}});
  std::ofstream(dir / "Испорчен.xlsx") << "not a workbook";

  // Separate reporters keep the messages of the two runs apart.
  CollectingReporter missing, broken;
  create_social_report(dir / "Без колонки.xlsx", dir / "data", std::nullopt, dir.path(), 0, now(), missing);
  create_social_report(dir / "Испорчен.xlsx", dir / "data", std::nullopt, dir.path(), 0, now(), broken);
  // The data folder is empty as well, yet the template fault is the one error reported, so the
  // template is checked before the data.
  EXPECT_EQ(missing.texts(MessageKind::Error),
            (std::vector<std::string>{"Проверьте названия колонок в первом листе эталонного файла, для работы "
                                      "программы\n требуюется наличие колонок: Дата_рождения"}));
  EXPECT_EQ(broken.texts(MessageKind::Error),
            (std::vector<std::string>{"Эталонный файл поврежден, скачайте заново или пересохраните его с помощью Excel"}));
}

TEST(StandardReport, WholeRunWritesItsFilesAndLeavesInputsAlone) {
  const RunFolders run;
  const auto& [dir, data, out] = run;
  auto first = student("Иванов Иван Иванович");
  first["Дата_зачисления"] = Cell("01.09.2022");
  // The second student has a name in capitals and a birth date with a one-digit month, so one row
  // covers both the name columns and the personal data errors.
  auto second = student("ПЕТРОВА МАРИЯ ПЕТРОВНА");
  second["Пол"] = Cell("Ж");
  second["Дата_рождения"] = Cell("14.3.2005");
  save_workbook(data / "Группа 1.xlsx", {{"ИСП-21", sheet_of(template_columns(), {first, second})}});
  save_workbook(data / "Группа 2.xlsx", {{"ЭК-11", sheet_of(template_columns(), {student("Сидоров Сидор Сидорович")})},
                                         {"Плохой", Table({"ФИО"})}});
  // The bytes are kept so that the comparison after the run shows whether the report changed its
  // input.
  const std::string before = testing::read_file(data / "Группа 1.xlsx");

  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 20, 30}));
  CollectingReporter reporter;
  create_social_report(dir / "Эталон.xlsx", data, std::nullopt, out, 0, DateTime::from_date(2024, 9, 1), reporter);

  // The sheet «Плохой» leads to a warning and not to an error, and the run still ends with the
  // success message.
  EXPECT_EQ(reporter.messages(),
            (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                   "Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле"},
                                  {MessageKind::Info, std::string(kDefaultTitle), "Данные успешно обработаны"}}));
  EXPECT_EQ(testing::read_file(data / "Группа 1.xlsx"), before);
  // The run was given std::nullopt for its optional file, and no such folder may appear.
  EXPECT_FALSE(std::filesystem::exists(out / "ЕГИССО"));
  EXPECT_TRUE(std::filesystem::is_directory(out / "Своды по колонкам Статусов"));
  for (const char* name : {"Ошибки в файлах от 10_20_30.xlsx", "Общий файл от 10_20_30.xlsx",
                           "Ошибки в персональных данных от 10_20_30.xlsx", "Свод по возрастам от 10_20_30.xlsx",
                           "Сводка от 10_20_30.xlsx", "Свод по каждой колонке таблицы от 10_20_30.xlsx",
                           "Отчет по стандарту ЗОЛК от 10_20_30.xlsx"}) {
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }

  EXPECT_EQ(list_sheets(out / "Ошибки в файлах от 10_20_30.xlsx"), (std::vector<std::string>{"Ошибки", "Sheet"}));
  const Table errors = read_sheet(out / "Ошибки в файлах от 10_20_30.xlsx");
  ASSERT_EQ(errors.row_count(), 1u);
  EXPECT_EQ(errors.at(0, "Название листа"), Cell("Плохой"));

  EXPECT_EQ(list_sheets(out / "Общий файл от 10_20_30.xlsx"), (std::vector<std::string>{"Общий список"}));
  const Table general = read_sheet(out / "Общий файл от 10_20_30.xlsx");
  // Two rows come from the first workbook and one from the second; the rejected sheet adds none.
  ASSERT_EQ(general.row_count(), 3u);
  // The file and group columns come first here, although the collected table starts with the
  // template's columns.
  EXPECT_EQ(general.column_name(0), "Файл");
  EXPECT_EQ(general.column_name(1), "Группа");
  EXPECT_EQ(general.at(0, "Дата_рождения"), Cell("14.03.2006"));
  EXPECT_EQ(general.at(0, "Дата_зачисления"), Cell("01.09.2022"));
  // Born on 14.03.2006 and counted on 01.09.2024: the birthday has passed that year, so 2024 minus
  // 2006 gives 18.
  EXPECT_EQ(general.at(0, "Текущий_возраст"), Cell("18"));
  EXPECT_EQ(general.at(0, "СНИЛС_дефис"), Cell("123-456-789 01"));
  EXPECT_EQ(general.at(0, "Код_ОП"), Cell("09.02.07"));
  EXPECT_EQ(general.at(0, "Родительный_падеж"), Cell("Иванова Ивана Ивановича"));
  // The surname keeps its capitals, and the initials are taken from the other two words of the
  // name.
  EXPECT_EQ(general.at(1, "Фамилия_инициалы"), Cell("ПЕТРОВА М.П."));
  EXPECT_TRUE(general.at(0, "Статус_Бюджет").is_empty()) << "empty cells stay empty in the general file";
  // The bad date is not lost: the general file keeps the original text inside its message.
  EXPECT_NE(general.at(1, "Дата_рождения").as_text().find("14.3.2005"), std::string::npos);
  EXPECT_EQ(general.at(2, "Файл"), Cell("Группа 2"));
}

// A named pipe, a dangling link and a damaged file among the data files are files that
// cannot be read: each goes to the error list and the others are processed. A pipe given
// as the template is a damaged template, not a run that waits forever.
TEST(StandardReport, FilesThatCannotBeReadGoToTheErrorListAndTheRunGoesOn) {
  const RunFolders run;
  const auto& [dir, data, out] = run;
  // Some file systems cannot hold a named pipe, so the test is skipped there instead of failing.
  if (!testing::make_named_pipe(data / "Канал.xlsx")) GTEST_SKIP() << "no named pipes in this file system";
  // Saved outside the data folder and reached through the link made next, which shows that a link
  // with an existing target is read like an ordinary file.
  save_workbook(dir / "Группа 1.xlsx", {{"ИСП-21", sheet_of(template_columns(), {student("Иванов Иван Иванович")})}});
  std::filesystem::create_symlink(dir / "Группа 1.xlsx", data / "Группа 1.xlsx");
  save_workbook(data / "Группа 2.xlsx", {{"ЭК-11", sheet_of(template_columns(), {student("Сидоров Сидор Сидорович")})}});
  // The target is not created anywhere in the test, so the link points to nothing.
  std::filesystem::create_symlink(dir / "удалён.xlsx", data / "Висячая.xlsx");
  std::ofstream(data / "Испорчен.xlsx") << "not a workbook";

  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 20, 30}));
  CollectingReporter reporter;
  create_social_report(dir / "Эталон.xlsx", data, std::nullopt, out, 0, DateTime::from_date(2024, 9, 1), reporter);
  EXPECT_EQ(reporter.texts(MessageKind::Info), (std::vector<std::string>{"Данные успешно обработаны"}));
  const Table errors = read_sheet(out / "Ошибки в файлах от 10_20_30.xlsx");
  // Sorted by name, not in the order in which the test made the files: the pipe came first and is
  // listed last.
  EXPECT_EQ(texts(errors.cells("Название файла")), (std::vector<std::string>{"Висячая", "Испорчен", "Канал"}));
  EXPECT_EQ(texts(errors.cells("Описание ошибки")), std::vector<std::string>(3, "Не удалось обработать файл."));
  const Table general = read_sheet(out / "Общий файл от 10_20_30.xlsx");
  EXPECT_EQ(texts(general.cells("Файл")), (std::vector<std::string>{"Группа 1", "Группа 2"}));

  CollectingReporter piped;
  create_social_report(data / "Канал.xlsx", data, std::nullopt, out, 0, DateTime::from_date(2024, 9, 1), piped);
  EXPECT_EQ(piped.texts(MessageKind::Error), (std::vector<std::string>{std::string(report_messages::kBadTemplate)}));
}

}  // namespace
}  // namespace tarvena

namespace tarvena::run {
namespace {

TEST(StandardReportTab, HandlerChecksInOrder) {
  // An empty date is accepted, but one made of blanks is a bad date. The case with equal folders
  // has no template either, so its message shows that the folder comparison comes before the
  // template check.
  struct Case {
    const char* date;
    std::map<std::string, std::string, std::less<>> selections;
    const char* message;
  } cases[] = {
      {"", {}, "Выберите файл с параметрами,папку с данными, конечную папку"},
      {"31.02.2024", {}, "Введено некорректное значение даты.\nВведите дату в формате: ДД.ММ.ГГГГ например 14.06.2024"},
      {"   ", {}, "Введено некорректное значение даты.\nВведите дату в формате: ДД.ММ.ГГГГ например 14.06.2024"},
      {"", {{"data_folder", "/tmp/a"}, {"out_folder", "/tmp/a"}}, "Выберите разные папки в качестве исходной и конечной"},
      {"", {{"data_folder", "/tmp/a"}, {"out_folder", "/tmp/b"}},
       "Выберите файл с параметрами,папку с данными, конечную папку"},
  };
  for (const auto& c : cases) {
    TabInput input;
    input.entries["date"] = c.date;
    input.selections = c.selections;
    CollectingReporter reporter;
    processing_standard_report(input, reporter);
    // The whole list of errors is compared, so a handler that went on after its first failed check
    // would be noticed.
    EXPECT_EQ(reporter.texts(MessageKind::Error), (std::vector<std::string>{c.message})) << c.date;
  }
}

TEST(StandardReportTab, EmptyPathsNeverReachTheOperation) {
  // An empty path would be read as the working folder and the report written there.
  testing::TempDir work;
  // The working folder belongs to the process, so it is restored before the checks, whatever their
  // result.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  TabInput input;
  // The data folder is a real path, which leaves the two empty texts as the reason for the
  // message: an empty path counts as not chosen.
  input.selections = {{"template", ""}, {"data_folder", "/tmp"}, {"out_folder", ""}};
  CollectingReporter reporter;
  processing_standard_report(input, reporter);
  std::filesystem::current_path(previous);
  EXPECT_EQ(reporter.texts(MessageKind::Error),
            (std::vector<std::string>{"Выберите файл с параметрами,папку с данными, конечную папку"}));
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

}  // namespace
}  // namespace tarvena::run
