// Ages and birth-date categories: the current age, adulthood, month and year of birth and
// the age groups of the statistical forms 1-ПК, 1-ПО, СПО-1 and of the state statistics
// service (Росстат), as the nine columns added to a table of people.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "table/table.h"

namespace tarvena::ages {

// The filler of every age column in a row without a valid birth date, and of a group column
// for an age outside all its groups.
inline constexpr std::string_view kWrongValue = "Ошибочное значение!!!";

// The statistical forms whose age groups are counted.
enum class AgeScale { OnePk, OnePo, SpoOne, Rosstat };
inline constexpr std::array<AgeScale, 4> kAgeScales = {AgeScale::OnePk, AgeScale::OnePo, AgeScale::SpoOne,
                                                       AgeScale::Rosstat};

// The names of the nine added columns, in the order they are appended.
struct AgeColumnNames {
  std::string_view age;
  std::string_view adulthood;
  std::string_view month_number;
  std::string_view month_name;
  std::string_view year;
  std::array<std::string_view, 4> groups;  // in the order of kAgeScales
};
inline constexpr AgeColumnNames kAgeColumns = {
    "Текущий_возраст", "Совершеннолетие", "Порядковый_номер_месяца_рождения", "Название_месяца_рождения",
    "Год_рождения",    {"Один_ПК", "Один_ПО", "СПО_Один", "Росстат"}};

// The labels of a scale's groups, youngest first.
std::span<const std::string_view> group_labels(AgeScale scale);
// The group of an age: every group excludes its lower bound and includes its upper bound;
// an age outside all of them (0 or below, or past the last bound) gives kWrongValue.
std::string_view age_group(AgeScale scale, std::int64_t age);

// "совершеннолетний" from 18 on, "несовершеннолетний" from 0 to 17, "отрицательный возраст"
// below 0.
std::string_view adulthood(std::int64_t age);

// "Январь" … "Декабрь" for months 1 to 12, whatever the platform's locale.
const std::array<std::string_view, 12>& month_names();
std::string_view month_name(int month);

// A birth date: the cell's text when it is a valid date written exactly DD.MM.YYYY.
std::optional<DateTime> read_birth_date(const Cell& cell);

// The text a birth-date cell is replaced by: its own text when that is exactly two digits, a
// dot, two digits, a dot and four digits; otherwise the format message followed by the
// cell's text ("Пустая ячейка" for a cell without a value).
std::string checked_birth_text(const Cell& cell);

// Age in whole years at the reference date (negative for a birth after it).
std::int64_t age_at(DateTime birth, DateTime reference);

// Sets the nine columns for the given birth dates (one per row): integers for the age, the
// month number and the year, texts for the rest, kWrongValue throughout for a row without a
// birth date. A column the table already has is overwritten where it stands; the others
// are appended in order.
void add_age_columns(Table& table, const std::vector<std::optional<DateTime>>& births, DateTime reference,
                     const AgeColumnNames& names = kAgeColumns);

}  // namespace tarvena::ages
