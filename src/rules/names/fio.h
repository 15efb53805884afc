// Full names ("ФИО"): splitting into surname, first name and patronymic, declension of the
// whole name into the five cases, the forms with initials, and the 32 name columns that the
// report runs add to the students' table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/names/declension.h"
#include "table/table.h"

namespace tarvena::names {

inline constexpr std::string_view kFioColumn = "ФИО";
inline constexpr std::string_view kNotFilled = "Не заполнено";
inline constexpr std::string_view kWordCountMessage =
    "Проверьте количество слов, должно быть 3 разделенных пробелами слова";
inline constexpr std::string_view kNotDeclined = "Не удалось просклонять";
inline constexpr std::string_view kNoFirstName = "Не найдено имя";
inline constexpr std::string_view kNoPatronymic = "Не найдено отчество";

// Words of a text split at runs of white space (leading and trailing white space ignored).
std::vector<std::string_view> split_words(std::string_view text);

// The full name declined into all five cases, the gender detected once; nothing when the
// name is not exactly three words.
std::optional<CaseForms> decline_fio(std::string_view fio);
// One case of the full name, or the word-count message.
std::string decl_on_case(std::string_view fio, GrammaticalCase grammatical_case);

// A surname (capitalised) in the five cases; a two-part one (Петров-Водкин) part by part,
// three parts or more give "Не удалось просклонять".
CaseForms case_lastname_forms(std::string_view surname, Gender gender);
std::string case_lastname(std::string_view surname, Gender gender, GrammaticalCase grammatical_case);

// Re-capitalises a declined first name: one part stays as it is, two parts are capitalised
// each (Анны-марии → Анны-Марии), three or more give "Не удалось просклонять".
std::string capitalize_double_name(std::string_view name);

// Gender of a full name from its first three words (missing parts count as empty).
Gender detect_fio_gender(std::string_view fio);

// "ФИ": surname first (Иванов И.И.); "ИФ": initials first (И.И. Иванов).
enum class InitialsOrder { SurnameFirst, InitialsFirst };
// "без пробела" (И.И.) or "пробел" (И. И.).
enum class InitialsSpacing { NoSpace, Space };

// The initials form of a three-word name, words separated by spaces only; any other text
// comes back unchanged.
std::string create_initials(std::string_view text, InitialsOrder order, InitialsSpacing spacing);

enum class FioPart { Surname = 0, FirstName = 1, Patronymic = 2 };
// One capitalised part of a full name, or "Не найдено имя" / "Не найдено отчество".
std::string extract_fio(std::string_view fio, FioPart part);

// The 32 name columns, in the order they are set.
const std::array<std::string_view, 32>& declension_columns();

// Cleans "ФИО" (trimmed text, "Не заполнено" for an empty cell) and sets the 32 columns:
// those the table has are overwritten in place, the others appended in order. Never fails on
// a cell's content; a table without "ФИО" throws ColumnNotFound.
void declension_fio_by_case(Table& table);

}  // namespace tarvena::names
