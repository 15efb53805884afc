/*
 * Exercises the checking of students' personal data at three levels: the two SNILS converters, the
 * table of checked cells, and the workbook of errors. The tests start from a row that passes and
 * change one field, so a failure points at the rule for that column. The first two levels run in
 * memory and compare exact message texts. The workbook tests write into a temporary folder and
 * read the file back under the name that contains the time stamp they passed in.
 */
#include <gtest/gtest.h>

#include "base/paths.h"
#include "reports/personal_data.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena {
namespace {

// good_student fills its row by position, so the order here must match its cells. The workbook
// test also relies on СНИЛС being at index 4.
const std::vector<std::string> kColumns = {"Файл", "Группа", "ФИО", "Пол", "СНИЛС", "ИНН", "Дата_рождения",
                                           "Серия_паспорта", "Номер_паспорта", "Дата_выдачи_паспорта",
                                           "Код_подразделения", "Кем_выдан", "Адрес_регистрации",
                                           "Фактический_адрес", "Фамилия", "Имя", "Отчество"};

// A student whose every field passes; tests change one field at a time.
std::vector<Cell> good_student(const std::string& name = "Иванов Иван Иванович") {
  return {Cell("Группы"), Cell("ИСП-21"), Cell(name), Cell("М"), Cell("123-456-789 01"), Cell("123456789012"),
          Cell("14.03.2005"), Cell("6512"), Cell("420343"), Cell("20.03.2019"), Cell("660-001"),
          Cell("ГУ МВД"), Cell("г. Екатеринбург"), Cell("г. Екатеринбург"), Cell("Иванов"), Cell("Иван"),
          Cell("Иванович")};
}

// Puts the value into the named column of an otherwise valid row. A name that is not in kColumns
// replaces nothing, and the row stays valid.
Table one_student(const std::string& column, const std::string& value) {
  Table t(kColumns);
  auto row = good_student();
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (kColumns[i] == column) row[i] = Cell(value);
  }
  t.append_row(row);
  return t;
}

// Both converters count digits first and return the same error text when there are not 11, so a
// caller gets a message in place of a number. For 123456789012 the text repeats the cell and ends
// with its count, 12. An empty cell leaves nothing between the separators, hence the two spaces
// before -0.
TEST(PersonalData, SnilsLayouts) {
  struct Case {
    const char* cell;
    const char* dash;
    const char* plain;
  } cases[] = {
      {"123-456-789 01", "123-456-789 01", "12345678901"},
      {"12345678901", "123-456-789 01", "12345678901"},
      {"123456789012", "Неправильное значение!В СНИЛС должно быть 11 цифр - 123456789012 -12 цифр",
       "Неправильное значение!В СНИЛС должно быть 11 цифр - 123456789012 -12 цифр"},
      {"", "Неправильное значение!В СНИЛС должно быть 11 цифр -  -0 цифр",
       "Неправильное значение!В СНИЛС должно быть 11 цифр -  -0 цифр"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convert_snils_dash(c.cell), c.dash) << c.cell;
    EXPECT_EQ(convert_snils_not_dash(c.cell), c.plain) << c.cell;
  }
}

// SNILS and ИНН are judged without their separators, so 1234 5678 9012 passes as 123456789012. The
// passport series is not cleaned: 65 12 fails, and the message spells the space out. Sex is an
// exact match, so lower-case м and the look-alike M both fail. The placeholder "Нет статуса" has
// its own "not filled" message in several columns, but for sex it is just another wrong value.
TEST(PersonalData, FieldRules) {
  struct Case {
    const char* column;
    const char* value;
    // The whole text expected in the checked cell: the accepted value, possibly normalised, or the
    // error message that replaces it.
    const char* shown;
  } cases[] = {
      {"Пол", "Ж", "Ж"},
      {"Пол", "м", "Ошибка: Допустимые значения М и Ж. В ячейке указано м"},
      {"Пол", "M", "Ошибка: Допустимые значения М и Ж. В ячейке указано M"},
      {"Пол", "Нет статуса", "Ошибка: Допустимые значения М и Ж. В ячейке указано Нет статуса"},
      {"СНИЛС", "123-456-789 01", "12345678901"},
      {"СНИЛС", "123-456-789 0",
       "Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 10 цифр(ы). В ячейке указано - 123-456-789 0"},
      {"СНИЛС", "Нет статуса", "Ошибка СНИЛС не заполнен!"},
      {"ИНН", "1234 5678 9012", "123456789012"},
      {"ИНН", "12345", "Ошибка ИНН (ИНН физлица должно состоять из 12 цифр)- 12345 -5 цифр"},
      {"ИНН", "Нет статуса", "Ошибка ИНН не заполнен!"},
      {"Дата_рождения", "14.03.2005", "14.03.2005"},
      {"Дата_рождения", "14.3.2005", "Ошибка: В ячейке указано - 14.3.2005"},
      {"Серия_паспорта", "65 12", "Ошибка: Серия паспорта должна состоять из 4 цифр без пробелов, например 0343. В "
                                  "ячейке указано - 65Пробельный символ12"},
      {"Серия_паспорта", "Нет статуса", "Ошибка Серия паспорта не заполнена!"},
      {"Номер_паспорта", "42034", "Ошибка: Номер паспорта должен состоять из 6 цифр без пробелов, например 420343. В "
                                  "ячейке указано - 42034"},
      {"Номер_паспорта", "Нет статуса", "Ошибка номер паспорта не заполнен!"},
      {"Дата_выдачи_паспорта", "2019-03-20", "Ошибка: В ячейке указано - 2019-03-20"},
      {"Кем_выдан", "Нет статуса", "Ошибка Не заполнено!"},
      {"Фактический_адрес", "Нет статуса", "Ошибка Не заполнено!"},
      {"Фамилия", "Петрова-Водкина", "Петрова-Водкина"},
      {"Фамилия", "Ёлкина", "Ёлкина"},
      {"Имя", "Я", "Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и дефис. В "
                   "ячейке указано - Я"},
      {"Имя", "анна", "Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и дефис. В "
                      "ячейке указано - анна"},
      {"Отчество", "Не найдено отчество",
       "Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и дефис. В ячейке указано - "
       "Не найдено отчество"},
  };
  for (const auto& c : cases) {
    const Table checks = build_personal_data_checks(one_student(c.column, c.value));
    EXPECT_EQ(checks.at(0, c.column), Cell(c.shown)) << c.column << " / " << c.value;
  }
}

TEST(PersonalData, WorkbookListsOnlyFailingRowsAndFields) {
  testing::TempDir dir;
  Table students(kColumns);
  students.append_row(good_student("Петров Пётр Петрович"));
  auto bad_snils = good_student("Сидоров Сидор Сидорович");
  // Eight digits, so this row fails on length, while the next bad row fails as not filled. Two
  // different errors in one column must still share one sheet.
  bad_snils[4] = Cell("123-456-78");
  students.append_row(bad_snils);
  auto second_bad = good_student("Козлов Кирилл Игоревич");
  second_bad[4] = Cell("Нет статуса");
  students.append_row(second_bad);

  check_error_in_pers_data(students, dir.path(), "10_11_12");
  const auto file = dir / "Ошибки в персональных данных от 10_11_12.xlsx";
  // The general list comes first, followed by a sheet for the one field that failed; fields
  // without errors get no sheet.
  EXPECT_EQ(list_sheets(file), (std::vector<std::string>{"Общий список ошибок", "СНИЛС"}));
  const Table overview = read_sheet(file, {.sheet = "Общий список ошибок"});
  EXPECT_EQ(overview.column_names(), (std::vector<std::string>{"Файл", "Группа", "ФИО", "СНИЛС"}));
  ASSERT_EQ(overview.row_count(), 2u);
  // Петров passes and is left out, so Сидоров, second in the input, becomes row 0.
  EXPECT_EQ(overview.at(0, "ФИО"), Cell("Сидоров Сидор Сидорович"));
  EXPECT_EQ(overview.at(1, "СНИЛС"), Cell("Ошибка СНИЛС не заполнен!"));
  EXPECT_EQ(read_sheet(file, {.sheet = "СНИЛС"}).row_count(), 2u);
}

TEST(PersonalData, CleanTableGivesOneEmptySheet) {
  testing::TempDir dir;
  Table students(kColumns);
  students.append_row(good_student());
  check_error_in_pers_data(students, dir.path(), "01_02_03");
  const auto file = dir / "Ошибки в персональных данных от 01_02_03.xlsx";
  EXPECT_EQ(list_sheets(file), (std::vector<std::string>{"Общий список ошибок"}));
  const Table sheet = read_sheet(file);
  // With nothing to report the sheet has no header either, not even the file, group and name
  // columns.
  EXPECT_EQ(sheet.column_count(), 0u);
  EXPECT_EQ(sheet.row_count(), 0u);
}

}  // namespace
}  // namespace tarvena
