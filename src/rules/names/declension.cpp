#include "rules/names/declension.h"

#include <algorithm>

#include "base/utf8.h"

namespace tarvena::names {

namespace {

bool fits_gender(const Rule& rule, Gender gender) {
  return rule.gender == Gender::Androgynous || rule.gender == gender;
}

bool fits_position(const Rule& rule, bool first_of_compound) { return !rule.first_word || first_of_compound; }

template <typename Test>
const Rule* first_fitting(std::span<const Rule> rules, Gender gender, bool first_of_compound, Test test) {
  for (const Rule& rule : rules) {
    if (!fits_gender(rule, gender) || !fits_position(rule, first_of_compound)) continue;
    if (std::any_of(rule.tests.begin(), rule.tests.end(), test)) return &rule;
  }
  return nullptr;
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

}  // namespace

std::string matching_form(std::string_view word) {
  std::string lower = text::to_lower(word);
  if (lower.find("ё") != std::string::npos) lower = text::replace_all(lower, "ё", "е");
  return lower;
}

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
  const RuleSet& rules = rules_for(part);
  if (const Rule* rule = first_fitting(rules.exceptions, gender, first_of_compound,
                                       [&](std::string_view test) { return lower_word == test; })) {
    return rule;
  }
  return first_fitting(rules.suffixes, gender, first_of_compound,
                       [&](std::string_view test) { return lower_word.ends_with(test); });
}

std::string apply_modifier(std::string_view word, const Modifier& modifier) {
  const std::size_t stem = cut_position(word, modifier.remove);
  std::string out;
  out.reserve(stem + modifier.append.size());
  out.append(word.substr(0, stem));
  out.append(modifier.append);
  // A short word losing all its letters (Ая → ой) keeps its capital.
  if (stem == 0 && starts_with_capital(word)) out = text::capitalize(out);
  return out;
}

CaseForms inflect_word(NamePart part, Gender gender, std::string_view word, bool first_of_compound) {
  CaseForms forms;
  const Rule* rule = find_rule(part, gender, matching_form(word), first_of_compound);
  for (std::size_t c = 0; c < kCaseCount; ++c) {
    forms[c] = rule ? apply_modifier(word, rule->mods[c]) : std::string(word);
  }
  return forms;
}

CaseForms inflect(NamePart part, Gender gender, std::string_view word) {
  const auto parts = split_at_hyphens(word);
  if (parts.size() == 1) return inflect_word(part, gender, word);
  CaseForms joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const CaseForms forms = inflect_word(part, gender, parts[i], i == 0);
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
