/*
 * Checks the report that counts students by the pairs of column and value listed in a parameters
 * workbook, from reading the pairs to the files of a whole run. The first tests call the parameter
 * reading, sheet naming and slicing directly. The run tests lay out templates, group workbooks and
 * parameters in RunFolders and start the operation either directly through run_custom or through
 * the tab's handler; the parameters have to be saved before a run, because RunFolders only sets
 * their path. The longest test also runs the standard report on the same data under the same fixed
 * clock, so that the files both produce can be paired by name and compared sheet by sheet. The
 * last one feeds the handler input that it refuses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "base/clock.h"
#include "base/paths.h"
#include "reports/custom_report.h"
#include "reports/standard_report.h"
#include "run/custom_report_tab.h"
#include "support/tab_runs.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;
using Texts = std::vector<std::string>;

// One student row of a group sheet, by column name; other columns stay empty.
using Student = testing::NamedRow;

// The birthday is 14 March, so on 1 September 2024 the age is simply 2024 minus the year: 18 for
// 2006 and 16 for 2008. The sex also picks the programme, so students of different sex fall into
// different programmes. Empty meals become an empty cell rather than an empty text.
Student student(const std::string& name, const std::string& sex, int birth_year, const std::string& meals = "",
                const std::string& study = "Обучается") {
  return {{"ФИО", Cell(name)},
          {"Дата_рождения", Cell(DateTime::from_date(birth_year, 3, 14))},
          {"Статус_ОП", Cell(sex == "Ж" ? "38.02.01 Экономика" : "09.02.07 Программирование")},
          {"Статус_Учёба", Cell(study)},
          {"СНИЛС", Cell("123-456-789 01")},
          {"Пол", Cell(sex)},
          {"Статус_Питание", meals.empty() ? Cell() : Cell(meals)}};
}

using testing::save_workbook;
using testing::sheet_of;

// A parameters workbook: a header row, then the rows (an empty text is an empty cell).
void save_params(const std::filesystem::path& file, const std::vector<std::pair<Cell, Cell>>& rows) {
  // The values are cells and not texts, so that a parameter can be a real date, as in the whole
  // run below. The pairs start in the second row, after the header.
  Table t({"Колонка отчета", "Что считать"});
  for (const auto& [a, b] : rows) t.append_row({a, b});
  save_workbook(file, {{"Параметры", t}});
}
// An empty text becomes an empty cell, which is how the tests build rows with only one half filled
// in.
std::vector<std::pair<Cell, Cell>> text_rows(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::pair<Cell, Cell>> out;
  for (const auto& [a, b] : rows) out.emplace_back(a.empty() ? Cell() : Cell(a), b.empty() ? Cell() : Cell(b));
  return out;
}

// The standard report's full template, which the customisable report accepts as well.
std::vector<std::string> full_template() { return required_report_columns(); }

// This report's own minimum: its 14 columns and the meals status, "ИНН" last.
std::vector<std::string> small_template() {
  // "ИНН" is moved to the end so that a test can get a sheet lacking just this column with one
  // pop_back. The required columns have to contain it, since erasing the end iterator is
  // undefined.
  auto columns = required_custom_columns();
  columns.erase(std::find(columns.begin(), columns.end(), "ИНН"));
  columns.push_back("Статус_Питание");
  columns.push_back("ИНН");
  return columns;
}

// Keeps the order of the count columns, which is also the order they have in the summaries.
std::vector<std::string> count_names(const ReportParameters& params) {
  std::vector<std::string> names;
  for (const auto& c : params.count_columns) names.push_back(c.name);
  return names;
}

// Of the seven rows, the two with an empty half are dropped and five stay. The repeated "Пол", "Ж"
// is counted once, so four names remain, with both meals values together where "Статус_Питание"
// first appeared. Values are not trimmed: the blank before "Обучается" stays in the name.
TEST(CustomReportParams, GroupedByColumnRepeatsAndEmptyRowsDropped) {
  TempDir dir;
  save_params(dir / "p.xlsx", text_rows({{"Статус_Питание", "питается в ПОО"},
                                         {"Пол", "Ж"},
                                         {"Статус_Питание", "получает компенсацию за питание"},
                                         {"Пол", "Ж"},
                                         {"Статус_Сиротство", ""},
                                         {"", "да"},
                                         {"Статус_Учёба", " Обучается"}}));
  const ReportParameters params = prepare_file_params(dir / "p.xlsx");
  EXPECT_EQ(count_names(params), (Texts{"Статус_Питание_питается в ПОО", "Статус_Питание_получает компенсацию за питание",
                                        "Пол_Ж", "Статус_Учёба_ Обучается"}));
  EXPECT_EQ(params.columns, (Texts{"Статус_Питание", "Пол", "Статус_Учёба"}));
  EXPECT_EQ(params.rows.row_count(), 5u) << "a repeated pair is listed twice";
  // The suffix of a repeated name is the row's position among the kept rows, counted from 0: the
  // second "Статус_Питание" is at 2 and the second "Пол" at 3.
  EXPECT_EQ(custom_list_sheet_names(params.rows),
            (Texts{"Статус_Питание", "Пол", "Статус_Питание_2", "Пол_3", "Статус_Учёба"}));
  // The columns asked for are compared with the required ones. "Статус_Питание" is not among the
  // required, and this is why small_template adds it by hand.
  EXPECT_EQ(missing_param_columns(params, required_custom_columns()), (Texts{"Статус_Питание"}));
}

// "А" with "Б_В" and "А_Б" with "В" both join to "А_Б_В". The second gets ".1", so the two counts
// do not run together.
TEST(CustomReportParams, PairsSpellingOneNameStayApart) {
  TempDir dir;
  save_params(dir / "p.xlsx", text_rows({{"А", "Б_В"}, {"А_Б", "В"}}));
  EXPECT_EQ(count_names(prepare_file_params(dir / "p.xlsx")), (Texts{"А_Б_В", "А_Б_В.1"}));
}

// Each character Excel forbids becomes one "_", so "Льгота:[x]*" has two on either side of the x.
// Excel allows 31 characters: the first long name is cut to 30, and the repeat to 29, which with
// "_1" makes 31.
TEST(CustomReportParams, ListSheetNamesAreValidAndFit) {
  const std::string long_name(40, 'x');  // 40 characters
  struct Case {
    Texts columns;
    Texts sheets;
  } cases[] = {
      {{"Статус_Питание", "Пол", "Статус_Питание"}, {"Статус_Питание", "Пол", "Статус_Питание_2"}},
      {{"Статус", "СТАТУС"}, {"Статус", "СТАТУС_1"}},  // repeats are found without regard to case
      {{"Льгота/проезд?", "Льгота:[x]*"}, {"Льгота_проезд_", "Льгота__x__"}},
      {{long_name, long_name}, {std::string(30, 'x'), std::string(29, 'x') + "_1"}},
  };
  for (const auto& c : cases) {
    Table rows({std::string(kParamColumn), std::string(kParamValue)});
    // The value is the same in every row, so the names can differ only through the column and the
    // position.
    for (const auto& column : c.columns) rows.append_row({Cell(column), Cell("да")});
    EXPECT_EQ(custom_list_sheet_names(rows), c.sheets) << c.columns.front();
  }
}

TEST(CustomReportSlices, OrderOfAgesSexesAndTotals) {
  Table t({"Текущий_возраст", "Пол", "Статус_Питание"});
  t.append_row({Cell::of_int(18), Cell("Ж"), Cell("да")});
  // The age column may hold this text instead of a number. It has to form a group of its own,
  // placed after the numbers and before the total.
  t.append_row({Cell("Ошибочное значение!!!"), Cell("М"), Cell("да")});
  t.append_row({Cell::of_int(16), Cell("Ж"), Cell("")});
  t.append_row({Cell::of_int(18), Cell("М"), Cell("да")});
  const std::vector<CountColumn> counts = {{"Статус_Питание_да", "Статус_Питание", "да"},
                                           {"Пол_Ж", "Пол", "Ж"},
                                           {"Статус_Питание_нет", "Статус_Питание", "нет"}};

  const Table ages = create_slice_report(t, "Текущий_возраст", counts);
  EXPECT_EQ(ages.column_names(), (Texts{"Текущий_возраст", "Статус_Питание_да", "Пол_Ж", "Статус_Питание_нет"}));
  EXPECT_EQ(testing::column_texts(ages, 0), (Texts{"16", "18", "Ошибочное значение!!!", "Итого"}));
  // Meals "да" stands in the first, second and fourth rows: two are aged 18 and one has the text
  // for an age, so 16 gets 0 and the total is 3.
  EXPECT_EQ(testing::column_texts(ages, 1), (Texts{"0", "2", "1", "3"}));
  EXPECT_EQ(testing::column_texts(ages, 2), (Texts{"1", "1", "0", "2"}));
  EXPECT_EQ(testing::column_texts(ages, 3), (Texts{"0", "0", "0", "0"})) << "a value found nowhere gives zeros";

  // The same table sliced by another column: rows come in order of first appearance, without the
  // sorting used for ages. "Ж" has meals "да" in one of its two rows and "М" in both.
  const Table sexes = create_slice_report(t, "Пол", counts);
  EXPECT_EQ(testing::column_texts(sexes, 0), (Texts{"Ж", "М", "Итого"})) << "first appearance";
  EXPECT_EQ(testing::column_texts(sexes, 1), (Texts{"1", "2", "3"}));
}

// A temporary folder with a data folder, an output folder and the two templates.
struct RunFolders {
  // Has to stay the first member: the paths below are initialised from it, and members are
  // initialised in the order of declaration.
  TempDir dir;
  std::filesystem::path data = dir / "data";
  std::filesystem::path out = dir / "out";
  std::filesystem::path params = dir / "Параметры.xlsx";
  RunFolders() {
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(out);
    // The templates lie beside the data folder and not in it, since the run reads the workbooks of
    // that folder as groups. The parameters file is not made here; each test saves its own.
    save_workbook(dir / "Эталон.xlsx", {{"Эталон", Table(full_template())}});
    save_workbook(dir / "Малый эталон.xlsx", {{"Эталон", Table(small_template())}});
  }
};

// The messages of a run of tab 2's operation.
std::vector<Message> run_custom(const RunFolders& run, const std::string& template_name,
                                const std::filesystem::path& out) {
  // Starts the operation without the tab's handler, so the handler's checks of the date and
  // folders are not involved. Refusals reach the caller as collected messages, which the tests
  // compare word for word.
  CollectingReporter reporter;
  testing::run_as_tab("custom_report", reporter, [&] {
    create_local_report(run.dir / template_name, run.data, out, run.params, std::nullopt, 0,
                        DateTime::from_date(2024, 9, 1), reporter);
  });
  return reporter.messages();
}

// Keeps the messages in the order they were reported, so a comparison with a list also checks
// their number.
Texts texts_of(const std::vector<Message>& messages, MessageKind kind) {
  Texts out;
  for (const auto& m : messages) {
    if (m.kind == kind) out.push_back(m.text);
  }
  return out;
}

// All the cases share one output folder, which has to be empty after each of them, so a file left
// by one case would also fail those after it. The group workbook is valid, which leaves the
// template or the parameters as the cause of the refusal.
TEST(CustomReportRun, RefusalsStopBeforeAnyFileIsWritten) {
  const RunFolders run;
  save_workbook(run.data / "Группа.xlsx", {{"ИСП-1", sheet_of(full_template(), {student("А Б В", "Ж", 2006)})}});
  auto no_inn = full_template();
  no_inn.erase(std::find(no_inn.begin(), no_inn.end(), "ИНН"));
  save_workbook(run.dir / "Без ИНН.xlsx", {{"Эталон", Table(no_inn)}});
  std::vector<std::pair<std::string, std::string>> too_many;
  // 253 rows are one more than the 252 that the message names as the limit. The values differ, so
  // no two rows make the same pair.
  for (int i = 0; i < 253; ++i) too_many.emplace_back("Пол", "значение " + std::to_string(i));

  // The parameters are written by a function called just before the run, because the cases share
  // one path: written while the array is built, only the last version would be left.
  struct Case {
    const char* name;
    std::string template_name;
    std::function<void()> write_params;
    std::string message;
  } cases[] = {
      {"template without ИНН", "Без ИНН.xlsx", [&] { save_params(run.params, text_rows({{"Пол", "Ж"}})); },
       "Проверьте названия колонок в первом листе эталонного файла, для работы программы\n требуются колонки: ИНН"},
      {"unknown parameter columns", "Эталон.xlsx",
       [&] { save_params(run.params, text_rows({{"Пол", "Ж"}, {"Статус_Кружок", "да"}, {"Льгота", "да"}})); },
       "В эталонном файле отсутствуют колонки указанные в файле с параметрами отчета,\n не найдены колонки: "
       "Статус_Кружок;Льгота"},
      {"no usable row", "Эталон.xlsx", [&] { save_params(run.params, text_rows({{"Пол", ""}, {"", "Ж"}})); },
       "В файле с параметрами отчета Параметры.xlsx нет ни одной строки с параметрами.\nНачиная со второй строки "
       "первого листа укажите в колонке A название колонки, а в колонке B значение для подсчета"},
      {"only column A", "Эталон.xlsx",
       [&] {
         // A sheet with one column has no column B at all, which is a different input from an
         // empty cell in B. It has to end in the same message as a file without usable rows.
         Table only_a({"Колонка"});
         only_a.append_row({Cell("Пол")});
         save_workbook(run.params, {{"Параметры", only_a}});
       },
       "В файле с параметрами отчета Параметры.xlsx нет ни одной строки с параметрами.\nНачиная со второй строки "
       "первого листа укажите в колонке A название колонки, а в колонке B значение для подсчета"},
      {"more rows than sheets", "Эталон.xlsx", [&] { save_params(run.params, text_rows(too_many)); },
       "В файле с параметрами отчета 253 строк с параметрами, программа может обработать не более 252.\nУменьшите "
       "количество строк с параметрами"},
      {"damaged parameters", "Эталон.xlsx", [&] { std::ofstream(run.params) << "not a workbook"; },
       "Файл с параметрами отчета Параметры.xlsx поврежден, скачайте заново или пересохраните его с помощью Excel"},
      {"missing parameters", "Эталон.xlsx", [&] { std::filesystem::remove(run.params); },
       "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
       "длинном пути к обрабатываемым файлам или конечной папке."},
  };
  for (const auto& c : cases) {
    c.write_params();
    const auto messages = run_custom(run, c.template_name, run.out);
    // Exactly one error is expected, and no message of success beside it. The case name is printed
    // because the texts of two cases are the same.
    EXPECT_EQ(texts_of(messages, MessageKind::Error), (Texts{c.message})) << c.name;
    EXPECT_TRUE(texts_of(messages, MessageKind::Info).empty()) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(run.out)) << c.name;
  }
}

// Reads every sheet of a workbook as written.
std::vector<std::pair<std::string, Table>> all_sheets(const std::filesystem::path& file) {
  // Keeps the sheets in workbook order, so that a comparison of two files notices a changed order
  // too.
  std::vector<std::pair<std::string, Table>> out;
  for (const auto& name : list_sheets(file)) out.emplace_back(name, testing::read_sheet_as_written(file, name));
  return out;
}

// Comparing the names first also proves that both tables have the same number of columns, so the
// loop can read column c of b. Cells are compared as texts: a number and a text that look the same
// count as equal.
bool same_tables(const Table& a, const Table& b) {
  if (a.column_names() != b.column_names() || a.row_count() != b.row_count()) return false;
  for (std::size_t c = 0; c < a.column_count(); ++c) {
    if (testing::column_texts(a, c) != testing::column_texts(b, c)) return false;
  }
  return true;
}

// The ASSERT stops before the loop could index past the shorter list. It leaves only this
// function, so the calling test goes on to the next file; it also needs a function that returns
// void.
void expect_same_workbooks(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto left = all_sheets(a), right = all_sheets(b);
  ASSERT_EQ(left.size(), right.size()) << to_utf8(a.filename());
  for (std::size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].first, right[i].first);
    EXPECT_TRUE(same_tables(left[i].second, right[i].second)) << to_utf8(a.filename()) << " / " << left[i].first;
  }
}

TEST(CustomReportRun, WholeRunBesideTheStandardReport) {
  const RunFolders run;
  const auto columns = full_template();
  // Of the five students, the two with "Отчислен" are left out of the counts, which leaves Иванов,
  // Петрова and Новикова. The second sheet holds nobody else, so it is the case of a sheet with no
  // rows left.
  save_workbook(run.data / "Группа 1.xlsx",
                {{"ИСП-21", sheet_of(columns, {student("Иванов Иван Иванович", "М", 2006, "питается в ПОО"),
                                               student("Петрова Мария Петровна", "Ж", 2008, "питается в ПОО"),
                                               student("Сидорова Анна Ивановна", "Ж", 2006, "", "Отчислен")})},
                 {"Отчисленные", sheet_of(columns, {student("Козлов Егор Ильич", "М", 2007, "питается в ПОО",
                                                            "Отчислен")})}});
  // Without a birth date the age cannot be found, so this student ends up in the group "Ошибочное
  // значение!!!" and in the part of the overview for wrong dates.
  auto no_birth_date = student("Новикова Ксения Игоревна", "Ж", 2005, "получает компенсацию за питание");
  no_birth_date["Дата_рождения"] = Cell();
  save_workbook(run.data / "Группа 2.xlsx", {{"ЭК-11", sheet_of(columns, {no_birth_date})}});
  // The meals pairs are in rows 0, 2 and 4, with other columns between them. The summaries bring
  // them together, while the list sheets number them by these rows. The date is a real date cell,
  // and "нигде" matches no student.
  save_params(run.params, {{Cell("Статус_Питание"), Cell("питается в ПОО")},
                           {Cell("Пол"), Cell("Ж")},
                           {Cell("Статус_Питание"), Cell("получает компенсацию за питание")},
                           {Cell("Дата_рождения"), Cell(DateTime::from_date(2006, 3, 14))},
                           {Cell("Статус_Питание"), Cell("нигде")}});

  const auto standard_out = run.dir / "standard";
  std::filesystem::create_directories(standard_out);
  // Both reports run under this clock and so put 10_20_30 into their file names. With the real
  // time the names could differ by a second, and the files could not be paired.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 20, 30}));
  CollectingReporter standard;
  // Writes to a folder of its own, because the shared files have the same names in both reports
  // and would otherwise meet in one folder.
  create_social_report(run.dir / "Эталон.xlsx", run.data, std::nullopt, standard_out, 0,
                       DateTime::from_date(2024, 9, 1), standard);
  run::TabInput input;
  input.selections = {{"template", to_utf8(run.dir / "Эталон.xlsx")}, {"params", to_utf8(run.params)},
                      {"data_folder", to_utf8(run.data)}, {"out_folder", to_utf8(run.out)}};
  input.entries["date"] = "01.09.2024";
  CollectingReporter custom;
  run::processing_custom_report(input, custom);

  EXPECT_EQ(custom.texts(MessageKind::Warning),
            (Texts{"Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле"}));
  EXPECT_EQ(custom.texts(MessageKind::Info), (Texts{"Данные успешно обработаны"}));
  // These belong to the standard report and must not appear here. The last name differs by one
  // word from this report's own error file, "Ошибки в файле".
  EXPECT_FALSE(std::filesystem::exists(run.out / "ЕГИССО"));
  EXPECT_FALSE(std::filesystem::exists(run.out / "Отчет по стандарту ЗОЛК от 10_20_30.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(run.out / "Ошибки в файлах от 10_20_30.xlsx"));

  // The parts both tabs share are the same files.
  for (const char* name : {"Общий файл от 10_20_30.xlsx", "Ошибки в персональных данных от 10_20_30.xlsx",
                           "Свод по каждой колонке таблицы от 10_20_30.xlsx", "Свод по возрастам от 10_20_30.xlsx",
                           "Своды по колонкам Статусов/Свод по по полам 10_20_30.xlsx",
                           "Своды по колонкам Статусов/Свод по по группам 10_20_30.xlsx"}) {
    expect_same_workbooks(run.out / to_path(name), standard_out / to_path(name));
  }
  // Compared apart from the loop because the two reports name this file differently, although the
  // contents have to agree.
  expect_same_workbooks(run.out / to_path("Ошибки в файле от 10_20_30.xlsx"),
                        standard_out / to_path("Ошибки в файлах от 10_20_30.xlsx"));
  const Table errors = read_sheet(run.out / to_path("Ошибки в файле от 10_20_30.xlsx"));
  ASSERT_EQ(errors.row_count(), 1u);
  EXPECT_EQ(errors.at(0, "Описание ошибки"), Cell("Пустой файл"));
  const Table overview = testing::read_sheet_as_written(run.out / to_path("Сводка от 10_20_30.xlsx"), "Свод по статусам");
  // Иванов is 18, Петрова is 16 and Новикова has no birth date, so each group has one student.
  EXPECT_EQ(overview.at(2, 1),
            Cell("Совершеннолетних - 1, Несовершеннолетних - 1, Неправильная дата рождения - 1, Всего 3"))
      << "no blank at the end of the age row";

  const auto summary = run.out / to_path("Свод по выбранным колонкам Статусов от 10_20_30.xlsx");
  EXPECT_EQ(list_sheets(summary), (Texts{"Общий свод", "Свод по файлам", "Свод по возрастам", "Свод по годам рождения",
                                         "Свод по полам", "Свод по ОП"}));
  // The order of the count columns: the three meals values come together although their rows were
  // apart, then the sex, then the date, whose name ends in its text form with the time.
  const Texts count_columns = {"Статус_Питание_питается в ПОО", "Статус_Питание_получает компенсацию за питание",
                               "Статус_Питание_нигде", "Пол_Ж", "Дата_рождения_2006-03-14 00:00:00"};
  const Table overall = testing::read_sheet_as_written(summary, "Общий свод");
  EXPECT_EQ(testing::column_texts(overall, 0), count_columns);
  // Meals in the college: Иванов and Петрова, 2. Compensation: Новикова, 1. "нигде": 0. Women:
  // Петрова and Новикова, 2. Born on 14 March 2006: Иванов, 1; Сидорова has the same date but is
  // left out.
  EXPECT_EQ(testing::column_texts(overall, 1), (Texts{"2", "1", "0", "2", "1"}));

  const Table by_file = testing::read_sheet_as_written(summary, "Свод по файлам");
  EXPECT_EQ(by_file.column_names(), (Texts{"Файл", "Лист", count_columns[0], count_columns[1], count_columns[2],
                                           count_columns[3], count_columns[4]}));
  // One row for each sheet, in the order of files and then of sheets, and a total whose sheet cell
  // is empty. The file is named without its extension.
  EXPECT_EQ(testing::column_texts(by_file, 1), (Texts{"ИСП-21", "Отчисленные", "ЭК-11", ""}));
  EXPECT_EQ(testing::column_texts(by_file, 0), (Texts{"Группа 1", "Группа 1", "Группа 2", "Итого"}));
  EXPECT_EQ(testing::cell_texts(by_file.row(1)), (Texts{"Группа 1", "Отчисленные", "0", "0", "0", "0", "0"}))
      << "a sheet whose rows are all left out still has its row of zeros";
  EXPECT_EQ(testing::column_texts(by_file, 6), (Texts{"1", "0", "0", "1"})) << "the date counts on the cell as read";

  const Table ages = testing::read_sheet_as_written(summary, "Свод по возрастам");
  EXPECT_EQ(testing::column_texts(ages, 0), (Texts{"16", "18", "Ошибочное значение!!!", "Итого"}));
  EXPECT_EQ(testing::column_texts(ages, 5), (Texts{"0", "0", "0", "0"})) << "the date matches nothing after the run";
  const Table sexes = testing::read_sheet_as_written(summary, "Свод по полам");
  // "М" comes first because Иванов is the first student; sorted, "Ж" would be first.
  EXPECT_EQ(testing::column_texts(sexes, 0), (Texts{"М", "Ж", "Итого"}));
  EXPECT_EQ(testing::column_texts(sexes, 1), (Texts{"1", "1", "2"}));

  const auto lists = run.out / to_path("Списки для свода по выбранным колонкам от 10_20_30.xlsx");
  // The five parameter rows are at positions 0 to 4, and a repeated column takes its position as
  // the suffix. Rows 3 (the date) and 4 ("нигде") select nobody, so they are moved behind the
  // others with 4 before 3.
  EXPECT_EQ(list_sheets(lists), (Texts{"Статус_Питание", "Пол", "Статус_Питание_2", "Статус_Питание_4", "Дата_рождения"}))
      << "empty selections go last, in reverse order";
  // The third column holds the names: both women, in the order of the files.
  EXPECT_EQ(testing::column_texts(read_sheet(lists, {.sheet = "Пол"}), 2),
            (Texts{"Петрова Мария Петровна", "Новикова Ксения Игоревна"}));
  const Table general = read_sheet(run.out / to_path("Общий файл от 10_20_30.xlsx"));
  EXPECT_EQ(read_sheet(lists, {.sheet = "Статус_Питание"}).column_names(), general.column_names());
  // A list with nobody in it has no header either, so it has no columns at all, unlike the filled
  // lists, which take theirs from the general file.
  EXPECT_EQ(testing::read_sheet_as_written(lists, "Дата_рождения").column_count(), 0u);

  // A second run into the same folder writes the status summaries into the folder again.
  FixedClockScope later(DateTime::from_parts({2024, 9, 1, 11, 0, 0}));
  CollectingReporter again;
  run::processing_custom_report(input, again);
  EXPECT_EQ(again.texts(MessageKind::Info), (Texts{"Данные успешно обработаны"}));
  // The folder is already there from the first run, which must not stop the second. The new time
  // gives new file names, so the earlier summaries have to remain beside them.
  EXPECT_TRUE(std::filesystem::exists(run.out / "Своды по колонкам Статусов" / to_path("Свод по по полам 11_00_00.xlsx")));
  EXPECT_TRUE(std::filesystem::exists(run.out / "Своды по колонкам Статусов" / to_path("Свод по по полам 10_20_30.xlsx")));
}

TEST(CustomReportRun, OwnTemplateSkipsTheRequiredAndNamelessChecks) {
  const RunFolders run;
  const auto columns = small_template();
  auto without_inn = columns;
  // Drops "ИНН", which small_template puts last, so this sheet differs from the template in just
  // that column.
  without_inn.pop_back();
  save_workbook(run.data / "Группы.xlsx", {{"Хорошая", sheet_of(columns, {student("А Б В", "Ж", 2006, "да")})},
                                          {"Без ИНН", sheet_of(without_inn, {student("Г Д Е", "Ж", 2006, "да")})}});
  save_params(run.params, text_rows({{"Статус_Питание", "да"}}));
  // An ASSERT, because the rest reads the error file of this run and means nothing if the run was
  // refused.
  ASSERT_EQ(texts_of(run_custom(run, "Малый эталон.xlsx", run.out), MessageKind::Info),
            (Texts{"Данные успешно обработаны"}));
  std::filesystem::path errors_file;
  for (const auto& entry : std::filesystem::directory_iterator(run.out)) {
    // The clock is not fixed here, so the time in the name is unknown and the file is found by how
    // its name begins.
    if (to_utf8(entry.path().filename()).starts_with("Ошибки в файле от ")) errors_file = entry.path();
  }
  const Table errors = read_sheet(errors_file);
  // The single row shows that the sheet matching the small template was accepted, although it
  // lacks columns of the full one, and that the other was refused for "ИНН" alone.
  ASSERT_EQ(errors.row_count(), 1u);
  EXPECT_EQ(errors.at(0, "Значение ошибки"), Cell("ИНН"));
  EXPECT_EQ(errors.at(0, "Описание ошибки"),
            Cell("В файле на указанном листе найдены лишние или отличающиеся колонки по сравнению с эталоном. ДАННЫЕ "
                 "ФАЙЛА НЕ ОБРАБОТАНЫ !!! "));
}

}  // namespace
}  // namespace tarvena

namespace tarvena::run {
namespace {

// The date is checked before the selections: with 31 February and nothing chosen, the message is
// about the date. An empty date is let through, so the first case gets as far as the selections. A
// selection that is present but empty counts as not made, and the two folders are compared only
// when everything is chosen.
TEST(CustomReportTab, HandlerChecksInOrder) {
  struct Case {
    const char* date;
    // Has the transparent comparator so that it can be assigned to the input's selections as it
    // is; maps with different comparators are different types.
    std::map<std::string, std::string, std::less<>> selections;
    const char* message;
  } cases[] = {
      {"", {}, "Выберите файл с параметрами,папку с данными, конечную папку"},
      {"31.02.2024", {}, "Введено некорректное значение даты.\nВведите дату в формате: ДД.ММ.ГГГГ например 14.06.2024"},
      {"", {{"template", "/tmp/t.xlsx"}, {"params", ""}, {"data_folder", "/tmp/a"}, {"out_folder", "/tmp/b"}},
       "Выберите файл с параметрами,папку с данными, конечную папку"},
      {"", {{"template", "/tmp/t.xlsx"}, {"params", "/tmp/p.xlsx"}, {"data_folder", "/tmp/a"}, {"out_folder", "/tmp/a"}},
       "Выберите разные папки в качестве исходной и конечной"},
  };
  for (const auto& c : cases) {
    TabInput input;
    input.entries["date"] = c.date;
    input.selections = c.selections;
    CollectingReporter reporter;
    processing_custom_report(input, reporter);
    // Exactly one message per case: the handler stops at the first check that fails and does not
    // collect the rest.
    EXPECT_EQ(reporter.texts(MessageKind::Error), (std::vector<std::string>{c.message})) << c.date;
  }
}

}  // namespace
}  // namespace tarvena::run
