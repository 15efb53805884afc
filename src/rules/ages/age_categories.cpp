/*
 * Works out ages from birth dates, sorts them into the age groups of several reporting scales and
 * checks the written form of a birth date. read_birth_date turns a cell into an optional date, and
 * add_age_columns takes a list of such dates and adds the age, adulthood, birth month, birth year
 * and group columns to a table. Each scale is a pair of constant arrays joined by scale_of, from
 * which both age_group and group_labels read. A missing date or an age outside a scale becomes
 * kWrongValue in the table, so one bad row does not stop the rest.
 */
#include "rules/ages/age_categories.h"

#include "rules/dates/date_reading.h"

namespace tarvena::ages {

namespace {

// A scale: consecutive bounds form the groups (lower bound excluded, upper included).
struct Scale {
  // Label i covers the ages above bounds[i] up to and including bounds[i + 1], so there is one
  // more bound than labels. The spans own nothing; they point at the constant arrays below.
  std::span<const std::int64_t> bounds;
  std::span<const std::string_view> labels;
};

// Age 24 falls in the first group, 25 lies above 24 and up to 29 and gives "25-29", and 102 passes
// the bound 101 into the last group.
constexpr std::int64_t kOnePkBounds[] = {0, 24, 29, 34, 39, 44, 49, 54, 59, 64, 101, 10000};
constexpr std::string_view kOnePkLabels[] = {"моложе 25 лет", "25-29", "30-34", "35-39", "40-44", "45-49",
                                             "50-54",         "55-59", "60-64", "65 и более",
                                             "Возраст  больше 101"};

// Single years from 14 to 29, then steps of five: 14 lies above 13 and up to 14, and 30 lies above
// 29 and up to 34. An age over 101 has no group here.
constexpr std::int64_t kOnePoBounds[] = {0,  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                         25, 26, 27, 28, 29, 34, 39, 44, 49, 54, 59, 64, 101};
constexpr std::string_view kOnePoLabels[] = {
    "моложе 14 лет", "14 лет",    "15 лет",    "16 лет",    "17 лет",    "18 лет",    "19 лет",
    "20 лет",        "21 год",    "22 года",   "23 года",   "24 года",   "25 лет",    "26 лет",
    "27 лет",        "28 лет",    "29 лет",    "30-34 лет", "35-39 лет", "40-44 лет", "45-49 лет",
    "50-54 лет",     "55-59 лет", "60-64 лет", "65 лет и старше"};

// Starts one year lower than the scale above and joins all ages from 40 to 101 into one group.
constexpr std::int64_t kSpoOneBounds[] = {0,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                          22, 23, 24, 25, 26, 27, 28, 29, 34, 39, 101};
constexpr std::string_view kSpoOneLabels[] = {
    "моложе 13 лет", "13 лет",  "14 лет",  "15 лет",  "16 лет", "17 лет", "18 лет",
    "19 лет",        "20 лет",  "21 год",  "22 года", "23 года", "24 года", "25 лет",
    "26 лет",        "27 лет",  "28 лет",  "29 лет",  "30-34 лет", "35-39 лет", "40 лет и старше"};

constexpr std::int64_t kRosstatBounds[] = {0, 4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 59, 64, 69, 200};
constexpr std::string_view kRosstatLabels[] = {"0-4",   "5-9",   "10-14", "15-19", "20-24",
                                               "25-29", "30-34", "35-39", "40-44", "45-49",
                                               "50-54", "55-59", "60-64", "65-69", "70 лет и старше"};

// age_group reads the bound after the last label, so a label added without its bound would make it
// read past the array. These checks turn that into a build error.
static_assert(std::size(kOnePkBounds) == std::size(kOnePkLabels) + 1);
static_assert(std::size(kOnePoBounds) == std::size(kOnePoLabels) + 1);
static_assert(std::size(kSpoOneBounds) == std::size(kSpoOneLabels) + 1);
static_assert(std::size(kRosstatBounds) == std::size(kRosstatLabels) + 1);

Scale scale_of(AgeScale scale) {
  switch (scale) {
    case AgeScale::OnePk: return {kOnePkBounds, kOnePkLabels};
    case AgeScale::OnePo: return {kOnePoBounds, kOnePoLabels};
    case AgeScale::SpoOne: return {kSpoOneBounds, kSpoOneLabels};
    case AgeScale::Rosstat: return {kRosstatBounds, kRosstatLabels};
  }
  // Reached only if the argument holds a value outside the enumerators.
  return {kRosstatBounds, kRosstatLabels};
}

constexpr std::string_view kDateFormatMessage =
    "Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - ";
constexpr std::string_view kEmptyCellText = "Пустая ячейка";

// Plain comparison does not depend on the locale and also works for the bytes of non-ASCII text,
// which may be negative as char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exactly two digits, a dot, two digits, a dot and four digits.
bool has_dotted_date_shape(std::string_view text) {
  // The length is in bytes, which equals characters for digits and dots. Only the shape is tested,
  // not whether the day and month exist: "31.02.2024" passes.
  if (text.size() != 10) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dot = i == 2 || i == 5;
    if (dot ? text[i] != '.' : !is_digit(text[i])) return false;
  }
  return true;
}

std::string cell_text(const Cell& cell) { return cell.is_text() ? cell.as_text() : cell.to_text(); }

// Overwrites a column that is already there, so a second run renews the values in place instead of
// adding the columns again. The cells must number one per table row.
void set_column(Table& table, std::string_view name, std::vector<Cell> cells) {
  if (auto existing = table.find_column(name)) {
    table.column(*existing).cells = std::move(cells);
  } else {
    table.append_column(std::string(name), std::move(cells));
  }
}

}  // namespace

std::span<const std::string_view> group_labels(AgeScale scale) { return scale_of(scale).labels; }

std::string_view age_group(AgeScale scale, std::int64_t age) {
  const Scale s = scale_of(scale);
  // The bounds ascend, so at most one group can match, and an age outside all of them falls
  // through to kWrongValue.
  for (std::size_t i = 0; i < s.labels.size(); ++i) {
    if (age > s.bounds[i] && age <= s.bounds[i + 1]) return s.labels[i];
  }
  return kWrongValue;
}

// The tests go from the highest limit down, so the second one sees only ages below 18: 18 is
// adult, 17 and 0 are minor, -1 is negative.
std::string_view adulthood(std::int64_t age) {
  if (age >= 18) return "совершеннолетний";
  if (age >= 0) return "несовершеннолетний";
  return "отрицательный возраст";
}

const std::array<std::string_view, 12>& month_names() {
  static constexpr std::array<std::string_view, 12> names = {"Январь", "Февраль", "Март",     "Апрель",
                                                             "Май",    "Июнь",    "Июль",     "Август",
                                                             "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  return names;
}

std::string_view month_name(int month) {
  // The range is checked before the index is formed, because month 0 would turn into a huge
  // unsigned index. Month 1 reads element 0.
  return month >= 1 && month <= 12 ? month_names()[static_cast<std::size_t>(month - 1)] : kWrongValue;
}

std::optional<DateTime> read_birth_date(const Cell& cell) {
  if (cell.is_empty()) return std::nullopt;
  return rules::parse_day_first(cell_text(cell));
}

// Returns a well-formed date unchanged and otherwise the message followed by what the cell holds.
// The text that stands in for an empty cell does not have the shape of a date, so an empty cell
// also ends in the message.
std::string checked_birth_text(const Cell& cell) {
  const std::string text = cell.is_empty() ? std::string(kEmptyCellText) : cell_text(cell);
  if (has_dotted_date_shape(text)) return text;
  return std::string(kDateFormatMessage) + text;
}

std::int64_t age_at(DateTime birth, DateTime reference) { return rules::full_years(birth, reference); }

// The dates must come one per table row and in row order. Both branches of the loop add exactly
// one cell to each column, which keeps the columns equally long.
void add_age_columns(Table& table, const std::vector<std::optional<DateTime>>& births, DateTime reference,
                     const AgeColumnNames& names) {
  const Cell wrong{kWrongValue};
  std::vector<Cell> age, adult, month_number, month, year;
  std::array<std::vector<Cell>, kAgeScales.size()> groups;
  for (const auto& birth : births) {
    if (!birth) {
      for (auto* column : {&age, &adult, &month_number, &month, &year}) column->push_back(wrong);
      for (auto& column : groups) column.push_back(wrong);
      continue;
    }
    const DateParts parts = birth->parts();
    const std::int64_t years = age_at(*birth, reference);
    age.push_back(Cell::of_int(years));
    adult.emplace_back(adulthood(years));
    month_number.push_back(Cell::of_int(parts.month));
    month.emplace_back(month_name(parts.month));
    year.push_back(Cell::of_int(parts.year));
    // The scale, its column of cells and its name in names.groups share the index s, so their
    // orders must agree.
    for (std::size_t s = 0; s < kAgeScales.size(); ++s) groups[s].emplace_back(age_group(kAgeScales[s], years));
  }
  // The table is changed only after all rows are worked out. New columns are appended in the order
  // of these calls.
  set_column(table, names.age, std::move(age));
  set_column(table, names.adulthood, std::move(adult));
  set_column(table, names.month_number, std::move(month_number));
  set_column(table, names.month_name, std::move(month));
  set_column(table, names.year, std::move(year));
  for (std::size_t s = 0; s < kAgeScales.size(); ++s) set_column(table, names.groups[s], std::move(groups[s]));
}

}  // namespace tarvena::ages
