// The 17 column rules of a GIR VU file, applied to one row at a time through the whole
// per-file processing (trim and semicolons, fill, column rules, mixed alphabets).
#include <gtest/gtest.h>

#include "girvu_fixture.h"
#include "registers/check_columns.h"
#include "rules/rule_cases.h"

namespace tarvena::registers {
namespace {

using namespace testing_girvu;
using testing_rules::I;
using testing_rules::N;
using testing_rules::T;

// Fixed so that the limits fall on known days: sixteen years back is 15.01.2009, and 16.01.2025 is
// already in the future.
const DateTime kToday = DateTime::from_date(2025, 1, 15);

// The valid row with some cells replaced, processed; returns the processed row by short name.
std::map<std::string, Cell> process(const std::map<std::string, Cell>& overrides) {
  Table table = girvu_table({with(overrides)});
  // Changes the table in place, so the row read below holds normalised values or error texts.
  apply_check_columns(table, girvu_check_columns(), kToday);
  std::map<std::string, Cell> out;
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    out[girvu_short_names().at(table.column_name(c))] = table.at(0, c);
  }
  return out;
}

// Cells of other columns can be replaced too, because some rules look at a second cell: the issue
// date at the birth date, the end date at the admission date.
struct Case {
  std::string column;                     // short name
  std::map<std::string, Cell> overrides;  // the column's own input included
  Cell expected;
};

// Each case starts again from the valid row, so no case affects the next. The failure text lists
// the replaced cells, since many cases share a column name.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    std::string inputs;
    for (const auto& [column, cell] : c.overrides) inputs += column + "=«" + cell.to_text() + "» ";
    EXPECT_EQ(process(c.overrides).at(c.column), c.expected) << c.column << " from " << inputs;
  }
}

const std::string kNotFilled = "Ошибка: Ячейка не заполнена";
// Compared letter by letter: here Ячейка has a capital, while the reconciliation sheet's message
// for a cell of spaces has a small letter.
const std::string kOnlySpaces = "Ошибка: Ячейка заполнена только пробельными символами";
// Takes the value as cleaned, not as typed: the fill message, for one, has lost its colon by the
// time it is quoted.
std::string name_error(const std::string& cleaned) {
  return "Ошибка: в значение " + cleaned +
         ". Допустимы только буквы русского алфавита,дефис, пробел. Возможно лишний пробел рядом с дефисом или вместо "
         "русской буквы случайно записана английская. Например c-с или o-о";
}
// The tests pass 16 for the birth date, counted back from today, and 14 for the issue date,
// counted from the birth date in the same row.
std::string age_error(const std::string& date, int years) {
  return "Ошибка: " + date + ", превышает текущую дату или не входит в допустимый диапазон от " +
         std::to_string(years) + " лет. Проверьте значение или системное время на компьютере";
}

TEST(GirvuColumnRules, ValidRowPassesWithItsValuesNormalised) {
  const auto row = process({});
  for (const auto& [column, cell] : row) {
    // Looks for the word anywhere in the text, so a message wrapped inside another one is caught
    // as well.
    EXPECT_FALSE(cell.is_text() && cell.as_text().find("Ошибка") != std::string::npos) << column << ": " << cell.to_text();
  }
  EXPECT_EQ(row.at("Пол"), I(1));
  EXPECT_EQ(row.at("СНИЛС"), T("123-456-789 01"));
  EXPECT_EQ(row.at("Номер курса"), I(2));
}

// Names are trimmed, lose the dot and keep a capital only at the very start, so анна-МАРИЯ gives
// Анна-мария. A semicolon is already a space when the name rule runs. Sex becomes an integer: 1
// for м and Мужской, 2 for Ж and женский, 0 for не определено and 0, while 3 is refused.
TEST(GirvuColumnRules, PersonColumns) {
  run_cases({
      {"Фамилия", {{"Фамилия", T("  иванов ")}}, T("Иванов")},
      {"Фамилия", {{"Фамилия", T("ИВАНОВ.")}}, T("Иванов")},
      {"Фамилия", {{"Фамилия", T("Салтыкова-Щедрина")}}, T("Салтыкова-щедрина")},
      {"Фамилия", {{"Фамилия", T("Ivanov")}}, T(name_error("Ivanov"))},
      {"Фамилия", {{"Фамилия", N()}}, T(kNotFilled)},
      {"Фамилия", {{"Фамилия", T("   ")}}, T(kOnlySpaces)},
      {"Имя", {{"Имя", T("анна-МАРИЯ")}}, T("Анна-мария")},
      {"Имя", {{"Имя", T("Анна;Мария")}}, T("Анна мария")},
      {"Отчество", {{"Отчество", T("ИВАНОВИЧ")}}, T("Иванович")},
      // No guard: the fill step's message is cleaned and rejected in turn.
      {"Отчество", {{"Отчество", N()}}, T(name_error("Ошибка Ячейка не заполнена"))},
      {"Пол", {{"Пол", T("Ж")}}, I(2)},
      {"Пол", {{"Пол", T("женский")}}, I(2)},
      {"Пол", {{"Пол", T("м")}}, I(1)},
      {"Пол", {{"Пол", T("Мужской")}}, I(1)},
      {"Пол", {{"Пол", T("не определено")}}, I(0)},
      {"Пол", {{"Пол", T("0")}}, I(0)},
      {"Пол", {{"Пол", T("3")}}, T("Ошибка: 3 неправильное значение")},
      {"Пол", {{"Пол", N()}}, T(kNotFilled)},
  });
}

TEST(GirvuColumnRules, DatesAndTheirBounds) {
  run_cases({
      {"Дата рождения", {{"Дата рождения", T("2005-03-14 00:00:00")}}, T("14.03.2005")},
      {"Дата рождения", {{"Дата рождения", T("14/03/2005")}}, T("14.03.2005")},
      // Sixteen today passes, one day younger fails.
      {"Дата рождения", {{"Дата рождения", T("15.01.2009")}, {"Дата выдачи", T("15.01.2023")}}, T("15.01.2009")},
      {"Дата рождения", {{"Дата рождения", T("16.01.2009")}}, T(age_error("16.01.2009", 16))},
      {"Дата рождения", {{"Дата рождения", T("31.02.2005")}}, T("Ошибка: 31.02.2005, проверьте  правильность даты")},
      // Issued on the 14th birthday passes, the day before fails.
      {"Дата выдачи", {{"Дата выдачи", T("14.03.2019")}}, T("14.03.2019")},
      {"Дата выдачи", {{"Дата выдачи", T("13.03.2019")}}, T(age_error("13.03.2019", 14))},
      {"Дата выдачи", {{"Дата выдачи", T("01.01.2000")}}, T(age_error("01.01.2000", 14))},
      // A birth date in error sets no bound.
      {"Дата выдачи", {{"Дата рождения", T("16.01.2009")}, {"Дата выдачи", T("01.01.2000")}}, T("01.01.2000")},
      {"Дата поступления", {{"Дата поступления", T("15.01.2025")}, {"Дата завершения", T("15.01.2025")}},
       T("15.01.2025")},
      {"Дата поступления", {{"Дата поступления", T("16.01.2025")}},
       T("Ошибка: 16.01.2025, превышает текущую дату. Проверьте значение или системное время на компьютере")},
      {"Дата завершения", {{"Дата завершения", T("01.09.2023")}}, T("01.09.2023")},
      {"Дата завершения", {{"Дата завершения", T("30.06.2031")}}, T("30.06.2031")},
      {"Дата завершения", {{"Дата завершения", T("31.08.2023")}},
       T("Ошибка: Дата завершения обучения 31.08.2023, раньше чем дата поступления.")},
      // An admission date in error: the end date is only read.
      {"Дата завершения", {{"Дата поступления", T("16.01.2025")}, {"Дата завершения", T("31.08.2023")}},
       T("31.08.2023")},
      {"Дата завершения", {{"Дата поступления", T("16.01.2025")}, {"Дата завершения", T("31.13.2023")}},
       T("Ошибка: 31.13.2023, проверьте  правильность даты")},
  });
}

// Spaces go before the digits are counted, so 81 01 passes and 81 0 is reported as 810. A SNILS is
// rebuilt from its digits in the form 123-456-789 01; a text of ten digits is an error and gets no
// leading zero.
TEST(GirvuColumnRules, DocumentColumns) {
  run_cases({
      {"Серия паспорта", {{"Серия паспорта", T("81 01")}}, T("8101")},
      {"Серия паспорта", {{"Серия паспорта", T("81 0")}}, T("Ошибка: 810 серия паспорта должна состоять из 4 цифр")},
      {"Серия паспорта", {{"Серия паспорта", N()}}, T(kNotFilled)},
      {"Номер паспорта", {{"Номер паспорта", T("123 456")}}, T("123456")},
      {"Номер паспорта", {{"Номер паспорта", T("12345")}}, T("Ошибка: 12345 номер паспорта должен состоять из 6 цифр")},
      {"СНИЛС", {{"СНИЛС", T("123 456 789 01")}}, T("123-456-789 01")},
      {"СНИЛС", {{"СНИЛС", T("1234567890")}}, T("Ошибка: В СНИЛС должно быть 11 цифр - 1234567890 -10 цифр")},
      // No guard: the fill step's message is wrapped.
      {"СНИЛС", {{"СНИЛС", N()}}, T("Ошибка: В СНИЛС должно быть 11 цифр - Ошибка: Ячейка не заполнена -0 цифр")},
  });
}

// The name drops digits and dots and joins runs of spaces, while the code keeps the digits and
// writes six of them in pairs: 230103 gives 23.01.03. Заочно contains очно and must still give
// Заочная, so a plain search for очно cannot come first. The course has to match 1 to 5 as a whole
// text, which is why 1 курс is refused.
TEST(GirvuColumnRules, StudyColumns) {
  // The refused value and its digit count follow the dash, as in "23.01 -4 цифр".
  const std::string code_error =
      "Ошибка: Код профессии, специальности должен состоять из 6 цифр разделенных точкой(например 23.07.02) - ";
  // Begins with a space because the refused value stands between "Ошибка: " and this text.
  const std::string form_error = " неправильное значение. Допустимые значения: Очная, Заочная";
  const std::string course_error = " неправильное значение. Допустимые значения: 1,2,3,4,5";
  run_cases({
      {"Наименование", {{"Наименование", T("23.01.03  Автомеханик")}}, T("Автомеханик")},
      {"Наименование", {{"Наименование", T("Мастер   по ремонту 2.")}}, T("Мастер по ремонту")},
      {"Код", {{"Код", T("230103")}}, T("23.01.03")},
      {"Код", {{"Код", T("23.01.03 Автомеханик")}}, T("23.01.03")},
      {"Код", {{"Код", T("23.01")}}, T(code_error + "23.01 -4 цифр")},
      {"Код", {{"Код", T("Автомеханик")}}, T(code_error + "Автомеханик -0 цифр")},
      {"Форма обучения", {{"Форма обучения", T("очная")}}, T("Очная")},
      {"Форма обучения", {{"Форма обучения", T("очно-заочная")}}, T("Очная")},
      {"Форма обучения", {{"Форма обучения", T("Заочно")}}, T("Заочная")},
      {"Форма обучения", {{"Форма обучения", T("дистанционная")}}, T("Ошибка: дистанционная" + form_error)},
      {"Номер курса", {{"Номер курса", T("5")}}, I(5)},
      {"Номер курса", {{"Номер курса", T("1")}}, I(1)},
      {"Номер курса", {{"Номер курса", T("6")}}, T("Ошибка: 6" + course_error)},
      {"Номер курса", {{"Номер курса", T("1 курс")}}, T("Ошибка: 1 курс" + course_error)},
      {"Номер курса", {{"Номер курса", N()}}, T(kNotFilled)},
      {"Организация", {{"Организация", T(" ГБПОУ   «Колледж»\n")}}, T("ГБПОУ «Колледж»")},
      {"Адрес", {{"Адрес", T("г. Москва;ул. Ленина")}}, T("г. Москва ул. Ленина")},
      // Mixed alphabets last, on every column (a Latin "e" in "Лeнина").
      {"Адрес",
       {{"Адрес", T("ул. Лeнина")}},
       T("Ошибка: в тексте ул. Лeнина найдено смешение русского и английского: Ошибка: в слове Лeнина найдены "
         "английские буквы: e")},
  });
}

TEST(GirvuColumnRules, CodeHeaderWithoutItsClosingParenthesisIsAccepted) {
  // Cuts the last byte, the closing parenthesis. It is a single byte in UTF-8, so the cut cannot
  // split a letter.
  const std::string alias = std::string(kGirvuCodeColumn.substr(0, kGirvuCodeColumn.size() - 1));
  Table file = girvu_table({valid_row()});
  file.rename_column(kGirvuCodeColumn, alias);
  // Must give the column its full name back, because the column rules and the short names go by
  // that header.
  rename_girvu_alias(file);
  EXPECT_TRUE(file.has_column(kGirvuCodeColumn));
  EXPECT_FALSE(file.has_column(alias));

  // Both present: the real column stays, the alias is an extra column the check drops.
  Table both = girvu_table({valid_row()});
  // One value for the one row; x differs from the valid code, so the last check shows which column
  // holds the full name.
  both.append_column(alias, {T("x")});
  // Renaming now would give two columns the same header, so the alias is left alone when the full
  // name is present.
  rename_girvu_alias(both);
  EXPECT_TRUE(both.has_column(alias));
  EXPECT_EQ(both.at(0, std::string(kGirvuCodeColumn)), T("23.01.03"));
}

}  // namespace
}  // namespace tarvena::registers
