#include "rules/names/gender.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/utf8.h"

namespace tarvena::names {

namespace {

template <std::size_t N>
bool ends_with_any(std::string_view word, const std::array<std::string_view, N>& endings) {
  return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return word.ends_with(e); });
}

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

constexpr std::array<std::string_view, 6> kMalePatronymicEndings = {"ич", "оглы", "оглу", "улы", "уулу", "угли"};
constexpr std::array<std::string_view, 6> kFemalePatronymicEndings = {"вна", "чна", "кызы", "гызы", "кизи", "кзы"};

// Men's names ending in -а/-я, full and familiar forms.
constexpr std::array<std::string_view, 44> kMaleNamesLikeFemale = {
    "никита", "илья",   "кузьма", "фома",   "лука",   "савва",   "данила", "гаврила", "фока",
    "иона",   "мина",   "емеля",  "муса",   "иса",    "хамза",   "мустафа", "зия",    "шота",
    "гога",   "лёва",   "лева",   "вова",   "дима",   "миша",    "паша",   "гриша",   "лёша",
    "леша",   "алёша",  "алеша",  "петя",   "ваня",   "федя",    "коля",   "толя",    "костя",
    "серёжа", "сережа", "гоша",   "рома",   "юра",    "стёпа",   "степа",  "вася"};
// Names worn by both men and women: the first name alone does not tell.
constexpr std::array<std::string_view, 7> kSharedNames = {"саша", "женя", "валя", "слава",
                                                          "шура", "мишель", "даниэль"};
// Women's names that do not end in -а/-я.
constexpr std::array<std::string_view, 32> kFemaleNamesLikeMale = {
    "любовь", "нинель", "рашель", "николь",  "габриэль", "адель",  "ассоль",  "айгуль",
    "гульназ", "гульшат", "гульнур", "эсфирь", "юдифь",    "руфь",   "ирен",    "кармен",
    "элен",   "мириам", "жизель", "лилит",   "марьям",   "зейнаб", "рахиль",  "изабель",
    "айсель", "нелли",  "алсу",   "натали",  "софи",     "элли",   "ляйсан",  "гульсум"};

constexpr std::array<std::string_view, 2> kFemaleFirstNameEndings = {"а", "я"};

constexpr std::array<std::string_view, 9> kFemaleSurnameEndings = {"ова", "ева", "ёва", "ина", "ына",
                                                                   "ская", "цкая", "ая", "яя"};
constexpr std::array<std::string_view, 8> kMaleSurnameEndings = {"ов", "ев", "ёв", "ин",
                                                                 "ын", "ий", "ой", "ый"};

// The last `count` characters of a word in lower case: endings are all the patronymic and
// surname tests look at, and a short tail is lowered without allocating.
std::string lower_tail(std::string_view word, std::size_t count) {
  std::size_t start = word.size();
  for (std::size_t i = 0; i < count && start > 0; ++i) {
    do {
      --start;
    } while (start > 0 && (static_cast<unsigned char>(word[start]) & 0xC0) == 0x80);
  }
  return text::to_lower(word.substr(start));
}

// Longest ending that a patronymic or surname test compares («уулу», «ская»).
constexpr std::size_t kLongestEnding = 4;

bool ends_in_consonant(std::string_view lower) {
  constexpr std::u32string_view kConsonants = U"бвгджзйклмнпрстфхцчшщъь";
  const std::u32string letters = text::to_u32(lower);
  return !letters.empty() && kConsonants.find(letters.back()) != std::u32string_view::npos;
}

}  // namespace

namespace {

std::optional<Gender> patronymic_gender(std::string_view lower) {
  if (ends_with_any(lower, kMalePatronymicEndings)) return Gender::Male;
  if (ends_with_any(lower, kFemalePatronymicEndings)) return Gender::Female;
  return std::nullopt;
}

std::optional<Gender> known_first_name_gender(std::string_view lower) {
  if (is_one_of(lower, kMaleNamesLikeFemale)) return Gender::Male;
  if (is_one_of(lower, kFemaleNamesLikeMale)) return Gender::Female;
  return std::nullopt;
}

std::optional<Gender> first_name_ending_gender(std::string_view lower) {
  if (is_one_of(lower, kSharedNames)) return std::nullopt;
  if (ends_with_any(lower, kFemaleFirstNameEndings)) return Gender::Female;
  if (ends_in_consonant(lower)) return Gender::Male;
  return std::nullopt;
}

std::optional<Gender> surname_gender(std::string_view lower) {
  if (ends_with_any(lower, kFemaleSurnameEndings)) return Gender::Female;
  if (ends_with_any(lower, kMaleSurnameEndings)) return Gender::Male;
  return std::nullopt;
}

}  // namespace

std::optional<Gender> gender_by_patronymic(std::string_view patronymic) {
  return patronymic_gender(lower_tail(patronymic, kLongestEnding));
}

std::optional<Gender> gender_by_first_name(std::string_view first_name, bool endings_too) {
  const std::string lower = text::to_lower(first_name);
  if (auto g = known_first_name_gender(lower)) return g;
  return endings_too ? first_name_ending_gender(lower) : std::nullopt;
}

std::optional<Gender> gender_by_surname(std::string_view surname) {
  return surname_gender(lower_tail(surname, kLongestEnding));
}

Gender detect_gender(std::string_view surname, std::string_view first_name, std::string_view patronymic) {
  if (auto g = gender_by_patronymic(patronymic)) return *g;
  const std::string first_lower = text::to_lower(first_name);
  if (auto g = known_first_name_gender(first_lower)) return *g;
  if (auto g = gender_by_surname(surname)) return *g;
  if (auto g = first_name_ending_gender(first_lower)) return *g;
  return Gender::Androgynous;
}

}  // namespace tarvena::names
