#include "rules/names/declension.h"

#include <algorithm>
#include <optional>

#include "base/utf8.h"

namespace tarvena::names {

namespace {

bool fits_gender(const Rule& rule, Gender gender) {
  return rule.gender == Gender::Androgynous || rule.gender == gender;
}

bool fits_position(const Rule& rule, bool first_of_compound) { return !rule.first_word || first_of_compound; }

constexpr std::string_view kYo = "ё";

// A word in lower case, as written and with ё read as е: a rule's test written with е
// matches either, one written with ё only the word as written.
struct MatchForms {
  std::string_view written;
  std::string_view folded;
  std::string_view for_test(std::string_view test) const {
    return test.find(kYo) == std::string_view::npos ? folded : written;
  }
};

template <typename Test>
const Rule* first_fitting(std::span<const Rule> rules, Gender gender, bool first_of_compound, Test test) {
  for (const Rule& rule : rules) {
    if (!fits_gender(rule, gender) || !fits_position(rule, first_of_compound)) continue;
    if (std::any_of(rule.tests.begin(), rule.tests.end(), test)) return &rule;
  }
  return nullptr;
}

const Rule* find_in(std::span<const Rule> own, std::span<const Rule> data, Gender gender, bool first_of_compound,
                    auto test) {
  if (const Rule* rule = first_fitting(own, gender, first_of_compound, test)) return rule;
  return first_fitting(data, gender, first_of_compound, test);
}

// Byte offset where the last `count` characters of `word` begin.
std::size_t cut_position(std::string_view word, std::size_t count) {
  std::size_t end = word.size();
  for (std::size_t i = 0; i < count && end > 0; ++i) {
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80);
  }
  return end;
}

bool starts_with_capital(std::string_view word) {
  std::size_t end = 0;
  if (word.empty()) return false;
  text::next_code_point(word, end);
  const std::string_view first = word.substr(0, end);
  return text::to_lower(first) != first;
}

// The last letter of a word in lower case (0 for an empty word).
char32_t last_letter(std::string_view word) {
  std::size_t pos = cut_position(word, 1);
  if (pos == word.size()) return 0;
  const std::string lower = text::to_lower(word.substr(pos));
  std::size_t at = 0;
  return text::next_code_point(lower, at);
}

bool ends_with_letter(std::string_view word, std::u32string_view letters) {
  const char32_t last = last_letter(word);
  return last != 0 && letters.find(last) != std::u32string_view::npos;
}

constexpr std::u32string_view kVowels = U"аеёиоуыэюя";
constexpr std::u32string_view kNoYAfter = U"гкхжшчщ";
constexpr std::u32string_view kFirstDeclension = U"ая";

bool is_vowel(char32_t c) { return kVowels.find(c) != std::u32string_view::npos; }
bool is_consonant(char32_t c) {
  return c >= U'а' && c <= U'я' && !is_vowel(c) && c != U'ь' && c != U'ъ';
}

CaseForms same_forms(std::string_view word) {
  CaseForms forms;
  forms.fill(std::string(word));
  return forms;
}

// A modifier that drops a fleeting vowel: it removes the vowel and the consonant after it and
// appends that consonant again with the ending (Кузнец, "--ца"; Колобок, "--ка"). The vowel
// stays where dropping it would leave the word without a vowel (Блок → Блока, Швец → Швеца)
// or ц after two consonants (Кузнец → Кузнеца, Мудрец → Мудреца); after л the dropped vowel
// leaves a soft sign (Стрелец → Стрельца). Nothing when the modifier is not of that kind or
// the vowel drops as the rule says.
std::optional<std::string> fleeting_vowel_kept(std::string_view word, const Modifier& modifier) {
  if (modifier.remove != 2) return std::nullopt;
  const std::u32string letters = text::to_u32(text::to_lower(word));
  if (letters.size() < 3) return std::nullopt;
  const char32_t vowel = letters[letters.size() - 2];
  const char32_t consonant = letters.back();
  const std::u32string ending = text::to_u32(modifier.append);
  if (!is_vowel(vowel) || !is_consonant(consonant) || ending.empty() || ending.front() != consonant) {
    return std::nullopt;
  }
  const std::u32string_view stem(letters.data(), letters.size() - 2);
  const bool stem_has_vowel = std::any_of(stem.begin(), stem.end(), is_vowel);
  const bool cluster = consonant == U'ц' && stem.size() >= 2 && is_consonant(stem.back()) &&
                       is_consonant(stem[stem.size() - 2]);
  const std::size_t consonant_bytes = text::from_u32(std::u32string(1, consonant)).size();
  if (!stem_has_vowel || cluster) {
    // A vowel that stays carries the stress (кузнеца, мудреца), so after ц the
    // instrumental is the stressed -ом.
    std::string_view rest = modifier.append.substr(consonant_bytes);
    if (consonant == U'ц' && rest == "ем") rest = "ом";
    return std::string(word) + std::string(rest);
  }
  if (consonant == U'ц' && stem.back() == U'л') {
    return std::string(word.substr(0, cut_position(word, 2))) + "ь" + std::string(modifier.append);
  }
  return std::nullopt;
}

}  // namespace

std::string matching_form(std::string_view word) { return text::to_lower(word); }

std::vector<std::string_view> split_at_hyphens(std::string_view word) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t pos; (pos = word.find('-', start)) != std::string_view::npos; start = pos + 1) {
    parts.push_back(word.substr(start, pos - start));
  }
  parts.push_back(word.substr(start));
  return parts;
}

const Rule* find_rule(NamePart part, Gender gender, std::string_view lower_word, bool first_of_compound) {
  const RuleSet& own = grammar_rules_for(part);
  const RuleSet& data = rules_for(part);
  std::string folded_storage;
  MatchForms forms{lower_word, lower_word};
  if (lower_word.find(kYo) != std::string_view::npos) {
    folded_storage = text::replace_all(lower_word, kYo, "е");
    forms.folded = folded_storage;
  }
  if (const Rule* rule = find_in(own.exceptions, data.exceptions, gender, first_of_compound,
                                 [&](std::string_view test) { return forms.for_test(test) == test; })) {
    return rule;
  }
  return find_in(own.suffixes, data.suffixes, gender, first_of_compound,
                 [&](std::string_view test) { return forms.for_test(test).ends_with(test); });
}

std::string apply_modifier(std::string_view word, const Modifier& modifier) {
  const std::size_t stem = cut_position(word, modifier.remove);
  std::string_view ending = modifier.append;
  std::string out;
  out.reserve(stem + ending.size());
  out.append(word.substr(0, stem));
  // Spelling: after г, к, х, ж, ш, ч, щ "и" is written, never "ы" (Тиша → Тиши).
  if (ending.starts_with("ы") && ends_with_letter(out, kNoYAfter)) {
    out.append("и");
    ending.remove_prefix(std::string_view("ы").size());
  }
  out.append(ending);
  // A short word losing all its letters (Ая → ой) keeps its capital.
  if (stem == 0 && starts_with_capital(word)) out = text::capitalize(out);
  return out;
}

std::string apply_rule(std::string_view word, const Modifier& modifier) {
  if (auto kept = fleeting_vowel_kept(word, modifier)) return *kept;
  return apply_modifier(word, modifier);
}

CaseForms inflect_word(NamePart part, Gender gender, std::string_view word, bool first_of_compound) {
  CaseForms forms;
  const Rule* rule = find_rule(part, gender, matching_form(word), first_of_compound);
  for (std::size_t c = 0; c < kCaseCount; ++c) {
    forms[c] = rule ? apply_rule(word, rule->mods[c]) : std::string(word);
  }
  return forms;
}

CaseForms inflect(NamePart part, Gender gender, std::string_view word) {
  const auto parts = split_at_hyphens(word);
  if (parts.size() == 1) return inflect_word(part, gender, word);
  CaseForms joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const CaseForms forms = part == NamePart::FirstName && !last && !ends_with_letter(parts[i], kFirstDeclension)
                                ? same_forms(parts[i])
                                : inflect_word(part, gender, parts[i], i == 0);
    for (std::size_t c = 0; c < kCaseCount; ++c) {
      if (i > 0) joined[c] += '-';
      joined[c] += forms[c];
    }
  }
  return joined;
}

std::string inflect(NamePart part, Gender gender, GrammaticalCase grammatical_case, std::string_view word) {
  return std::move(inflect(part, gender, word)[static_cast<std::size_t>(grammatical_case)]);
}

}  // namespace tarvena::names
