// The declension rules compiled into the program: exceptions (whole words) and suffix rules
// for surnames, first names and patronymics, by gender. Two sets: the engine's own rules for
// classes of names the data gets wrong (grammar_rules.cpp), tried first, and the rules data of
// lvovich, generated at build time from third_party/lvovich (see generate_rules.py).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvena::names {

enum class Gender : std::uint8_t { Male, Female, Androgynous };

enum class NamePart : std::uint8_t { LastName, FirstName, MiddleName };

// The five cases a name is declined into, in this order everywhere.
enum class GrammaticalCase : std::uint8_t { Genitive, Dative, Accusative, Instrumental, Prepositional };
inline constexpr std::size_t kCaseCount = 5;

// How one case form is made from the word: drop `remove` characters from its end, then
// append `append` ("." in the data, both empty, keeps the word as it is).
struct Modifier {
  std::uint8_t remove = 0;
  std::string_view append;
};

struct Rule {
  Gender gender = Gender::Androgynous;
  // Applies only to the first part of a compound (hyphenated) name, such as Бонч in
  // Бонч-Бруевич.
  bool first_word = false;
  // Lower-case whole words (exceptions) or word endings (suffix rules). An "е" in a test
  // also matches "ё" in the word (Russian writing leaves ё optional); an "ё" matches only "ё".
  std::span<const std::string_view> tests;
  std::array<Modifier, kCaseCount> mods;
};

struct RuleSet {
  std::span<const Rule> exceptions;  // tried first, on the whole word
  std::span<const Rule> suffixes;    // tried in order, the first that fits wins
};

// The rules data (lvovich).
const RuleSet& rules_for(NamePart part);
// The engine's own rules, tried before the data's: exceptions of both sets come before
// suffix rules of either.
const RuleSet& grammar_rules_for(NamePart part);

}  // namespace tarvena::names
