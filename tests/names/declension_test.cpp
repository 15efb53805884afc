// The rules engine and the gender detection, each on a table of cases.
#include <gtest/gtest.h>

#include "base/utf8.h"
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
      // After г к х ж ш ч щ "и" is written, never "ы".
      {"Тиша", {1, "ы"}, "Тиши"},
      {"Лука", {1, "ы"}, "Луки"},
      {"Сухой", {2, "ым"}, "Сухим"},
      {"Птица", {1, "ы"}, "Птицы"},  // ц takes ы
  };
  for (const auto& c : cases) EXPECT_EQ(apply_modifier(c.word, c.modifier), c.expected) << c.word;
}

TEST(ApplyRule, FleetingVowelDropsOnlyWhereTheWordCanLoseIt) {
  struct Case {
    std::string word;
    Modifier modifier;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Кравец", {2, "ца"}, "Кравца"},      // drops after a vowel and one consonant
      {"Колобок", {2, "ка"}, "Колобка"},
      {"Павел", {2, "ла"}, "Павла"},
      {"Кузнец", {2, "ца"}, "Кузнеца"},     // ц after two consonants keeps it
      {"Мудрец", {2, "цем"}, "Мудрецом"},   // and is stressed: -ом
      {"Блок", {2, "ка"}, "Блока"},         // the only vowel stays
      {"Швец", {2, "цу"}, "Швецу"},
      {"Стрелец", {2, "ца"}, "Стрельца"},   // after л a soft sign is left
      {"Воробей", {2, "ья"}, "Воробья"},    // not a dropped vowel of that kind
  };
  for (const auto& c : cases) EXPECT_EQ(apply_rule(c.word, c.modifier), c.expected) << c.word;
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
      // Names in -ия, -я and after sibilants decline for an undetermined gender too, with
      // "и" after the sibilant and the unstressed -ей.
      {First, M, "Тиша", "Тиши|Тише|Тишу|Тишей|Тише"},
      {First, A, "Саша", "Саши|Саше|Сашу|Сашей|Саше"},
      {First, A, "Женя", "Жени|Жене|Женю|Женей|Жене"},
      {First, A, "Мария", "Марии|Марии|Марию|Марией|Марии"},
      // Men's names in a hard consonant unknown to the rules; -ем after a sibilant or ц.
      {First, M, "Добруш", "Добруша|Добрушу|Добруша|Добрушем|Добруше"},
      {First, M, "Франц", "Франца|Францу|Франца|Францем|Франце"},
      // Foreign women's names in -ль stay, Russian ones decline; -иа as -ия.
      {First, F, "Нелль", "Нелль|Нелль|Нелль|Нелль|Нелль"},
      {First, F, "Нинель", "Нинели|Нинели|Нинель|Нинелью|Нинели"},
      {First, F, "Миа", "Мии|Мии|Мию|Мией|Мии"},
      {First, F, "Леа", "Леа|Леа|Леа|Леа|Леа"},
      {First, M, "Ноа", "Ноа|Ноа|Ноа|Ноа|Ноа"},
      // Plural endings of the data's -ки rule are not taken for first names.
      {First, F, "Ники", "Ники|Ники|Ники|Ники|Ники"},
      // A hyphenated first name declines its last part; a first part in -а/-я declines too.
      {First, M, "Абдул-Фатах", "Абдул-Фатаха|Абдул-Фатаху|Абдул-Фатаха|Абдул-Фатахом|Абдул-Фатахе"},
      {First, M, "Адиль-Гирей", "Адиль-Гирея|Адиль-Гирею|Адиль-Гирея|Адиль-Гиреем|Адиль-Гирее"},
      {First, M, "Жан-Жак", "Жан-Жака|Жан-Жаку|Жан-Жака|Жан-Жаком|Жан-Жаке"},
      // Stressed -ич patronymics after м, ь, к take -ом.
      {Middle, M, "Ильич", "Ильича|Ильичу|Ильича|Ильичом|Ильиче"},
      // Fleeting vowels of surnames.
      {Last, M, "Коломиец", "Коломийца|Коломийцу|Коломийца|Коломийцем|Коломийце"},
      {Last, M, "Китаец", "Китайца|Китайцу|Китайца|Китайцем|Китайце"},
      {Last, M, "Воробей", "Воробья|Воробью|Воробья|Воробьем|Воробье"},
      {Last, M, "Соловей", "Соловья|Соловью|Соловья|Соловьем|Соловье"},
      {Last, M, "Кузнец", "Кузнеца|Кузнецу|Кузнеца|Кузнецом|Кузнеце"},
      {Last, M, "Мотылёк", "Мотылька|Мотыльку|Мотылька|Мотыльком|Мотыльке"},
      {Last, M, "Мотылек", "Мотылека|Мотылеку|Мотылека|Мотылеком|Мотылеке"},  // -ек may keep it
      {Last, M, "Сухой", "Сухого|Сухому|Сухого|Сухим|Сухом"},
      // Georgian -ава declines for a woman too; a foreign -ин after a vowel takes -ом, one
      // that looks Russian cannot be told apart and takes -ым.
      {Last, F, "Джанджагава", "Джанджагавы|Джанджагаве|Джанджагаву|Джанджагавой|Джанджагаве"},
      {Last, M, "Болдуин", "Болдуина|Болдуину|Болдуина|Болдуином|Болдуине"},
      {Last, M, "Дарвин", "Дарвина|Дарвину|Дарвина|Дарвиным|Дарвине"},
      // Words no rule fits stay as they are.
      {First, M, "John", "John|John|John|John|John"},
      {Last, M, "", "||||"},
  };
  for (const auto& c : cases) EXPECT_EQ(all_forms(inflect(c.part, c.gender, c.word)), c.expected) << c.word;
  EXPECT_EQ(inflect(NamePart::LastName, Gender::Male, GrammaticalCase::Instrumental, "Петров"), "Петровым");
}

// Words shorter than the endings the rules look at, endings alone, hyphens at the ends, ё
// and Latin letters: every form comes back as valid text, whatever the part and gender.
TEST(Inflect, OddWordsGiveValidText) {
  const std::vector<std::string> words = {"", "ц", "ец", "Ец", "ёк", "иа", "я", "ья", "ей", "ок", "Ок", "-",
                                          "--", "-Иван", "Иван-", "Ая-", "а-б", "Ёлец", "Wiec", "Жнец", "Лец",
                                          "йец", "ъец", "ьец", "Ш", "гий", "уин", "Àец"};
  for (const auto part : {NamePart::LastName, NamePart::FirstName, NamePart::MiddleName}) {
    for (const auto gender : {Gender::Male, Gender::Female, Gender::Androgynous}) {
      for (const auto& word : words) {
        for (const auto& form : inflect(part, gender, word)) EXPECT_TRUE(text::is_valid_utf8(form)) << word << " → " << form;
      }
    }
  }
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
