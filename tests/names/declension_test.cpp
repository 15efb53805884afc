// The rules engine and the gender detection, each on a table of cases.
#include <gtest/gtest.h>

#include "rules/names/declension.h"
#include "rules/names/gender.h"

namespace tarvena::names {
namespace {

std::string all_forms(const CaseForms& forms) {
  std::string joined = forms[0];
  for (std::size_t c = 1; c < forms.size(); ++c) joined += "|" + forms[c];
  return joined;
}

TEST(ApplyModifier, DropsCharactersThenAppends) {
  struct Case {
    std::string word;
    Modifier modifier;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Иван", {0, "а"}, "Ивана"},
      {"Анна", {1, "ы"}, "Анны"},
      {"Лев", {2, "ьва"}, "Льва"},        // removes whole characters, not bytes
      {"Дюма", {0, ""}, "Дюма"},         // "." keeps the word
      {"Ая", {2, "ой"}, "Ой"},            // a word losing every letter keeps its capital
      {"ая", {2, "ой"}, "ой"},
      {"Ё", {5, "а"}, "А"},               // never removes more than the word has
      {"", {1, "а"}, "а"},
  };
  for (const auto& c : cases) EXPECT_EQ(apply_modifier(c.word, c.modifier), c.expected) << c.word;
}

TEST(Inflect, RuleOrderGenderAndCompoundWords) {
  struct Case {
    NamePart part;
    Gender gender;
    std::string word;
    std::string expected;  // genitive|dative|accusative|instrumental|prepositional
  };
  const auto M = Gender::Male;
  const auto F = Gender::Female;
  const auto A = Gender::Androgynous;
  const auto Last = NamePart::LastName;
  const auto First = NamePart::FirstName;
  const auto Middle = NamePart::MiddleName;
  const std::vector<Case> cases = {
      // Exceptions come before suffix rules (a suffix rule would give Лева, Павела).
      {First, M, "Лев", "Льва|Льву|Льва|Львом|Льве"},
      {First, M, "Павел", "Павла|Павлу|Павла|Павлом|Павле"},
      // The same word follows its gender's rules.
      {Last, M, "Шевчук", "Шевчука|Шевчуку|Шевчука|Шевчуком|Шевчуке"},
      {Last, F, "Шевчук", "Шевчук|Шевчук|Шевчук|Шевчук|Шевчук"},
      {First, F, "Любовь", "Любови|Любови|Любовь|Любовью|Любови"},
      {First, M, "Игорь", "Игоря|Игорю|Игоря|Игорем|Игоре"},
      // An unknown gender uses only the rules for both.
      {Last, A, "Иванов", "Иванов|Иванов|Иванов|Иванов|Иванов"},
      {First, A, "Никита", "Никиты|Никите|Никиту|Никитой|Никите"},
      // The first suffix rule that fits wins (-ая before -а).
      {Last, F, "Толстая", "Толстой|Толстой|Толстую|Толстой|Толстой"},
      {Last, M, "Толстой", "Толстого|Толстому|Толстого|Толстым|Толстом"},
      {Last, A, "Дюма", "Дюма|Дюма|Дюма|Дюма|Дюма"},
      {Middle, M, "Иванович", "Ивановича|Ивановичу|Ивановича|Ивановичем|Ивановиче"},
      {Middle, F, "Ивановна", "Ивановны|Ивановне|Ивановну|Ивановной|Ивановне"},
      // "first_word" rules hold for the first part of a compound only.
      {Last, M, "Бонч-Бруевич", "Бонч-Бруевича|Бонч-Бруевичу|Бонч-Бруевича|Бонч-Бруевичем|Бонч-Бруевиче"},
      {Last, M, "Бонч", "Бонча|Бончу|Бонча|Бончем|Бонче"},
      {Last, M, "Тер-Петросян", "Тер-Петросяна|Тер-Петросяну|Тер-Петросяна|Тер-Петросяном|Тер-Петросяне"},
      {First, F, "Анна-Мария", "Анны-Марии|Анне-Марии|Анну-Марию|Анной-Марией|Анне-Марии"},
      // ё and е match alike.
      {Last, F, "Соловьёва", "Соловьёвой|Соловьёвой|Соловьёву|Соловьёвой|Соловьёвой"},
      {First, M, "Пётр", "Петра|Петру|Петра|Петром|Петре"},
      {First, M, "Петр", "Петра|Петру|Петра|Петром|Петре"},
      // Words no rule fits stay as they are.
      {First, M, "John", "John|John|John|John|John"},
      {Last, M, "", "||||"},
  };
  for (const auto& c : cases) EXPECT_EQ(all_forms(inflect(c.part, c.gender, c.word)), c.expected) << c.word;
  EXPECT_EQ(inflect(NamePart::LastName, Gender::Male, GrammaticalCase::Instrumental, "Петров"), "Петровым");
}

TEST(DetectGender, PatronymicThenKnownNamesThenSurnameThenNameEnding) {
  struct Case {
    std::string surname, first_name, patronymic;
    Gender expected;
  };
  const auto M = Gender::Male;
  const auto F = Gender::Female;
  const auto A = Gender::Androgynous;
  const std::vector<Case> cases = {
      {"Иванов", "Иван", "Иванович", M},
      {"Иванова", "Мария", "Ивановна", F},
      {"Петрова", "Ольга", "Ильинична", F},
      {"Соловьёв", "Пётр", "Ильич", M},
      {"Алиев", "Рашид", "Оглы", M},
      {"Алиева", "Лейла", "Кызы", F},
      {"Шевчук", "Саша", "Сергеевич", M},     // the patronymic decides before all else
      {"ИВАНОВА", "МАРИЯ", "ПЕТРОВНА", F},    // without regard to case
      {"Шевчук", "Никита", "", M},            // a man's name ending in -а
      {"Шевчук", "Любовь", "", F},            // a woman's name ending in -ь
      {"Иванова", "Саша", "", F},             // a name for both: the surname tells
      {"Иванов", "Женя", "", M},
      {"Шевчук", "Саша", "", A},
      {"Ибрагимов", "Хамза", "", M},
      {"Шевчук", "Анна", "", F},              // the first name's ending
      {"Шевчук", "Олег", "", M},
      {"Вишневская", "", "", F},
      {"Горький", "", "", M},
      {"Гогиберидзе", "Нино", "", A},
      {"", "", "", A},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detect_gender(c.surname, c.first_name, c.patronymic), c.expected)
        << c.surname << " " << c.first_name << " " << c.patronymic;
  }
}

}  // namespace
}  // namespace tarvena::names
