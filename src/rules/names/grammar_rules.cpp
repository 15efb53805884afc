// The engine's own declension rules: classes of names that the rules data declines wrongly or
// not at all. Each rule is a rule of Russian grammar for a whole class of words, not a list of
// names; they are tried before the data's suffix rules (after the exceptions of both).
#include "rules/names/rules_data.h"

namespace tarvena::names {

namespace {

using G = Gender;

// Surnames.
//
// -ец after a vowel: the fleeting е becomes й (Коломиец → Коломийца, Китаец → Китайца); the
// ending is unstressed, so after ц the instrumental is written -ем (Коломийцем).
constexpr std::string_view kVowelEtsTests[] = {"аец", "еец", "иец", "оец", "уец", "яец", "юец", "эец"};
// -ей of the bird and insect nouns (Соловей, Муравей, as Воробей): the е is fleeting and the
// й becomes ь before the ending (Соловья, Соловью).
constexpr std::string_view kFleetingEyTests[] = {"овей", "авей"};
// The suffix -ёк always loses its vowel, leaving the consonant soft (Мотылёк → Мотылька).
// Written with е the word cannot be told from a -ек that keeps it (Чапек → Чапека).
constexpr std::string_view kFleetingYokTests[] = {"ёк"};
// Adjectival surnames in -гий decline as those in -кий and -хий (Долгий → Долгого, Долгим).
constexpr std::string_view kAdjectivalGiyTests[] = {"гий"};
// -ин after a vowel is not the Russian possessive -ин (Пушкин → Пушкиным), which follows a
// consonant or ь: such surnames are foreign and take the noun ending (Болдуин → Болдуином).
constexpr std::string_view kForeignInTests[] = {"уин", "оин", "аин", "эин"};

constexpr Rule kLastNameSuffixes[] = {
    {G::Male, false, kVowelEtsTests, {{{2, "йца"}, {2, "йцу"}, {2, "йца"}, {2, "йцем"}, {2, "йце"}}}},
    {G::Male, false, kFleetingEyTests, {{{2, "ья"}, {2, "ью"}, {2, "ья"}, {2, "ьем"}, {2, "ье"}}}},
    {G::Male, false, kFleetingYokTests, {{{2, "ька"}, {2, "ьку"}, {2, "ька"}, {2, "ьком"}, {2, "ьке"}}}},
    {G::Male, false, kAdjectivalGiyTests, {{{2, "ого"}, {2, "ому"}, {2, "ого"}, {1, "м"}, {2, "ом"}}}},
    {G::Male, false, kForeignInTests, {{{0, "а"}, {0, "у"}, {0, "а"}, {0, "ом"}, {0, "е"}}}},
};

// First names.
//
// Women's names in -иа decline like those in -ия (Миа → Мии, Мию, Мией).
constexpr std::string_view kIaTests[] = {"иа"};
// Foreign names in -а after another vowel (Леа, Ноа) stay as they are: Russian writes no
// "ы" after a vowel, and -иа is the only such ending declined (above).
constexpr std::string_view kVowelATests[] = {"аа", "еа", "оа", "уа", "ыа", "эа", "юа", "яа"};
// Names in -ия and -я decline alike for both genders, so an undetermined gender does not stop
// them (Женя, Валя): Марии, Жени.
constexpr std::string_view kIyaTests[] = {"ия"};
constexpr std::string_view kYaTests[] = {"я"};
// Names in -жа, -ча, -ша, -ща: after these letters "и" is written, never "ы", and the
// unstressed instrumental is -ей (Тиша → Тиши, Тишей; Саша → Саши, Сашей).
constexpr std::string_view kSibilantATests[] = {"жа", "ча", "ша", "ща"};
// Men's names ending in ц, ч, щ decline like other men's names in a hard consonant; after
// these letters the unstressed instrumental is -ем (Франц → Францем).
constexpr std::string_view kMaleSibilantTests[] = {"ц", "ч", "щ"};

constexpr Rule kFirstNameSuffixes[] = {
    {G::Female, false, kIaTests, {{{1, "и"}, {1, "и"}, {1, "ю"}, {1, "ей"}, {1, "и"}}}},
    {G::Androgynous, false, kVowelATests, {{{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}}}},
    {G::Androgynous, false, kIyaTests, {{{1, "и"}, {1, "и"}, {1, "ю"}, {1, "ей"}, {1, "и"}}}},
    {G::Androgynous, false, kSibilantATests, {{{1, "и"}, {1, "е"}, {1, "у"}, {1, "ей"}, {1, "е"}}}},
    {G::Androgynous, false, kYaTests, {{{1, "и"}, {1, "е"}, {1, "ю"}, {1, "ей"}, {1, "е"}}}},
    {G::Male, false, kMaleSibilantTests, {{{0, "а"}, {0, "у"}, {0, "а"}, {0, "ем"}, {0, "е"}}}},
};

const RuleSet kLastNameRules{{}, kLastNameSuffixes};
const RuleSet kFirstNameRules{{}, kFirstNameSuffixes};
const RuleSet kMiddleNameRules{{}, {}};

}  // namespace

const RuleSet& grammar_rules_for(NamePart part) {
  switch (part) {
    case NamePart::LastName: return kLastNameRules;
    case NamePart::FirstName: return kFirstNameRules;
    case NamePart::MiddleName: return kMiddleNameRules;
  }
  return kLastNameRules;
}

}  // namespace tarvena::names
