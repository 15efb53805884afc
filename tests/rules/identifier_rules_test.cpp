// Gender, SNILS and passport rules, every variant.
#include <string>
#include <vector>

#include "rule_cases.h"
#include "rules/cells/fill.h"
#include "rules/cells/gender.h"
#include "rules/cells/passport.h"
#include "rules/cells/snils.h"

namespace tarvena::rules {
namespace {
using namespace testing_rules;

// Checks the cell rules for gender, SNILS and passport data against tables with one row per input
// and one expected cell per variant. The variants differ in the form of the result, in the wording
// of the error and in whether an error text already in the cell is kept or wrapped in a new one.
// The input cells are given as they would be after the earlier trim and fill steps, and a few rows
// show what happens when such a step was left out or has marked the cell as not filled.
struct Case {
  Cell input;
  Cell expected;
};

// Used both as input and as expected value: a rule that returns it unchanged has a guard for
// earlier errors, and one that wraps it has none.
const Cell kNotFilledError = T("Ошибка: Ячейка не заполнена");

// Case is ignored and both short and full words are accepted, but only in Russian letters: the
// Latin M looks the same and is refused. For empty text the message has two spaces, because the
// quoted value between them is empty.
TEST(GenderRule, EgissoLetters) {
  const std::vector<Case> cases = {
      {T("М"), T("М")},         {T("муж"), T("М")},     {T("Мужской"), T("М")},
      {T("м"), T("М")},         {T("ж"), T("Ж")},       {T("Женский"), T("Ж")},
      {T("M"), T("Ошибка: M неправильное значение")},  // Latin M
      {T("1"), T("Ошибка: 1 неправильное значение")},
      {T(""), T("Ошибка:  неправильное значение")},
      {kNotFilledError, kNotFilledError},
  };
  for (const auto& c : cases) EXPECT_EQ(processing_gender(c.input, GenderVariant::Egisso), c.expected);
}

// The result is an integer cell, not text, so T("1") is expected to become I(1). The rule does not
// trim: " 1" is refused with its space quoted, so trimming has to happen before it.
TEST(GenderRule, GirVuNumbers) {
  const std::vector<Case> cases = {
      {T("1"), I(1)},          {T("м"), I(1)},          {T("Мужской"), I(1)},
      {T("0"), I(0)},          {T("не определено"), I(0)}, {T("НЕ ОПРЕДЕЛЕНО"), I(0)},
      {T("2"), I(2)},          {T("Ж"), I(2)},          {T("женский"), I(2)},
      {T("3"), T("Ошибка: 3 неправильное значение")},
      {T(" 1"), T("Ошибка:  1 неправильное значение")},
      {kNotFilledError, kNotFilledError},
  };
  for (const auto& c : cases) EXPECT_EQ(processing_gender(c.input, GenderVariant::GirVu), c.expected);
}

// Each input is tried with the three variants and the list check, as they share the digit count
// but not the result.
TEST(SnilsRule, EveryVariant) {
  struct SnilsCase {
    Cell input;
    Cell egisso;
    Cell reconciliation;
    Cell gir_vu;
    Cell list;
  };
  // Only the digits count, so the separators in the cell do not matter: 123 456 789 01 gives
  // 12345678901, which is either left bare or regrouped as 123-456-789 01. With ten digits the
  // reconciliation variant puts a zero in front, giving 01234567890, where the others report an
  // error. Text with no digits, such as "нет", is not padded and fails in all of them. The
  // messages quote the cell as it was typed.
  const std::vector<SnilsCase> cases = {
      {T("123 456 789 01"), T("12345678901"), T("12345678901"), T("123-456-789 01"), T("123-456-789 01")},
      {T("123-456-789 01"), T("12345678901"), T("12345678901"), T("123-456-789 01"), T("123-456-789 01")},
      {I(12345678901), T("12345678901"), T("12345678901"), T("123-456-789 01"), T("123-456-789 01")},
      {T("1234567890"), T("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 10 цифр(ы). В ячейке указано - 1234567890"),
       T("01234567890"), T("Ошибка: В СНИЛС должно быть 11 цифр - 1234567890 -10 цифр"),
       T("Ошибка: В СНИЛС должно быть 11 цифр - 1234567890 -10 цифр")},
      {T("нет"), T("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 0 цифр(ы). В ячейке указано - нет"),
       T("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 0 цифр(ы). В ячейке указано - нет"),
       T("Ошибка: В СНИЛС должно быть 11 цифр - нет -0 цифр"), T("Ошибка: В СНИЛС должно быть 11 цифр - нет -0 цифр")},
      // Guarded variants keep an error; the others wrap it.
      {kNotFilledError, kNotFilledError, kNotFilledError,
       T("Ошибка: В СНИЛС должно быть 11 цифр - Ошибка: Ячейка не заполнена -0 цифр"),
       T("Ошибка: В СНИЛС должно быть 11 цифр - Ошибка: Ячейка не заполнена -0 цифр")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_snils(c.input, SnilsVariant::Egisso), c.egisso);
    EXPECT_EQ(processing_snils(c.input, SnilsVariant::Reconciliation), c.reconciliation);
    EXPECT_EQ(processing_snils(c.input, SnilsVariant::GirVu), c.gir_vu);
    EXPECT_EQ(check_snils(c.input), c.list);
  }
  // An empty cell: "Не заполнено" (not an error) in the list preparation only.
  EXPECT_EQ(check_snils(N()), T("Не заполнено"));
  // The fill step runs first and turns the empty cell into an error text; this variant has no
  // guard, so it counts 0 digits in that text and wraps it.
  EXPECT_EQ(processing_snils(fill_required(N()), SnilsVariant::GirVu),
            T("Ошибка: В СНИЛС должно быть 11 цифр - Ошибка: Ячейка не заполнена -0 цифр"));
}

// White space is removed before the length is checked, so "81 01" and 8101 are the same series,
// and a number cell is accepted like text.
TEST(PassportRule, SeriesVariants) {
  struct SeriesCase {
    Cell input;
    Cell registers;  // GIR VU and EGISSO type 03
    Cell list;
  };
  // The two messages quote different things: for "81 0" the registers show the cleaned 810, the
  // list check shows the cell as typed. The list check has no guard and wraps an earlier error. An
  // empty cell appears as "nan" in the registers' message, while the list check has a separate
  // answer for it.
  const std::vector<SeriesCase> cases = {
      {T("81 01"), T("8101"), T("8101")},
      {T("8101"), T("8101"), T("8101")},
      {I(8101), T("8101"), T("8101")},
      {T("81 0"), T("Ошибка: 810 серия паспорта должна состоять из 4 цифр"),
       T("Ошибка: в серии паспорта должно быть 4 цифры - 81 0")},
      {T("8101 123456"), T("Ошибка: 8101123456 серия паспорта должна состоять из 4 цифр"),
       T("Ошибка: в серии паспорта должно быть 4 цифры - 8101 123456")},
      {kNotFilledError, kNotFilledError,
       T("Ошибка: в серии паспорта должно быть 4 цифры - Ошибка: Ячейка не заполнена")},
      {N(), T("Ошибка: nan серия паспорта должна состоять из 4 цифр"), T("Ошибка: Не заполнено")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_passport_series(c.input, PassportVariant::GirVu), c.registers);
    EXPECT_EQ(processing_passport_series(c.input, PassportVariant::Egisso), c.registers);
    EXPECT_EQ(check_series_passport(c.input), c.list);
  }
}

// Same scheme as the series with six digits, except that the two register variants word their
// errors differently and so need a column each.
TEST(PassportRule, NumberVariants) {
  struct NumberCase {
    Cell input;
    Cell gir_vu;
    Cell egisso;
    Cell list;
  };
  // "12 34 5" has seven characters but five digits, so it fails once the spaces are gone; the
  // register messages quote 12345 and the list message keeps the spaces.
  const std::vector<NumberCase> cases = {
      {T("123 456"), T("123456"), T("123456"), T("123456")},
      {T("12345"), T("Ошибка: 12345 номер паспорта должен состоять из 6 цифр"),
       T("Ошибка: 12345 номер свидетельства или паспорта РФ должен состоять из 6 цифр"),
       T("Ошибка: в номере паспорта должно быть 6 цифр - 12345")},
      {T("12 34 5"), T("Ошибка: 12345 номер паспорта должен состоять из 6 цифр"),
       T("Ошибка: 12345 номер свидетельства или паспорта РФ должен состоять из 6 цифр"),
       T("Ошибка: в номере паспорта должно быть 6 цифр - 12 34 5")},
      {kNotFilledError, kNotFilledError, kNotFilledError,
       T("Ошибка: в номере паспорта должно быть 6 цифр - Ошибка: Ячейка не заполнена")},
      {N(), T("Ошибка: nan номер паспорта должен состоять из 6 цифр"),
       T("Ошибка: nan номер свидетельства или паспорта РФ должен состоять из 6 цифр"), T("Ошибка: Не заполнено")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_passport_number(c.input, PassportVariant::GirVu), c.gir_vu);
    EXPECT_EQ(processing_passport_number(c.input, PassportVariant::Egisso), c.egisso);
    EXPECT_EQ(check_number_passport(c.input), c.list);
  }
}

// When one column holds series and number together, both checks run on it in turn. The series
// check refuses ten digits, and the number check then finds its error text instead of six digits
// and wraps it, so the series error ends up inside.
TEST(PassportRule, CombinedColumnEndsAsNumberErrorAroundSeriesError) {
  const Cell after = check_number_passport(check_series_passport(T("8101 123456")));
  EXPECT_EQ(after, T("Ошибка: в номере паспорта должно быть 6 цифр - Ошибка: в серии паспорта должно быть 4 цифры - "
                     "8101 123456"));
}

}  // namespace
}  // namespace tarvena::rules
