// The declension engine: declines one part of a Russian personal name (surname, first name or
// patronymic) of a given gender into the five cases, by the compiled rules (rules_data.h).
// Exceptions (whole words) are tried before suffix rules, the engine's own rules before the
// data's; the first rule that fits wins; a word no rule fits stays as it is in every case.
// Around the rules the engine keeps two rules of spelling: "и", never "ы", after г к х ж ш ч щ,
// and a fleeting vowel that stays where dropping it would leave no vowel or a cluster before ц.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/names/rules_data.h"

namespace tarvena::names {

using CaseForms = std::array<std::string, kCaseCount>;

// The form of a word that the rules are matched against: lower case (an "е" of a rule's test
// also matches its "ё").
std::string matching_form(std::string_view word);

// The rule for one word, nullptr when none fits. `lower_word` is its matching_form();
// `first_of_compound` says the word is the first part of a hyphenated name, where the rules
// tagged "first_word" apply (and only there).
const Rule* find_rule(NamePart part, Gender gender, std::string_view lower_word, bool first_of_compound);

// The parts of a word between hyphens (one part when it has none).
std::vector<std::string_view> split_at_hyphens(std::string_view word);

// Applies one modifier to a word: drops its last characters and appends the ending ("и" for
// an ending's "ы" after г к х ж ш ч щ).
std::string apply_modifier(std::string_view word, const Modifier& modifier);
// apply_modifier, keeping a fleeting vowel that the modifier drops where the word cannot lose
// it (Блок → Блока, Кузнец → Кузнеца).
std::string apply_rule(std::string_view word, const Modifier& modifier);

// One word (a hyphen is an ordinary character here) in the five cases.
CaseForms inflect_word(NamePart part, Gender gender, std::string_view word, bool first_of_compound = false);

// A name part in the five cases; a hyphenated one is declined part by part, its first part
// as the first word of a compound (Бонч-Бруевич, Анна-Мария). In a first name only the last
// part declines, and the parts before it only when they end in -а/-я (Абдул-Фатаха,
// Жан-Поля, but Анны-Марии).
CaseForms inflect(NamePart part, Gender gender, std::string_view word);
std::string inflect(NamePart part, Gender gender, GrammaticalCase grammatical_case, std::string_view word);

}  // namespace tarvena::names
