// The 43 column rules of an EGISSO upload file, applied to one row at a time through the
// whole per-file processing (trim and semicolons, fill, column rules, mixed alphabets).
#include <gtest/gtest.h>

#include "base/clock.h"
#include "egisso_fixture.h"
#include "registers/check_columns.h"
#include "rules/cells/person_name.h"
#include "rules/rule_cases.h"

namespace tarvena::registers {
namespace {

using namespace testing_egisso;
using testing_rules::N;
using testing_rules::T;

// A fixed "today" keeps the checks for future dates independent of the day the tests run.
// 20.01.2025 is five days ahead of it and so counts as future.
const DateTime kToday = DateTime::from_date(2025, 1, 15);

// The valid row with some cells replaced, processed; returns the processed row.
std::map<std::string, Cell> process(const std::map<std::string, Cell>& overrides) {
  // Starting from a row that passes every rule means that a changed result can be traced to the
  // overrides alone.
  auto row = valid_row();
  // A misspelt column name is not noticed here: it adds a key that upload_table ignores, and the
  // row stays valid. Check the spelling when a new case passes or fails unexpectedly.
  for (const auto& [column, cell] : overrides) row[column] = cell;
  Table table = upload_table({row});
  const LmszRegister lmsz = test_register();
  // The rules rewrite the cells of the table in place, so normalized values and error texts are
  // both read back from the table afterwards.
  apply_check_columns(table, egisso_check_columns(lmsz), kToday);
  std::map<std::string, Cell> out;
  // The table holds a single row, so row 0 is the whole result. Keying it by name lets a test look
  // at any column, including ones it did not override.
  for (std::size_t c = 0; c < table.column_count(); ++c) out[table.column_name(c)] = table.at(0, c);
  return out;
}

// One input row and the one cell checked in its result. The column checked need not be the one
// changed, since many rules read neighbouring columns.
struct Case {
  std::string column;
  std::map<std::string, Cell> overrides;  // the column's own input included
  // The comparison includes the cell's type: an amount must be a real number here, and the text
  // "100" would not match it.
  Cell expected;
};

void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Collected for the failure message alone, because the line number of the check is the same
    // for every case.
    std::string inputs;
    for (const auto& [column, cell] : c.overrides) inputs += column + "=" + cell.to_text() + " ";
    // EXPECT lets the remaining cases run after a failure. An unknown column name makes at() throw
    // and ends the test.
    EXPECT_EQ(process(c.overrides).at(c.column), c.expected) << c.column << " from " << inputs;
  }
}

const std::string kNotFilled = "Ошибка: Ячейка не заполнена";
// The answer of columns derived from FormCode when that code is wrong. FormCode itself reports a
// different text, which lists the rejected value.
const std::string kFormCodeMessage = "Ошибка: допустимые значения для колонки FormCode это 01,02,03,04";
// Starts with a space because the rejected value is put directly before it, as in "Ошибка: в
// значении ABC" plus this tail.
const std::string kUuidMessageTail =
    " найдены символы отличающиеся от маленьких латинских букв, цифр и тире или в значении не 36 символов.";
const std::string kCannotMatch =
    "Ошибка: не удается проверить соответствие идентификатора категории пользователя идентификатору ЛМСЗ. Из за "
    "наличия ошибки в LMSZID или указан идентификатор категории которого нет в реестре мер";

TEST(EgissoColumnRules, ValidRowPassesWithDatesFormatted) {
  const auto row = process({});
  // is_text() comes first so that as_text() is not called on numbers and empty cells.
  for (const auto& [column, cell] : row) EXPECT_FALSE(cell.is_text() && cell.as_text().find("Ошибка") != std::string::npos) << column;
  // The input is "2005-03-14 00:00:00", so the time part is dropped and the date is rewritten as
  // day, month, year.
  EXPECT_EQ(row.at("BirthDate_recip"), T("14.03.2005"));
  // The text "100" of the input becomes a number, while the other cells checked here stay text or
  // empty.
  EXPECT_EQ(row.at("amount"), Cell::of_real(100));
  EXPECT_EQ(row.at("monetization"), T("Нет"));
  EXPECT_EQ(row.at("Patronymic_reason"), N());
}

// Each column left empty in an otherwise valid row: required columns report it (or their
// rule's own message), optional and free ones stay empty unless their rule says otherwise.
TEST(EgissoColumnRules, EmptyCellOfEachColumn) {
  const Cell missing = T(kNotFilled);
  // Some entries depend on the rest of the valid row. The series of the recipient is required
  // because the document type is 03, while the series of the reason may be empty with type 01.
  // measuryCode may be empty because FormCode is 01.
  const std::map<std::string, Cell> expected = {
      {"RecType", missing}, {"assignmentFactUuid", N()}, {"LMSZID", missing}, {"categoryID", T(kCannotMatch)},
      {"ONMSZCode", missing}, {"LMSZProviderCode", N()}, {"providerCode", N()}, {"SNILS_recip", missing},
      {"FamilyName_recip", missing}, {"Name_recip", missing}, {"Patronymic_recip", N()}, {"Gender_recip", missing},
      {"BirthDate_recip", missing}, {"doctype_recip", missing},
      {"doc_Series_recip", T("Ошибка: не заполнена серия свидетельства о рождении или паспорта гражданина РФ")},
      {"doc_Number_recip", missing}, {"doc_IssueDate_recip", missing}, {"doc_Issuer_recip", missing},
      {"SNILS_reason", missing}, {"FamilyName_reason", missing}, {"Name_reason", missing},
      {"Patronymic_reason", N()}, {"Gender_reason", missing}, {"BirthDate_reason", missing},
      {"kinshipTypeCode", N()}, {"doctype_reason", missing}, {"doc_Series_reason", N()},
      {"doc_Number_reason", missing}, {"doc_IssueDate_reason", missing}, {"doc_Issuer_reason", missing},
      {"decision_date", missing}, {"dateStart", missing}, {"dateFinish", N()}, {"usingSign", missing},
      {"criteria", N()}, {"criteriaCode", N()}, {"FormCode", missing}, {"amount", missing}, {"measuryCode", N()},
      // Derived from FormCode 01 whatever the cell held.
      {"monetization", T("Нет")}, {"content", N()}, {"comment", N()}, {"equivalentAmount", N()},
  };
  // Equal sizes here, together with at() throwing for a missing name below, mean that a new column
  // cannot be added without deciding what its empty cell gives.
  ASSERT_EQ(expected.size(), egisso_column_names().size());
  for (const auto& column : egisso_column_names()) {
    // Each column is emptied in its own run. Emptying several at once would mix their effects,
    // since an empty LMSZID also changes the result of categoryID.
    EXPECT_EQ(process({{column, N()}}).at(column), expected.at(column)) << column;
  }
}

TEST(EgissoColumnRules, CommonStepsFillAndFreeColumns) {
  // Each semicolon becomes a space. In a free column inner spaces are kept, so "Любой; текст" ends
  // with two spaces in the middle, while the issuer columns collapse every run of whitespace, line
  // breaks included, to one space. A cell of blanks turns empty in providerCode, but
  // doc_Issuer_recip reports it with a message of its own.
  run_cases({
      {"content", {{"content", T("  план;факт ")}}, T("план факт")},
      {"providerCode", {{"providerCode", T("   ")}}, N()},
      {"LMSZProviderCode", {{"LMSZProviderCode", T(" 77 ")}}, T("77")},
      {"comment", {{"comment", T("Любой; текст")}}, T("Любой  текст")},
      {"RecType", {{"RecType", N()}}, T(kNotFilled)},
      {"doc_Issuer_recip", {{"doc_Issuer_recip", T(" \t ")}},
       T("Ошибка: Ячейка заполнена только пробельными символами")},
      {"doc_Issuer_recip", {{"doc_Issuer_recip", T("ГУ   МВД\nпо району")}}, T("ГУ МВД по району")},
      {"doc_Issuer_reason", {{"doc_Issuer_reason", T("ОВД  района")}}, T("ОВД района")},
  });
}

TEST(EgissoColumnRules, RecTypeAndAssignmentUuid) {
  // RecType is compared with its case, so "fact" is refused. With Fact the identifier is free text
  // and may be empty. With ErrorsInvalidation it must be filled and have the right shape, which is
  // why "ABC" passes or fails depending on RecType.
  run_cases({
      {"RecType", {{"RecType", T("fact")}}, T("Ошибка: значение fact отличается от допустимого")},
      {"RecType", {{"RecType", T("DuplicatesInvalidation")}, {"assignmentFactUuid", T(id('c'))}},
       T("DuplicatesInvalidation")},
      {"assignmentFactUuid", {{"assignmentFactUuid", T("что угодно")}}, T("что угодно")},
      {"assignmentFactUuid", {{"RecType", T("ErrorsInvalidation")}},
       T("Ошибка: assignmentFactUuid не заполнен несмотря на то что указан RecType отличный от Fact, Reason, "
         "Criteria")},
      {"assignmentFactUuid", {{"RecType", T("ErrorsInvalidation")}, {"assignmentFactUuid", T(id('c'))}}, T(id('c'))},
      {"assignmentFactUuid", {{"RecType", T("ErrorsInvalidation")}, {"assignmentFactUuid", T("ABC")}},
       T("Ошибка: в значении ABC" + kUuidMessageTail)},
      // A rejected RecType leaves the identifier as it is.
      {"assignmentFactUuid", {{"RecType", T("fact")}, {"assignmentFactUuid", T("xyz")}}, T("xyz")},
  });
}

TEST(EgissoColumnRules, IdentifiersAgainstTheRegister) {
  // The identifier of measure "a" with an ordinary space and a no-break space put before its first
  // dash. Both must be removed for the value to be found in the register.
  std::string spaced = kMeasureA;
  spaced.insert(8, " \u00a0");
  std::string upper = kMeasureB;
  // The cast to unsigned char is needed because toupper is undefined for negative char values. The
  // result has the right length and dashes, and fails by its capital letters alone.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The LMSZID cases separate two failures: a wrong shape (capital letters) and a well-formed
  // value the register lacks (id('c')). For categoryID, category 4 passes with measure "b" and is
  // refused with measure "a", because a category must belong to the measure of its own row.
  run_cases({
      {"LMSZID", {{"LMSZID", T(spaced)}}, T(kMeasureA)},
      {"LMSZID", {{"LMSZID", T(upper)}}, T("Ошибка: в значении " + upper + kUuidMessageTail)},
      {"LMSZID", {{"LMSZID", T(id('c'))}},
       T("Ошибка: указанный идентификатор ЛМСЗ(LMSZID) -" + id('c') + " отсутствует в файле с реестром ЛМСЗ ")},
      {"categoryID", {{"categoryID", T(kCategory3)}}, T(kCategory3)},
      {"categoryID", {{"LMSZID", T(kMeasureB)}, {"categoryID", T(kCategory4)}}, T(kCategory4)},
      {"categoryID", {{"categoryID", T(kCategory4)}},
       T("Ошибка: указанный идентификатор категории получателей(categoryID) -" + kCategory4 +
         " не относится к идентификатору ЛМСЗ(LMSZID) -" + kMeasureA + ".")},
      // Any error in either identifier ends as the one message of the pair.
      {"categoryID", {{"categoryID", T(id('5'))}}, T(kCannotMatch)},
      {"categoryID", {{"categoryID", T("bad")}}, T(kCannotMatch)},
      {"categoryID", {{"LMSZID", T(upper)}}, T(kCannotMatch)},
      {"ONMSZCode", {{"ONMSZCode", T("1234 .567890")}}, T("1234.567890")},
      {"ONMSZCode", {{"ONMSZCode", T("1234.56789")}}, T("Ошибка: значение 1234.56789 отличается от формата 0000.000000")},
  });
}

TEST(EgissoColumnRules, PersonsThroughTheSharedRules) {
  // Name errors are built with rules::name_error, so the wording stays in one place. That error
  // shows the text left after cleaning: "!!!" leaves nothing, hence name_error(""). A patronymic
  // of spaces counts as empty and is allowed, but "?" was typed in and is an error. A SNILS may
  // have dashes and spaces, as long as 11 digits remain.
  run_cases({
      {"SNILS_recip", {{"SNILS_recip", T("123-456-789 01")}}, T("12345678901")},
      {"SNILS_reason", {{"SNILS_reason", T("12345678901")}}, T("12345678901")},
      {"FamilyName_reason", {{"FamilyName_reason", T("петров")}}, T("Петров")},
      {"SNILS_reason", {{"SNILS_reason", T("1234567890")}},
       T("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 10 цифр(ы). В ячейке указано - 1234567890")},
      {"FamilyName_recip", {{"FamilyName_recip", T("иванова-Петрова")}}, T("Иванова-Петрова")},
      // The Latin "o" is the name rule's error; the mixing rule leaves the error text alone.
      {"FamilyName_recip", {{"FamilyName_recip", T("Иванoва")}}, T(rules::name_error("Иванoва"))},
      {"Name_reason", {{"Name_reason", T("!!!")}}, T(rules::name_error(""))},
      {"Name_recip", {{"Name_recip", N()}}, T(kNotFilled)},
      {"Patronymic_recip", {{"Patronymic_recip", T("  ")}}, N()},
      {"Patronymic_reason", {{"Patronymic_reason", T("?")}}, T(rules::name_error(""))},
      {"Gender_recip", {{"Gender_recip", T("жен")}}, T("Ж")},
      {"Gender_reason", {{"Gender_reason", T("x")}}, T("Ошибка: x неправильное значение")},
  });
}

TEST(EgissoColumnRules, DatesOfPersonsAndOfTheAssignment) {
  // The double spaces in the other date messages below belong to the expected text and must not be
  // tidied.
  const std::string future = "Ошибка: 20.01.2025, превышает текущую дату. Проверьте значение или системное время на компьютере";
  // Eight digits are read as day, month and year, so "14032005" gives 14.03.2005. A month written
  // as a word and a day that does not exist, such as 31.02.2024, get the same message. Birth dates
  // may not lie after kToday, whereas dateFinish may: 2030 passes.
  run_cases({
      {"BirthDate_recip", {{"BirthDate_recip", T("14032005")}}, T("14.03.2005")},
      {"BirthDate_reason", {{"BirthDate_reason", T("20.01.2025")}}, T(future)},
      {"doc_IssueDate_recip", {{"doc_IssueDate_recip", T("5 марта 2005")}},
       T("Ошибка: 5 марта 2005, проверьте  правильность даты")},
      {"doc_IssueDate_reason", {{"doc_IssueDate_reason", N()}}, T(kNotFilled)},
      {"decision_date", {{"decision_date", T("2024-09-01 00:00:00")}}, T("01.09.2024")},
      {"dateStart", {{"dateStart", T("31.02.2024")}}, T("Ошибка: 31.02.2024, проверьте  правильность даты")},
      {"dateFinish", {{"dateFinish", T("01.09.2030")}}, T("01.09.2030")},
      {"dateFinish", {{"dateFinish", N()}}, N()},
  });
}

TEST(EgissoColumnRules, DocumentTypeSeriesAndNumber) {
  // Begins with a space for the same reason as kUuidMessageTail: the refused series stands right
  // before it.
  const std::string certificate_tail =
      " серия свидетельства должна соответствовать следующим требованиям 2 римские цифры, дефис и две заглавные "
      "русские буквы";
  // The document type decides how series and number are checked. Type 03 removes spaces first and
  // then counts, so "81 0" is reported as 810 and "123 456" passes as six digits. Type 05 raises
  // the letters to capitals and needs a separator: "IV АБ" loses its space, becomes "IVАБ" and is
  // refused. Types 02 and 07 keep what was typed, so "AB 12" retains its space.
  run_cases({
      {"doctype_recip", {{"doctype_recip", T("3 ")}}, T("03")},
      {"doctype_reason", {{"doctype_reason", T("0 8")}}, T("08")},
      {"doctype_recip", {{"doctype_recip", T("9")}}, T("Ошибка: 9 не входит в список допустимых 01,02,03,04,05,06,07,08")},
      // A rejected type leaves its series and number untested.
      {"doc_Series_recip", {{"doctype_recip", T("9")}, {"doc_Series_recip", T("xx")}}, T("xx")},
      {"doc_Number_recip", {{"doctype_recip", T("9")}, {"doc_Number_recip", T("1")}}, T("1")},
      {"doc_Series_recip", {{"doc_Series_recip", T("81 01")}}, T("8101")},
      {"doc_Series_recip", {{"doc_Series_recip", T("81 0")}}, T("Ошибка: 810 серия паспорта должна состоять из 4 цифр")},
      {"doc_Series_recip", {{"doc_Series_recip", N()}},
       T("Ошибка: не заполнена серия свидетельства о рождении или паспорта гражданина РФ")},
      {"doc_Series_reason", {{"doctype_reason", T("05")}, {"doc_Series_reason", T("iv-аб")}, {"doc_Number_reason", T("123456")}},
       T("IV-АБ")},
      {"doc_Series_reason", {{"doctype_reason", T("5")}, {"doc_Series_reason", T("xii|ёж")}, {"doc_Number_reason", T("123456")}},
       T("XII|ЁЖ")},
      {"doc_Series_reason", {{"doctype_reason", T("05")}, {"doc_Series_reason", T("IV АБ")}}, T("Ошибка: IVАБ" + certificate_tail)},
      {"doc_Series_reason", {{"doctype_reason", T("05")}, {"doc_Series_reason", T("IVXLCD-АБ")}},
       T("Ошибка: IVXLCD-АБ" + certificate_tail)},
      {"doc_Series_reason", {{"doctype_reason", T("01")}, {"doc_Series_reason", N()}}, N()},
      {"doc_Series_reason", {{"doctype_reason", T("07")}, {"doc_Series_reason", T("любая")}}, T("любая")},
      {"doc_Number_recip", {{"doc_Number_recip", T("123 456")}}, T("123456")},
      {"doc_Number_recip", {{"doc_Number_recip", T("12345")}},
       T("Ошибка: 12345 номер свидетельства или паспорта РФ должен состоять из 6 цифр")},
      {"doc_Number_recip", {{"doc_Number_recip", N()}}, T(kNotFilled)},
      {"doc_Number_reason", {{"doctype_reason", T("02")}, {"doc_Number_reason", T("AB 12")}}, T("AB 12")},
  });
}

TEST(EgissoColumnRules, KinshipCodeByGenderOfTheReason) {
  // The message names the gender as well as the code, because the same code 0421011 is accepted
  // when Gender_reason is Ж.
  const std::string not_in_list =
      "Ошибка: значение 0421011 не входит в список допустимых значений для колонки kinshipTypeCode при значении в "
      "колонке Gender_reason равном М";
  // The code must have seven digits, and a lost leading zero is not restored: "421011" is an
  // error, unlike document type "3", which becomes "03". A wrong gender replaces the code's result
  // with a message about Gender_reason, but an empty code stays empty even then.
  run_cases({
      {"kinshipTypeCode", {{"Gender_reason", T("Ж")}, {"kinshipTypeCode", T("0421011")}}, T("0421011")},
      {"kinshipTypeCode", {{"Gender_reason", T("М")}, {"kinshipTypeCode", T("0411011")}}, T("0411011")},
      {"kinshipTypeCode", {{"Gender_reason", T("М")}, {"kinshipTypeCode", T("0421011")}}, T(not_in_list)},
      {"kinshipTypeCode", {{"kinshipTypeCode", T("421011")}}, T("Ошибка: количество цифр в 421011 не равно 7")},
      {"kinshipTypeCode", {{"Gender_reason", T("x")}, {"kinshipTypeCode", T("0421011")}},
       T("Ошибка: допустимые значения для колонки Gender_reason это М или Ж")},
      {"kinshipTypeCode", {{"Gender_reason", T("x")}, {"kinshipTypeCode", N()}}, N()},
  });
}

TEST(EgissoColumnRules, SignCriteriaFormAndAmount) {
  // The length limits are tested on both sides, 200 and 201, and count characters: ten letters "Ж"
  // take 20 bytes in UTF-8 and still fit the limit of 10. In amounts an ordinary space and a
  // decimal comma are accepted, so "1 500,50" is 1500.5, but a no-break space is refused. "inf" is
  // refused although common number parsers accept it.
  run_cases({
      {"usingSign", {{"usingSign", T("НЕТ")}}, T("Нет")},
      {"usingSign", {{"usingSign", T("да")}}, T("Да")},
      {"usingSign", {{"usingSign", T("yes")}}, T("Ошибка: yes допустимые значения это Да, Нет, да, нет")},
      {"criteria", {{"criteria", T(std::string(200, 'x'))}}, T(std::string(200, 'x'))},
      {"criteria", {{"criteria", T(std::string(201, 'x'))}},
       T("Ошибка: Длина значения больше 200 символов " + std::string(201, 'x'))},
      {"criteriaCode", {{"criteriaCode", T("ЖЖЖЖЖЖЖЖЖЖ")}}, T("ЖЖЖЖЖЖЖЖЖЖ")},
      {"criteriaCode", {{"criteriaCode", T("12345678901")}}, T("Ошибка: Длина значения больше 10 символов 12345678901")},
      {"FormCode", {{"FormCode", T("3"), }, {"measuryCode", T("1")}}, T("03")},
      {"FormCode", {{"FormCode", T("5")}}, T("Ошибка: 5 не входит в список допустимых 01,02,03,04")},
      {"amount", {{"amount", T("1 500,50")}}, Cell::of_real(1500.5)},
      {"amount", {{"amount", T("1 000,00")}}, Cell::of_real(1000)},
      {"amount", {{"amount", T("1000 руб")}}, T("Ошибка: 1000 руб не является числом или в числе есть пробелы")},
      {"amount", {{"amount", T("1\u00a0000")}}, T("Ошибка: 1\u00a0000 не является числом или в числе есть пробелы")},
      {"amount", {{"amount", T("inf")}}, T("Ошибка: inf не является числом или в числе есть пробелы")},
  });
}

TEST(EgissoColumnRules, ColumnsDerivedFromFormCode) {
  run_cases({
      {"measuryCode", {{"FormCode", T("3")}},
       T("Ошибка: ячейка в колонке measury_\u0421ode не заполнена хотя в колонке FormCode указано одно из значений "
         "02,03,04")},
      {"measuryCode", {{"FormCode", T("02")}, {"measuryCode", T("5")}}, T("05")},
      {"measuryCode", {{"FormCode", T("04")}, {"measuryCode", T("99 10")}}, T("9910")},
      {"measuryCode", {{"FormCode", T("02")}, {"measuryCode", T("02")}},
       T("Ошибка: 02 допустимые значения в колонке measury_Code это 01,03,04,05,06,07,383,796,778,744,9910,166")},
      {"measuryCode", {{"measuryCode", T("что угодно")}}, T("что угодно")},
      {"measuryCode", {{"FormCode", T("5")}, {"measuryCode", T("01")}}, T(kFormCodeMessage)},
      {"monetization", {{"FormCode", T("3")}, {"measuryCode", T("01")}}, T("Да")},
      {"monetization", {{"FormCode", T("04")}, {"measuryCode", T("01")}, {"monetization", T("Да")}}, T("Нет")},
      {"monetization", {{"FormCode", T("5")}}, T(kFormCodeMessage)},
      {"equivalentAmount", {{"FormCode", T("2"), }, {"measuryCode", T("383")}, {"equivalentAmount", T("1 200,50")}},
       Cell::of_real(1200.5)},
      {"equivalentAmount", {{"FormCode", T("3")}}, N()},
      {"equivalentAmount", {{"FormCode", T("2")}, {"equivalentAmount", T("много")}},
       T("Ошибка: много не является числом или в числе есть пробелы")},
      {"equivalentAmount", {{"equivalentAmount", T("много")}}, T("много")},
      {"equivalentAmount", {{"FormCode", T("5")}}, T(kFormCodeMessage)},
  });
}

TEST(EgissoColumnRules, MixedAlphabetsReportedOnlyOutsideErrors) {
  // Each text hides one Latin letter that looks Cyrillic: the first letter of "Pоссии" and the "o"
  // in "Иванoв". Retyping them on a Russian keyboard would make the test fail.
  const auto row = process({{"doc_Issuer_recip", T("ГУ МВД Pоссии")}, {"comment", T("Пётр Иванoв")}});
  // One column has a rule of its own and the other is free text, which shows that the alphabet
  // check covers both kinds.
  for (const std::string column : {"doc_Issuer_recip", "comment"}) {
    const Cell& cell = row.at(column);
    // ASSERT stops here if the cell is not text, since the next line reads it as text.
    ASSERT_TRUE(cell.is_text()) << column;
    EXPECT_NE(cell.as_text().find("найдено смешение русского и английского:"), std::string::npos) << cell.as_text();
  }
  // The measuryCode message holds a Cyrillic "С" in a Latin word and is left as it is.
  EXPECT_EQ(process({{"FormCode", T("3")}}).at("measuryCode").as_text().find("смешение"), std::string::npos);
}

}  // namespace
}  // namespace tarvena::registers
