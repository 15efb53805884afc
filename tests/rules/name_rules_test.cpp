// Surnames, given names and patronymics in both capitalisation variants.
#include <string>
#include <vector>

#include "rule_cases.h"
#include "rules/cells/error_text.h"
#include "rules/cells/fill.h"
#include "rules/cells/person_name.h"

namespace tarvena::rules {
namespace {
using namespace testing_rules;

// Checks the rules for names and patronymics: what is cleaned away, what is refused and how the
// result is capitalised in each variant. A value is cleaned first and then tested as a whole, so
// the refusal built by this helper quotes the cleaned text and not the cell as typed. Patronymics
// share the refusal text but treat empty cells and earlier errors in their own way.
std::string rejected(const std::string& cleaned) {
  return "Ошибка: в значение " + cleaned +
         ". Допустимы только буквы русского алфавита,дефис, пробел. Возможно лишний пробел рядом с дефисом или "
         "вместо русской буквы случайно записана английская. Например c-с или o-о";
}

// One input with the result of each variant; a refused value has the same message in both.
struct NameCase {
  std::string input;
  std::string egisso;
  std::string gir_vu;
};

TEST(NameRule, AcceptedAndRejectedInBothVariants) {
  std::string word30;
  // Builds the longest word the rule accepts. The letter takes two bytes in UTF-8, so substr(2) in
  // the table drops exactly one letter, and a capital is put in its place.
  for (int i = 0; i < 30; ++i) word30 += "а";
  // The Egisso variant raises the first letter and leaves the rest alone, so ИВАНОВ stays as it
  // is; the GirVu variant also lowers everything after it, even behind a hyphen. Dots, apostrophes
  // and brackets are dropped and runs of spaces shrink to one before the test. Each of the two
  // parts may have 30 letters, and a 31st is refused.
  const std::vector<NameCase> cases = {
      {"иванов-Петров", "Иванов-Петров", "Иванов-петров"},
      {"ИВАНОВ", "ИВАНОВ", "Иванов"},
      {"Анна-Мария", "Анна-Мария", "Анна-мария"},
      {"Анна Мария", "Анна Мария", "Анна мария"},
      {"Анна   Мария", "Анна Мария", "Анна мария"},
      {"Ёлкина", "Ёлкина", "Ёлкина"},
      {"ёлкина", "Ёлкина", "Ёлкина"},
      {"Иванов.", "Иванов", "Иванов"},
      {"О'Нил(а)", "ОНила", "Онила"},
      {"Иванов Петров", "Иванов Петров", "Иванов петров"},
      {word30, "А" + word30.substr(2), "А" + word30.substr(2)},
      {word30 + "-" + word30, "А" + word30.substr(2) + "-" + word30, "А" + word30.substr(2) + "-" + word30},
      // Rejected: digits, Latin letters (a Latin o too), two separators, spaces round a hyphen.
      {"Иванов2", rejected("Иванов2"), rejected("Иванов2")},
      {"Ivanov", rejected("Ivanov"), rejected("Ivanov")},
      {"Иванoв", rejected("Иванoв"), rejected("Иванoв")},
      {"Фон Дер Вайд", rejected("Фон Дер Вайд"), rejected("Фон Дер Вайд")},
      {"Салтыкова - Щедрина", rejected("Салтыкова - Щедрина"), rejected("Салтыкова - Щедрина")},
      {word30 + "а", rejected(word30 + "а"), rejected(word30 + "а")},
      {"Иван_ов", rejected("Иван_ов"), rejected("Иван_ов")},
      // Nothing left to capitalise: rejected with what is left.
      {".", rejected(""), rejected("")},
      {"()", rejected(""), rejected("")},
      {"( )", rejected(" "), rejected(" ")},
      {"-", rejected("-"), rejected("-")},
      {"", rejected(""), rejected("")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_fio(T(c.input), NameVariant::Egisso), T(c.egisso)) << c.input;
    EXPECT_EQ(processing_fio(T(c.input), NameVariant::GirVu), T(c.gir_vu)) << c.input;
  }
}

TEST(NameRule, ErrorMessageUsesLatinThenRussianLetters) {
  const std::string message = name_error("x");
  // The Russian letters are written as bytes because they look the same as the Latin c and o
  // before them, and a swap would not be visible in the source.
  EXPECT_NE(message.find("Например c-\xd1\x81 или o-\xd0\xbe"), std::string::npos);
  EXPECT_EQ(message.rfind("Ошибка", 0), 0u);
}

TEST(NameRule, GuardKeepsErrorsButPatronymicWrapsThem) {
  const Cell not_filled = T(std::string(kCellNotFilled));
  EXPECT_EQ(processing_fio(not_filled, NameVariant::GirVu), not_filled);
  // The patronymic rule has no guard, so the earlier error is treated as a name: cleaning removes
  // its colon, and the remaining words have too many spaces to pass.
  EXPECT_EQ(processing_patronymic(not_filled, NameVariant::GirVu), T(rejected("Ошибка Ячейка не заполнена")));
}

// A missing patronymic is allowed and stays empty, while any text in the cell is tested like a
// name; the Latin O in Oглы is enough to refuse it.
TEST(PatronymicRule, EmptyStaysEmptyTextIsChecked) {
  const std::vector<NameCase> cases = {
      {"ИВАНОВИЧ", "ИВАНОВИЧ", "Иванович"},
      {"петровна", "Петровна", "Петровна"},
      {"Oглы", rejected("Oглы"), rejected("Oглы")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_patronymic(T(c.input), NameVariant::Egisso), T(c.egisso)) << c.input;
    EXPECT_EQ(processing_patronymic(T(c.input), NameVariant::GirVu), T(c.gir_vu)) << c.input;
  }
  EXPECT_EQ(processing_patronymic(N(), NameVariant::Egisso), N());
  // A blank optional patronymic is emptied by the fill step before the rule.
  EXPECT_EQ(processing_patronymic(fill_optional(T("   ")), NameVariant::Egisso), N());
}

}  // namespace
}  // namespace tarvena::rules
