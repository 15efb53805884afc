// The EGISSO step inside the standard report: a small college, a parameters workbook, and
// the files the run leaves in "ЕГИССО".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/clock.h"
#include "reports/egisso_data.h"
#include "reports/egisso_files.h"
#include "reports/standard_report.h"
#include "support/tab_runs.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> texts(const std::vector<Cell>& cells) { return testing::cell_texts(cells); }

using Row = std::map<std::string, Cell>;

// Each benefit's columns must stay in the order status, requisite, date, or the run would not see
// the benefit at all.
std::vector<std::string> template_columns() {
  auto columns = required_report_columns();
  for (const char* name : {"Статус_Проезд", "Реквизит_Проезд", "Дата_окончания_Проезд", "Статус_Пособие",
                           "Реквизит_Пособие", "Дата_Пособие"}) {
    columns.emplace_back(name);
  }
  return columns;
}

// The sex is taken from the patronymic: a name with "вна" in it, as in Петровна, gives "Ж" and any
// other gives "М", so names must be chosen to suit. The dates are real date cells, which the run
// has to turn into "ДД.ММ.ГГГГ" text.
Row student(const std::string& name, const std::string& snils, Row benefits) {
  Row row = {{"ФИО", Cell(name)},
             {"Дата_рождения", Cell(DateTime::from_date(2006, 3, 14))},
             {"Статус_Учёба", Cell("Обучается")},
             {"СНИЛС", Cell(snils)},
             {"Пол", Cell(name.find("вна") != std::string::npos ? "Ж" : "М")},
             {"Серия_паспорта", Cell("4510")},
             {"Номер_паспорта", Cell("123456")},
             {"Дата_выдачи_паспорта", Cell(DateTime::from_date(2020, 3, 20))},
             {"Кем_выдан", Cell("ГУ МВД")}};
  // Applied last, so a benefit map may also override a personal field.
  for (auto& [k, v] : benefits) row[k] = v;
  return row;
}

// A value whose key is not among the columns is lost, so a misspelt key shows up as an empty cell
// in the results and not as a failure here.
Table table_of(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
  Table t(columns);
  for (const auto& r : rows) {
    std::vector<Cell> cells;
    for (const auto& c : columns) {
      auto it = r.find(c);
      cells.push_back(it == r.end() ? Cell() : it->second);
    }
    t.append_row(std::move(cells));
  }
  return t;
}

void save_sheet(const fs::path& file, const std::string& sheet, const Table& table) {
  SheetMap map;
  map.set(sheet, table);
  auto workbook = write_df_to_excel_report_zolk(map, false);
  // Leaves the workbook with the one sheet that was asked for.
  del_sheet(workbook, {"Sheet"});
  workbook.save(file);
}

// ONMSZCode is a text with leading zeros, to show that it passes through the workbooks without
// becoming the number 1.
Row parameter(const std::string& column, const std::string& category, const std::string& lmsz) {
  return {{"Название колонки с льготой", Cell(column)}, {"Наименование категории", Cell(category)},
          {"LMSZID", Cell(lmsz)}, {"categoryID", Cell("cat-" + lmsz)}, {"ONMSZCode", Cell("0001")}};
}

// A college of two group workbooks and a parameters workbook.
struct College {
  // Must stay the first member: data and params are built from it, and members are initialised in
  // the order of declaration.
  TempDir dir;
  fs::path data = dir / "data";
  fs::path params = dir / "Параметры ЕГИССО.xlsx";
  College() {
    fs::create_directories(data);
    // The template is a header without rows; the run takes the expected columns from it.
    save_sheet(dir / "Эталон.xlsx", "Эталон", Table(template_columns()));
    // Four students, each for one path: Иванов has two benefits, Петрова has "нет" and "Нет",
    // Сидоров has no СНИЛС, and Кузнецова has a СНИЛС that starts with zero.
    const Row travel = {{"Статус_Проезд", Cell("Льготный проезд")}, {"Реквизит_Проезд", Cell("Справка 7")},
                        {"Дата_окончания_Проезд", Cell("01.07.2025")}};
    // A copy, so the second benefit is added for Иванов and not for the others who share travel.
    Row two = travel;
    two["Статус_Пособие"] = Cell("Малоимущие");
    save_sheet(data / "Группа 1.xlsx", "ИСП-21",
               table_of(template_columns(),
                        {student("Иванов Иван Иванович", "123-456-789 01", two),
                         student("Петрова Мария Петровна", "111-222-333 44",
                                 {{"Статус_Проезд", Cell("нет")}, {"Статус_Пособие", Cell("Нет")}}),
                         student("Сидоров Сидор Сидорович", "", travel)}));
    save_sheet(data / "Группа 2.xlsx", "ЭК-11",
               table_of(template_columns(), {student("Кузнецова Анна Олеговна", "012-345-678 90", travel)}));
  }

  // Kept out of the constructor so that each test decides which required columns the workbook
  // lacks. Four rows go under the header: L1 and L2 have recipients, L3 has none, and L4 names a
  // column that the template does not have.
  void write_parameters(const std::vector<std::string>& left_out = {}) const {
    std::vector<std::string> columns;
    for (const auto& name : egisso::required_parameter_columns()) {
      if (std::find(left_out.begin(), left_out.end(), name) == left_out.end()) columns.push_back(name);
    }
    columns.push_back("Примечание");
    Row first = parameter("Статус_Проезд", "Льготный проезд", "L1");
    first["decision_date"] = Cell(DateTime::from_date(2024, 9, 2));
    // A day that does not exist, which the upload must show as an empty cell.
    first["dateFinish"] = Cell("31.02.2025");
    first["amount"] = Cell("1.5");
    Row second = parameter("Статус_Пособие", "Малоимущие", "L2");
    // With a comma this is not read as a number, so the amount ends up empty, while 1.5 in the
    // first row is kept.
    second["amount"] = Cell("1,5");
    save_sheet(params, "Параметры",
               table_of(columns, {first, second, parameter("Статус_Проезд", "Сироты", "L3"),
                                  parameter("Статус_Стипендия_губернатора", "Да", "L4")}));
  }

  // Runs the whole standard report as the tab would, so messages go to the reporter and a failure
  // is turned into a message. The output folder has to exist first.
  void run(const fs::path& out, Reporter& reporter) const {
    fs::create_directories(out);
    testing::run_as_tab("standard_report", reporter, [&] {
      create_social_report(dir / "Эталон.xlsx", data, params, out, 0, DateTime::from_date(2024, 9, 1), reporter);
    });
  }
};

// Typed mode keeps numbers and texts apart, without which the checks could not tell the number
// 4510 from a text.
Table read_typed(const fs::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  return read_sheet(file, options);
}

// The order of a directory listing is unspecified, so the names are sorted. The comparison is by
// bytes, which puts capitals before small letters: "ОШИБКИ от" comes before "от". Subfolders are
// listed by name and not entered.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Follows each student and each parameter row to the file where it must end up: the upload, the
// unmatched lists, the personal data errors or the error file of the run.
TEST(EgissoRun, FullDataWithParameters) {
  const College college;
  college.write_parameters();
  // File names carry the time of the run, so the clock is held at 10:20:30 until the test ends.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 20, 30}));
  const fs::path out = college.dir / "out";
  CollectingReporter reporter;
  college.run(out, reporter);
  // The warning comes from the L4 parameter row. Сидоров's bad СНИЛС is not part of it, because
  // personal data errors have a workbook of their own.
  EXPECT_EQ(reporter.texts(MessageKind::Warning),
            (std::vector<std::string>{"Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле"}));
  EXPECT_EQ(reporter.texts(MessageKind::Info), (std::vector<std::string>{"Данные успешно обработаны"}));

  const fs::path egisso = out / "ЕГИССО";
  EXPECT_EQ(files_in(egisso),
            (std::vector<std::string>{"ЕГИССО Не найденные льготы 10_20_30.xlsx", "ЕГИССО перс данные ОШИБКИ от 10_20_30.xlsx",
                                      "ЕГИССО полные данные от 10_20_30.xlsx", "Льготники 10_20_30.xlsx",
                                      "Льготники по группам"}));

  const fs::path full = egisso / "ЕГИССО полные данные от 10_20_30.xlsx";
  // After the two general sheets comes one sheet for each benefit, in column order.
  EXPECT_EQ(list_sheets(full), (std::vector<std::string>{"Общий список", "Несколько льгот", "Проезд", "Пособие"}));
  const Table upload = read_typed(full, "Общий список");
  EXPECT_EQ(upload.column_names(), egisso::upload_row_columns());
  // Проезд comes first with Иванов and Кузнецова, then Пособие with Иванов. Сидоров was stopped by
  // the СНИЛС check and Петрова has no matching parameter row.
  EXPECT_EQ(texts(upload.cells("FamilyName_recip")), (std::vector<std::string>{"Иванов", "Кузнецова", "Иванов"}));
  EXPECT_EQ(texts(upload.cells("RecType")), (std::vector<std::string>{"Fact", "Fact", "Fact"}));
  EXPECT_EQ(texts(upload.cells("doctype_recip")), (std::vector<std::string>{"03", "03", "03"}));
  EXPECT_EQ(upload.at(0, "SNILS_recip"), Cell::of_int(12345678901));
  EXPECT_EQ(upload.at(1, "SNILS_recip"), Cell("01234567890")) << "a leading zero stays";
  EXPECT_EQ(upload.at(0, "LMSZID"), Cell("L1"));
  EXPECT_EQ(upload.at(0, "ONMSZCode"), Cell("0001"));
  EXPECT_EQ(upload.at(0, "decision_date"), Cell("02.09.2024"));
  EXPECT_TRUE(upload.at(0, "dateFinish").is_empty());
  EXPECT_EQ(upload.at(0, "amount"), Cell::of_real(1.5));
  // Row 2 is Иванов's Пособие, which took its amount from L2.
  EXPECT_TRUE(upload.at(2, "amount").is_empty()) << "1,5 is no number";
  EXPECT_EQ(upload.at(0, "BirthDate_recip"), Cell("14.03.2006"));
  EXPECT_EQ(upload.at(0, "doc_Series_recip"), Cell::of_int(4510));
  EXPECT_EQ(upload.at(0, "Реквизиты"), Cell("Справка 7"));
  // The file name without its extension, not the sheet name ИСП-21.
  EXPECT_EQ(upload.at(0, "Файл"), Cell("Группа 1"));
  // Иванов alone has more than one benefit, and the sheet holds both of his rows.
  EXPECT_EQ(texts(read_typed(full, "Несколько льгот").cells("Льгота")), (std::vector<std::string>{"Проезд", "Пособие"}));

  const fs::path not_found = egisso / "ЕГИССО Не найденные льготы 10_20_30.xlsx";
  const Table recipients = read_typed(not_found, "Получатели без льгот");
  // Her "нет" for Проезд is no benefit, but "Нет" for Пособие is taken as a category, and no
  // parameter row has that category.
  EXPECT_EQ(texts(recipients.cells("Фамилия")), (std::vector<std::string>{"Петрова"}));
  EXPECT_EQ(recipients.at(0, "Статус льготы"), Cell("Нет"));
  EXPECT_EQ(recipients.column_name(recipients.column_count() - 1), "Примечание");
  const Table benefits = read_typed(not_found, "Льготы без получателей");
  // L3 is for a category nobody has. L4 is absent because it was rejected before the join, so it
  // appears in the error file instead.
  EXPECT_EQ(texts(benefits.cells("LMSZID")), (std::vector<std::string>{"L3"}));
  EXPECT_EQ(benefits.at(0, "Название колонки с льготой"), Cell("Проезд"));

  const Table errors = read_typed(egisso / "ЕГИССО перс данные ОШИБКИ от 10_20_30.xlsx", "Общий список");
  EXPECT_EQ(texts(errors.cells("Фамилия")), (std::vector<std::string>{"Сидоров"}));
  EXPECT_EQ(errors.at(0, "СНИЛС"), Cell("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 0 цифр(ы). В ячейке указано - "));

  // Each group gets a sheet and a file, with the space in its name replaced by an underscore.
  EXPECT_EQ(list_sheets(egisso / "Льготники 10_20_30.xlsx"),
            (std::vector<std::string>{"Общий список льготников", "Группа_1", "Группа_2"}));
  EXPECT_EQ(files_in(egisso / "Льготники по группам"), (std::vector<std::string>{"Группа_1.xlsx", "Группа_2.xlsx"}));
  const Table group = read_typed(egisso / "Льготники по группам" / "Группа_1.xlsx", "Общий список");
  // One line for each benefit, so a student with two is listed twice.
  EXPECT_EQ(texts(group.cells("ФИО")), (std::vector<std::string>{"Иванов Иван Иванович", "Иванов Иван Иванович"}));

  const Table run_errors = read_typed(out / "Ошибки в файлах от 10_20_30.xlsx", "Ошибки");
  // One row although the data also holds a bad СНИЛС; the line number in its message counts the
  // header as 1, which puts L4 at 5.
  ASSERT_EQ(run_errors.row_count(), 1u);
  EXPECT_EQ(run_errors.at(0, "Название файла"), Cell(college.params.string()));
  EXPECT_EQ(run_errors.at(0, "Описание ошибки"),
            Cell("Колонка Статус_Стипендия_губернатора на строке 5 в файле с параметрами ЕГИССО отсутствует в эталонном файле. "
                 "Параметры в данной строке не будут обрабатываться"));
}

// Without equivalentAmount no parameter row can be used, so there is nothing to join. The run then
// leaves the checked personal data and its errors, with no upload, no unmatched lists and no
// printed lists.
TEST(EgissoRun, PartialDataWithoutUsableParameters) {
  const College college;
  college.write_parameters({"equivalentAmount"});
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 11, 0, 0}));
  const fs::path out = college.dir / "out";
  CollectingReporter reporter;
  college.run(out, reporter);

  const fs::path egisso = out / "ЕГИССО";
  EXPECT_EQ(files_in(egisso), (std::vector<std::string>{"ЕГИССО перс данные ОШИБКИ от 11_00_00.xlsx",
                                                        "ЕГИССО перс данные от 11_00_00.xlsx"}));
  const fs::path clean = egisso / "ЕГИССО перс данные от 11_00_00.xlsx";
  EXPECT_EQ(list_sheets(clean), (std::vector<std::string>{"Общий список", "Несколько льгот", "Проезд", "Пособие"}));
  const Table all = read_typed(clean, "Общий список");
  EXPECT_EQ(all.column_names(), egisso::benefit_row_columns());
  // Петрова is here, unlike in the full upload, since no join takes her "Нет" out. The order is
  // again by benefit: two rows for Проезд, then two for Пособие.
  EXPECT_EQ(texts(all.cells("Фамилия")), (std::vector<std::string>{"Иванов", "Кузнецова", "Иванов", "Петрова"}));
  EXPECT_EQ(all.at(1, "СНИЛС"), Cell("01234567890"));
  EXPECT_EQ(texts(read_typed(egisso / "ЕГИССО перс данные ОШИБКИ от 11_00_00.xlsx", "Общий список").cells("Фамилия")),
            (std::vector<std::string>{"Сидоров"}));

  const Table run_errors = read_typed(out / "Ошибки в файлах от 11_00_00.xlsx", "Ошибки");
  ASSERT_EQ(run_errors.row_count(), 1u);
  EXPECT_EQ(run_errors.at(0, "Значение ошибки"), Cell("equivalentAmount"));
}

// The workbook of a group is written under a name without the time, so a second run has to replace
// it. When that fails, the user is told to close the files and gets no message of success.
TEST(EgissoRun, GroupFileThatCannotBeReplacedAsksToCloseTheFiles) {
  const College college;
  // Usable parameters are needed here, because without them no group files are made and the
  // blocked path would not be reached.
  college.write_parameters();
  const fs::path out = college.dir / "out";
  // A folder in the place of a group file stands for a file another program holds open.
  fs::create_directories(out / "ЕГИССО" / "Льготники по группам" / "Группа_1.xlsx");
  CollectingReporter reporter;
  college.run(out, reporter);
  EXPECT_EQ(reporter.texts(MessageKind::Error), (std::vector<std::string>{"Закройте все файлы созданные Тарвеной"}));
  // The report must not claim success after the error.
  EXPECT_TRUE(reporter.texts(MessageKind::Info).empty());
}


// Calls the EGISSO step directly, on a table in the form the report hands over. Each student has a
// file name of his own, so 253 students make 253 groups, one over the limit of 252.
TEST(EgissoRun, TooManyGroupsForThePrintedListsIsSaidAndTheRestIsMade) {
  TempDir dir;
  const std::vector<std::string> columns = {"Файл",           "СНИЛС",          "Фамилия",
                                            "Имя",            "Отчество",       "Пол",
                                            "Дата_рождения",  "Серия_паспорта", "Номер_паспорта",
                                            "Дата_выдачи_паспорта", "Кем_выдан", "Статус_Проезд",
                                            "Реквизит_Проезд", "Дата_Проезд"};
  std::vector<Row> students;
  // The same СНИЛС is used for everyone and Кем_выдан stays empty. Neither keeps a row out of the
  // lists, as the count of 253 in the warning shows.
  for (int g = 0; g < 253; ++g) {
    students.push_back({{"Файл", Cell("Группа " + std::to_string(g))}, {"СНИЛС", Cell("123-456-789 01")},
                        {"Фамилия", Cell("Иванов")}, {"Имя", Cell("Иван")}, {"Отчество", Cell("Иванович")},
                        {"Пол", Cell("М")}, {"Дата_рождения", Cell("14.03.2006")}, {"Серия_паспорта", Cell("4510")},
                        {"Номер_паспорта", Cell("123456")}, {"Дата_выдачи_паспорта", Cell("20.03.2020")},
                        {"Статус_Проезд", Cell("да")}});
  }
  std::vector<std::string> param_columns = egisso::required_parameter_columns();
  // One parameter row matches all the students, since they share the status "да".
  save_sheet(dir / "Параметры.xlsx", "Параметры", table_of(param_columns, {parameter("Статус_Проезд", "да", "L1")}));

  CollectingReporter reporter;
  // The time is passed in as text, so the file names are known without holding the clock.
  const ErrorTable problems = egisso::create_egisso_files(table_of(columns, students), dir / "Параметры.xlsx",
                                                          dir.path(), "09_00_00", reporter);
  // Too many groups is told to the user as a warning and adds no row to the returned problems.
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(reporter.texts(MessageKind::Warning),
            (std::vector<std::string>{"Печатные списки льготников по группам не созданы: в списке 253 групп, а "
                                      "допускается не более 252."}));
  // The common workbook of printed lists and the group folder are both absent, while the other
  // three files are made. Two of those have no rows to hold: every student matched and none failed
  // a check.
  EXPECT_EQ(files_in(dir / "ЕГИССО"),
            (std::vector<std::string>{"ЕГИССО Не найденные льготы 09_00_00.xlsx", "ЕГИССО перс данные ОШИБКИ от 09_00_00.xlsx",
                                      "ЕГИССО полные данные от 09_00_00.xlsx"}));
}

}  // namespace
}  // namespace tarvena
