/*
 * Builds the table that drives the check of a student file: each column name is tied to a rule
 * that takes the cell, a cell of the column it depends on and a date. Small adapters give the
 * shared cell and date rules that common signature, while the rules for speciality name, code,
 * study form and course are written out below. These four return a cell that already holds an
 * error unchanged, and the last three answer a bad value with an error text that quotes it. Order
 * and short names come from kColumns, and the public tables are built from it on first use.
 */
#include "registers/girvu_columns.h"

#include "base/utf8.h"
#include "rules/cells/error_text.h"
#include "rules/cells/gender.h"
#include "rules/cells/letters.h"
#include "rules/cells/passport.h"
#include "rules/cells/person_name.h"
#include "rules/cells/snils.h"
#include "rules/cells/tidy.h"
#include "rules/dates/checker_dates.h"

namespace tarvena::registers {
namespace {

using rules::CellText;
using rules::is_error;

constexpr std::string_view kSurname = "Фамилия";
constexpr std::string_view kName = "Имя";
constexpr std::string_view kPatronymic = "Отчество";
constexpr std::string_view kGender = "Пол (0-не определено, 1-мужской, 2-женский)";
constexpr std::string_view kBirthDate = "Дата рождения (ДД.ММ.ГГГГ.)";
constexpr std::string_view kSeries = "Серия паспорта гражданина РФ";
constexpr std::string_view kNumber = "Номер паспорта гражданина РФ";
constexpr std::string_view kIssueDate = "Дата выдачи паспорта гражданина РФ";
constexpr std::string_view kSnils = "СНИЛС гражданина (при наличии)";
constexpr std::string_view kSpecialityName =
    "Наименование профессии, специальности, по которой проводится обучение (для программ СПО)";
constexpr std::string_view kStudyForm = "Форма обучения";
constexpr std::string_view kCourse = "Номер курса";
constexpr std::string_view kOrganization = "Полное наименование образовательной организации";
constexpr std::string_view kAddress = "Адрес образовательной организации";
constexpr std::string_view kAdmission = "Дата поступления в образовательную организацию (ДД.ММ.ГГГГ)";
constexpr std::string_view kFinish =
    "Дата завершения обучения или отчисления из образовательной организации (ДД.ММ.ГГГГ.)";

// Column name and short name, in table order.
const std::vector<std::pair<std::string_view, std::string_view>> kColumns = {
    {kSurname, "Фамилия"},
    {kName, "Имя"},
    {kPatronymic, "Отчество"},
    {kGender, "Пол"},
    {kBirthDate, "Дата рождения"},
    {kSeries, "Серия паспорта"},
    {kNumber, "Номер паспорта"},
    {kIssueDate, "Дата выдачи"},
    {kSnils, "СНИЛС"},
    {kSpecialityName, "Наименование"},
    {kGirvuCodeColumn, "Код"},
    {kStudyForm, "Форма обучения"},
    {kCourse, "Номер курса"},
    {kOrganization, "Организация"},
    {kAddress, "Адрес"},
    {kAdmission, "Дата поступления"},
    {kFinish, "Дата завершения"},
};

// Serves both the surname and the name column. In this group of adapters the second parameter
// receives the cell of the column named beside the rule in build_columns, and it stays unnamed
// where the rule has no use for it.
Cell fio(Cell cell, const Cell&, DateTime) { return rules::processing_fio(std::move(cell), rules::NameVariant::GirVu); }
Cell patronymic(Cell cell, const Cell&, DateTime) {
  return rules::processing_patronymic(std::move(cell), rules::NameVariant::GirVu);
}
Cell gender(Cell cell, const Cell&, DateTime) {
  return rules::processing_gender(std::move(cell), rules::GenderVariant::GirVu);
}
Cell birth_date(Cell cell, const Cell&, DateTime today) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_gir_vu_checking(cell, today));
}
Cell series(Cell cell, const Cell&, DateTime) {
  return rules::processing_passport_series(std::move(cell), rules::PassportVariant::GirVu);
}
Cell number(Cell cell, const Cell&, DateTime) {
  return rules::processing_passport_number(std::move(cell), rules::PassportVariant::GirVu);
}
// Needs the birth date cell as well, which is why build_columns names kBirthDate beside this rule.
Cell issue_date(Cell cell, const Cell& birth, DateTime) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_egisso_diff(cell, birth));
}
Cell snils(Cell cell, const Cell&, DateTime) { return rules::processing_snils(std::move(cell), rules::SnilsVariant::GirVu); }
Cell speciality_name(Cell cell, const Cell&, DateTime) { return processing_speciality_name(std::move(cell)); }
Cell speciality_code(Cell cell, const Cell&, DateTime) { return processing_speciality_code(std::move(cell)); }
Cell study_form(Cell cell, const Cell&, DateTime) { return processing_study_form(std::move(cell)); }
Cell course(Cell cell, const Cell&, DateTime) { return processing_course(std::move(cell)); }
Cell tidy(Cell cell, const Cell&, DateTime) { return rules::processing_many_text(std::move(cell)); }
Cell admission(Cell cell, const Cell&, DateTime today) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_egisso_checking(cell, today));
}
// Measured against the admission cell and not against today, unlike admission above, so
// build_columns has to name kAdmission as its dependency.
Cell finish(Cell cell, const Cell& admission_cell, DateTime) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_future_checking(cell, admission_cell));
}

// Joins two lists by column name: kColumns gives the order, the map below gives the rule and the
// column it depends on. The map sorts by name, so its own order means nothing. In kColumns a
// dependency stands before the column that uses it (birth date before issue date, admission before
// finish); keep that when reordering, since the rules run in table order.
std::vector<CheckColumn> build_columns() {
  const std::map<std::string_view, std::pair<ColumnRule, std::string_view>> rules = {
      {kSurname, {fio, {}}},
      {kName, {fio, {}}},
      {kPatronymic, {patronymic, {}}},
      {kGender, {gender, {}}},
      {kBirthDate, {birth_date, {}}},
      {kSeries, {series, {}}},
      {kNumber, {number, {}}},
      {kIssueDate, {issue_date, kBirthDate}},
      {kSnils, {snils, {}}},
      {kSpecialityName, {speciality_name, {}}},
      {kGirvuCodeColumn, {speciality_code, {}}},
      {kStudyForm, {study_form, {}}},
      {kCourse, {course, {}}},
      {kOrganization, {tidy, {}}},
      {kAddress, {tidy, {}}},
      {kAdmission, {admission, {}}},
      {kFinish, {finish, kAdmission}},
  };
  std::vector<CheckColumn> columns;
  for (const auto& [name, short_name] : kColumns) {
    // A name in kColumns without a rule makes at() throw std::out_of_range on the first use of the
    // table. A rule whose name is not in kColumns is simply not picked up, so a new column needs
    // an entry in both.
    const auto& [rule, depends_on] = rules.at(name);
    columns.push_back({std::string(name), Fill::Required, rule, std::string(depends_on)});
  }
  return columns;
}

}  // namespace

const std::vector<CheckColumn>& girvu_check_columns() {
  // Built once, on the first call. kColumns is a global filled at start-up, so a call from another
  // file's global initialiser could come before it is ready.
  static const std::vector<CheckColumn> columns = build_columns();
  return columns;
}

// Same order as the check table. insert_girvu_composites picks names from this list by position
// (0, 1, 2, 5 and 6), so moving a column in kColumns means changing those positions too.
const std::vector<std::string>& girvu_column_names() {
  static const std::vector<std::string> names = check_column_names(girvu_check_columns());
  return names;
}

const std::map<std::string, std::string, std::less<>>& girvu_short_names() {
  static const auto names = [] {
    std::map<std::string, std::string, std::less<>> out;
    for (const auto& [name, short_name] : kColumns) out.emplace(std::string(name), std::string(short_name));
    return out;
  }();
  return names;
}

void rename_girvu_alias(Table& file) {
  // The closing parenthesis is a single byte in UTF-8, so dropping the last byte leaves whole
  // characters.
  const std::string_view alias = kGirvuCodeColumn.substr(0, kGirvuCodeColumn.size() - 1);
  // With both headers present nothing is renamed, as that would give two columns one name.
  if (file.has_column(alias) && !file.has_column(kGirvuCodeColumn)) {
    file.rename_column(alias, std::string(kGirvuCodeColumn));
  }
}

// Works through the text one character at a time and keeps whatever is neither a digit nor a full
// stop, so "23.02.07 Сварщик" loses its code and keeps the word. Text made only of digits and
// stops ends up empty and is not reported as an error here.
Cell processing_speciality_name(Cell cell) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  std::string kept;
  const std::string_view input = value.view();
  // There is no step in the loop header because decode moves pos past the character it reads;
  // start remembers where that character began.
  for (std::size_t pos = 0; pos < input.size();) {
    const std::size_t start = pos;
    const char32_t c = rules::decode(input, pos);
    if (c == U'.' || text::is_digit(c)) continue;
    // Copies the original bytes of the character, so a Cyrillic letter of two bytes stays whole.
    kept.append(input.substr(start, pos - start));
  }
  return Cell(rules::collapse_white_space(kept));
}

// Only the digits count, whatever separates them: "230207" and "23-02-07" both become "23.02.07".
// Five digits, or seven because of a stray number elsewhere in the cell, give the error text with
// the value and the number of digits found.
Cell processing_speciality_code(Cell cell) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  const std::string digits = rules::ascii_digits(value.view());
  if (digits.size() == 6) return Cell(digits.substr(0, 2) + "." + digits.substr(2, 2) + "." + digits.substr(4, 2));
  return Cell("Ошибка: Код профессии, специальности должен состоять из 6 цифр разделенных точкой(например 23.07.02) - " +
              value.str() + " -" + std::to_string(digits.size()) + " цифр");
}

Cell processing_study_form(Cell cell) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  const std::string_view text = value.view();
  // Empty text has no first character to decode, so it goes straight to the error below.
  if (!text.empty()) {
    std::size_t pos = 0;
    // The letter is raised to upper case first, so "заочно" and "Заочная" both give "Заочная". The
    // rest of the word is not looked at.
    const char32_t first = rules::cyrillic_upper(rules::decode(text, pos));
    if (first == U'О') return Cell("Очная");
    if (first == U'З') return Cell("Заочная");
  }
  return Cell("Ошибка: " + value.str() + " неправильное значение. Допустимые значения: Очная, Заочная");
}

Cell processing_course(Cell cell) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  const std::string_view text = value.view();
  // The text must be exactly one character, so "03", "3 курс" and "6" are errors. Subtracting '0'
  // turns the digit into its number: '3' becomes the integer 3.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') return Cell::of_int(text[0] - '0');
  return Cell("Ошибка: " + value.str() + " неправильное значение. Допустимые значения: 1,2,3,4,5");
}

}  // namespace tarvena::registers
