#include "rules/names/fio.h"

#include <algorithm>
#include <unordered_map>

#include "base/utf8.h"
#include "rules/names/gender.h"

namespace tarvena::names {

namespace {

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

std::string concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (auto part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (auto part : parts) out.append(part);
  return out;
}

// The four initials forms of a text, in the order SurnameFirst/NoSpace, InitialsFirst/NoSpace,
// SurnameFirst/Space, InitialsFirst/Space; nothing unless the text is three space-separated
// words.
std::optional<InitialsForms> initials_forms(std::string_view name) {
  const auto pieces = three_pieces(name);
  if (!pieces) return std::nullopt;
  const std::string_view surname = (*pieces)[0];
  const std::string first = initial((*pieces)[1]);
  const std::string second = initial((*pieces)[2]);
  return InitialsForms{concat({surname, " ", first, ".", second, "."}),
                       concat({first, ".", second, ". ", surname}),
                       concat({surname, " ", first, ". ", second, "."}),
                       concat({first, ". ", second, ". ", surname})};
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

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t here = pos;
    const bool space = text::is_space(text::next_code_point(text, pos));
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

// The case forms of the name words met in one table: a word met again (most first names and
// patronymics, many surnames) is declined once. Keyed by the word as written, which is
// capitalised before declension.
class DeclensionCache {
 public:
  const CaseForms& surname(std::string_view word, Gender gender) {
    return get(NamePart::LastName, gender, word, [&] { return case_lastname_forms(text::capitalize(word), gender); });
  }
  const CaseForms& first_name(std::string_view word, Gender gender) {
    return get(NamePart::FirstName, gender, word, [&] {
      CaseForms forms = inflect(NamePart::FirstName, gender, text::capitalize(word));
      for (auto& form : forms) form = capitalize_double_name(form);
      return forms;
    });
  }
  const CaseForms& patronymic(std::string_view word, Gender gender) {
    return get(NamePart::MiddleName, gender, word,
               [&] { return inflect(NamePart::MiddleName, gender, text::capitalize(word)); });
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, CaseForms, Hash, std::equal_to<>>;

  template <typename Compute>
  const CaseForms& get(NamePart part, Gender gender, std::string_view word, Compute compute) {
    Map& map = maps_[static_cast<std::size_t>(part) * 3 + static_cast<std::size_t>(gender)];
    if (auto it = map.find(word); it != map.end()) return it->second;
    return map.emplace(std::string(word), compute()).first->second;
  }

  std::array<Map, 9> maps_;
};

// The three words of a full name declined, the gender detected once (detection does not
// depend on letter case, so the words are taken as written).
CaseForms decline_words(const std::vector<std::string_view>& words, DeclensionCache& cache) {
  const Gender gender = detect_gender(words[0], words[1], words[2]);
  const CaseForms& surnames = cache.surname(words[0], gender);
  const CaseForms& first_names = cache.first_name(words[1], gender);
  const CaseForms& patronymics = cache.patronymic(words[2], gender);
  CaseForms declined;
  for (std::size_t c = 0; c < kCaseCount; ++c) {
    declined[c] = concat({surnames[c], " ", first_names[c], " ", patronymics[c]});
  }
  return declined;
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
  return decline_words(words, cache);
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

// The 32 column values of one cleaned full name, in the order of declension_columns().
std::array<std::string, 32> name_row(std::string_view fio, DeclensionCache& cache) {
  constexpr std::size_t kParts = 0, kCases = 3, kPlainInitials = 8, kCaseInitials = 12;
  std::array<std::string, 32> row;
  const auto words = split_words(fio);
  for (FioPart part : {FioPart::Surname, FioPart::FirstName, FioPart::Patronymic}) {
    row[kParts + static_cast<std::size_t>(part)] = part_of(words, part);
  }
  CaseForms declined = words.size() == 3 ? decline_words(words, cache) : same_in_every_case(kWordCountMessage);

  auto put_initials = [&](std::string_view name, std::size_t first, std::array<std::size_t, 4> order) {
    auto forms = initials_forms(name);
    for (std::size_t i = 0; i < order.size(); ++i) {
      row[first + i] = forms ? std::move((*forms)[order[i]]) : std::string(name);
    }
  };
  put_initials(fio, kPlainInitials, {0, 1, 2, 3});
  for (std::size_t c = 0; c < kCaseCount; ++c) put_initials(declined[c], kCaseInitials + 4 * c, {0, 2, 1, 3});
  for (std::size_t c = 0; c < kCaseCount; ++c) row[kCases + c] = std::move(declined[c]);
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
