#include "rules/names/fio.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/utf8.h"
#include "rules/names/gender.h"

namespace tarvena::names {

namespace {

using namespace std::string_view_literals;

constexpr std::size_t kInitialsFormCount = 4;
using InitialsForms = std::array<std::string, kInitialsFormCount>;

CaseForms same_in_every_case(std::string_view text) {
  CaseForms forms;
  forms.fill(std::string(text));
  return forms;
}

// The first character of a word in upper case.
std::string initial(std::string_view word) {
  std::size_t end = 0;
  text::next_code_point(word, end);
  return text::to_upper(word.substr(0, end));
}

// The pieces of a text split at spaces, white space stripped from each piece and empty ones
// dropped; nothing unless there are exactly three. (Stripped before the empty ones are
// dropped, so that a lone tab between two spaces cannot stand for a word without letters.)
std::optional<std::array<std::string_view, 3>> three_pieces(std::string_view name) {
  std::array<std::string_view, 3> pieces;
  std::size_t count = 0;
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t space = std::min(name.find(' ', start), name.size());
    const std::string_view piece = text::trim_view(name.substr(start, space - start));
    start = space + 1;
    if (piece.empty()) continue;
    if (count == pieces.size()) return std::nullopt;
    pieces[count++] = piece;
  }
  if (count != pieces.size()) return std::nullopt;
  return pieces;
}

// The parts joined into one string, allocated once. A template, so that the short literal
// parts (" ", ". ") are copied inline: 25 of the 32 name columns are built here.
template <typename... Parts>
std::string concat(const Parts&... parts) {
  const std::array<std::string_view, sizeof...(Parts)> views = {std::string_view(parts)...};
  std::size_t size = 0;
  for (auto view : views) size += view.size();
  std::string out;
  out.resize(size);
  char* at = out.data();
  ((std::memcpy(at, std::string_view(parts).data(), std::string_view(parts).size()),
    at += std::string_view(parts).size()),
   ...);
  return out;
}

// The four initials forms of a surname and two initials, in the order SurnameFirst/NoSpace,
// InitialsFirst/NoSpace, SurnameFirst/Space, InitialsFirst/Space.
InitialsForms initials_of(std::string_view surname, std::string_view first, std::string_view second) {
  return InitialsForms{concat(surname, " "sv, first, "."sv, second, "."sv),
                       concat(first, "."sv, second, ". "sv, surname),
                       concat(surname, " "sv, first, ". "sv, second, "."sv),
                       concat(first, ". "sv, second, ". "sv, surname)};
}

// The four initials forms of a text; nothing unless the text is three space-separated words.
std::optional<InitialsForms> initials_forms(std::string_view name) {
  const auto pieces = three_pieces(name);
  if (!pieces) return std::nullopt;
  return initials_of((*pieces)[0], initial((*pieces)[1]), initial((*pieces)[2]));
}

std::size_t initials_index(InitialsOrder order, InitialsSpacing spacing) {
  return (order == InitialsOrder::SurnameFirst ? 0 : 1) + (spacing == InitialsSpacing::NoSpace ? 0 : 2);
}

std::string clean_fio(const Cell& cell) {
  if (cell.is_empty()) return std::string(kNotFilled);
  std::string cleaned = text::trim(cell.is_text() ? cell.as_text() : cell.to_text());
  return cleaned.empty() ? std::string(kNotFilled) : cleaned;
}

}  // namespace

namespace {

// Whether the character at `pos` is white space, moving `pos` past it. ASCII and Cyrillic
// letters (nearly every character of a name) are told without decoding.
bool next_is_space(std::string_view text, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D) || (b0 >= 0x1C && b0 <= 0x1F);
  }
  if ((b0 == 0xD0 || b0 == 0xD1) && pos + 1 < text.size() &&
      (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
    pos += 2;  // U+0400..U+047F: no white space there
    return false;
  }
  return text::is_space(text::next_code_point(text, pos));
}

}  // namespace

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t here = pos;
    const bool space = next_is_space(text, pos);
    if (space && start != std::string_view::npos) {
      words.push_back(text.substr(start, here - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = here;
    }
  }
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

CaseForms case_lastname_forms(std::string_view surname, Gender gender) {
  const auto parts = split_at_hyphens(surname);
  if (parts.size() == 1) return inflect_word(NamePart::LastName, gender, surname);
  if (parts.size() > 2) return same_in_every_case(kNotDeclined);
  const CaseForms first = inflect_word(NamePart::LastName, gender, text::capitalize(parts[0]), true);
  const CaseForms second = inflect_word(NamePart::LastName, gender, text::capitalize(parts[1]));
  CaseForms joined;
  for (std::size_t c = 0; c < kCaseCount; ++c) joined[c] = first[c] + "-" + second[c];
  return joined;
}

std::string case_lastname(std::string_view surname, Gender gender, GrammaticalCase grammatical_case) {
  return std::move(case_lastname_forms(surname, gender)[static_cast<std::size_t>(grammatical_case)]);
}

std::string capitalize_double_name(std::string_view name) {
  const auto parts = split_at_hyphens(name);
  if (parts.size() == 1) return std::string(name);
  if (parts.size() > 2) return std::string(kNotDeclined);
  return text::capitalize(parts[0]) + "-" + text::capitalize(parts[1]);
}

namespace {

// One name word as the 32 columns need it: capitalised, in the five cases, and the initials
// of the word and of each case form.
struct WordForms {
  std::string capitalized;
  std::string initial;  // first letter of the word as written, in upper case
  CaseForms forms;
  std::array<std::string, kCaseCount> form_initials;
  // The case form is one word (not a message such as "Не удалось просклонять"), so a full
  // name made of such forms splits back into its three words.
  std::array<bool, kCaseCount> one_word{};
};

WordForms word_forms(std::string_view word, CaseForms forms) {
  WordForms out{text::capitalize(word), initial(word), std::move(forms), {}, {}};
  for (std::size_t c = 0; c < kCaseCount; ++c) {
    out.form_initials[c] = initial(out.forms[c]);
    out.one_word[c] = !out.forms[c].empty() && out.forms[c].find(' ') == std::string::npos;
  }
  return out;
}

// The forms of the name words met in one table: a word met again (most first names and
// patronymics, many surnames) is declined once. Keyed by the word as written, which is
// capitalised before declension.
class DeclensionCache {
 public:
  const WordForms& surname(std::string_view word, Gender gender) {
    return get(NamePart::LastName, gender, word, [&] { return case_lastname_forms(text::capitalize(word), gender); });
  }
  const WordForms& first_name(std::string_view word, Gender gender) {
    return get(NamePart::FirstName, gender, word, [&] {
      CaseForms forms = inflect(NamePart::FirstName, gender, text::capitalize(word));
      for (auto& form : forms) form = capitalize_double_name(form);
      return forms;
    });
  }
  const WordForms& patronymic(std::string_view word, Gender gender) {
    return get(NamePart::MiddleName, gender, word,
               [&] { return inflect(NamePart::MiddleName, gender, text::capitalize(word)); });
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, WordForms, Hash, std::equal_to<>>;

  template <typename Compute>
  const WordForms& get(NamePart part, Gender gender, std::string_view word, Compute compute) {
    Map& map = maps_[static_cast<std::size_t>(part) * 3 + static_cast<std::size_t>(gender)];
    if (auto it = map.find(word); it != map.end()) return it->second;
    return map.emplace(std::string(word), word_forms(word, compute())).first->second;
  }

  std::array<Map, 9> maps_;
};

struct DeclinedWords {
  const WordForms& surname;
  const WordForms& first_name;
  const WordForms& patronymic;
};

// The three words of a full name declined, the gender detected once (detection does not
// depend on letter case, so the words are taken as written).
DeclinedWords decline_words(const std::vector<std::string_view>& words, DeclensionCache& cache) {
  const Gender gender = detect_gender(words[0], words[1], words[2]);
  return {cache.surname(words[0], gender), cache.first_name(words[1], gender), cache.patronymic(words[2], gender)};
}

std::string full_form(const DeclinedWords& declined, std::size_t c) {
  return concat(declined.surname.forms[c], " "sv, declined.first_name.forms[c], " "sv, declined.patronymic.forms[c]);
}

CaseForms full_forms(const DeclinedWords& declined) {
  CaseForms forms;
  for (std::size_t c = 0; c < kCaseCount; ++c) forms[c] = full_form(declined, c);
  return forms;
}

std::string part_of(const std::vector<std::string_view>& words, FioPart part) {
  const auto index = static_cast<std::size_t>(part);
  if (index < words.size()) return text::capitalize(words[index]);
  switch (part) {
    case FioPart::Surname: return {};
    case FioPart::FirstName: return std::string(kNoFirstName);
    case FioPart::Patronymic: return std::string(kNoPatronymic);
  }
  return {};
}

}  // namespace

std::optional<CaseForms> decline_fio(std::string_view fio) {
  const auto words = split_words(fio);
  if (words.size() != 3) return std::nullopt;
  DeclensionCache cache;
  return full_forms(decline_words(words, cache));
}

std::string decl_on_case(std::string_view fio, GrammaticalCase grammatical_case) {
  auto declined = decline_fio(fio);
  if (!declined) return std::string(kWordCountMessage);
  return std::move((*declined)[static_cast<std::size_t>(grammatical_case)]);
}

Gender detect_fio_gender(std::string_view fio) {
  const auto words = split_words(fio);
  auto word = [&](std::size_t i) { return i < words.size() ? text::capitalize(words[i]) : std::string(); };
  return detect_gender(word(0), word(1), word(2));
}

std::string create_initials(std::string_view text, InitialsOrder order, InitialsSpacing spacing) {
  auto forms = initials_forms(text);
  if (!forms) return std::string(text);
  return std::move((*forms)[initials_index(order, spacing)]);
}

std::string extract_fio(std::string_view fio, FioPart part) { return part_of(split_words(fio), part); }

const std::array<std::string_view, 32>& declension_columns() {
  static const std::array<std::string_view, 32> columns = {
      "Фамилия",
      "Имя",
      "Отчество",
      "Родительный_падеж",
      "Дательный_падеж",
      "Винительный_падеж",
      "Творительный_падеж",
      "Предложный_падеж",
      "Фамилия_инициалы",
      "Инициалы_фамилия",
      "Фамилия_инициалы_пробел",
      "Инициалы_фамилия_пробел",
      "Фамилия_инициалы_род_падеж",
      "Фамилия_инициалы_род_падеж_пробел",
      "Инициалы_фамилия_род_падеж",
      "Инициалы_фамилия_род_падеж_пробел",
      "Фамилия_инициалы_дат_падеж",
      "Фамилия_инициалы_дат_падеж_пробел",
      "Инициалы_фамилия_дат_падеж",
      "Инициалы_фамилия_дат_падеж_пробел",
      "Фамилия_инициалы_вин_падеж",
      "Фамилия_инициалы_вин_падеж_пробел",
      "Инициалы_фамилия_вин_падеж",
      "Инициалы_фамилия_вин_падеж_пробел",
      "Фамилия_инициалы_твор_падеж",
      "Фамилия_инициалы_твор_падеж_пробел",
      "Инициалы_фамилия_твор_падеж",
      "Инициалы_фамилия_твор_падеж_пробел",
      "Фамилия_инициалы_пред_падеж",
      "Фамилия_инициалы_пред_падеж_пробел",
      "Инициалы_фамилия_пред_падеж",
      "Инициалы_фамилия_пред_падеж_пробел",
  };
  return columns;
}

namespace {

// The three words of a name are separated by plain spaces only, so that the initials rule
// (which splits at spaces) sees the same three words.
bool separated_by_spaces(std::string_view fio, const std::vector<std::string_view>& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const char* from = words[i].data() + words[i].size();
    const char* to = words[i + 1].data();
    if (std::any_of(from, to, [](char ch) { return ch != ' '; })) return false;
  }
  return words.empty() || (words.front().data() == fio.data() && words.back().data() + words.back().size() == fio.data() + fio.size());
}

constexpr std::size_t kParts = 0, kCases = 3, kPlainInitials = 8, kCaseInitials = 12;
// Where the four forms of initials_of() go among the columns of one case (surname first
// without space, surname first with space, initials first without, initials first with).
constexpr std::array<std::size_t, 4> kCaseInitialsOrder = {0, 2, 1, 3};

void put_initials(std::array<std::string, 32>& row, std::optional<InitialsForms> forms, std::string_view fallback,
                  std::size_t first, const std::array<std::size_t, 4>& order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    row[first + i] = forms ? std::move((*forms)[order[i]]) : std::string(fallback);
  }
}

// The 32 column values of one cleaned full name, in the order of declension_columns().
std::array<std::string, 32> name_row(std::string_view fio, DeclensionCache& cache) {
  std::array<std::string, 32> row;
  const auto words = split_words(fio);
  if (words.size() != 3) {
    for (FioPart part : {FioPart::Surname, FioPart::FirstName, FioPart::Patronymic}) {
      row[kParts + static_cast<std::size_t>(part)] = part_of(words, part);
    }
    put_initials(row, initials_forms(fio), fio, kPlainInitials, {0, 1, 2, 3});
    for (std::size_t c = 0; c < kCaseCount; ++c) {
      row[kCases + c] = std::string(kWordCountMessage);
      put_initials(row, std::nullopt, kWordCountMessage, kCaseInitials + 4 * c, kCaseInitialsOrder);
    }
    return row;
  }
  // The declined words and their initials come from the cache; the initials rule is applied
  // to the joined text only where it could split it otherwise.
  const DeclinedWords declined = decline_words(words, cache);
  row[kParts + 0] = declined.surname.capitalized;
  row[kParts + 1] = declined.first_name.capitalized;
  row[kParts + 2] = declined.patronymic.capitalized;
  put_initials(row,
               separated_by_spaces(fio, words)
                   ? std::optional(initials_of(words[0], declined.first_name.initial, declined.patronymic.initial))
                   : initials_forms(fio),
               fio, kPlainInitials, {0, 1, 2, 3});
  for (std::size_t c = 0; c < kCaseCount; ++c) {
    std::string text = full_form(declined, c);
    const bool one_word_each =
        declined.surname.one_word[c] && declined.first_name.one_word[c] && declined.patronymic.one_word[c];
    put_initials(row,
                 one_word_each ? std::optional(initials_of(declined.surname.forms[c],
                                                           declined.first_name.form_initials[c],
                                                           declined.patronymic.form_initials[c]))
                               : initials_forms(text),
                 text, kCaseInitials + 4 * c, kCaseInitialsOrder);
    row[kCases + c] = std::move(text);
  }
  return row;
}

}  // namespace

void declension_fio_by_case(Table& table) {
  std::vector<Cell>& fio_cells = table.cells(kFioColumn);
  const auto& names = declension_columns();
  std::array<std::vector<Cell>, 32> values;
  for (auto& column : values) column.reserve(fio_cells.size());
  DeclensionCache cache;
  for (Cell& cell : fio_cells) {
    std::string fio = clean_fio(cell);
    auto row = name_row(fio, cache);
    for (std::size_t i = 0; i < row.size(); ++i) values[i].emplace_back(std::move(row[i]));
    cell = Cell(std::move(fio));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (auto existing = table.find_column(names[i])) {
      table.column(*existing).cells = std::move(values[i]);
    } else {
      table.append_column(std::string(names[i]), std::move(values[i]));
    }
  }
}

}  // namespace tarvena::names
