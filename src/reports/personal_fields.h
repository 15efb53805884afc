// The field rules that the personal-data check and the EGISSO benefit lists share. Each
// list words some of its error texts its own way; the tests of a value are these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvena::personal_fields {

inline constexpr std::string_view kSeriesFault =
    "Ошибка: Серия паспорта должна состоять из 4 цифр без пробелов, например 0343. В ячейке указано - ";
inline constexpr std::string_view kNumberFault =
    "Ошибка: Номер паспорта должен состоять из 6 цифр без пробелов, например 420343. В ячейке указано - ";
inline constexpr std::string_view kNamePartFault =
    "Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и дефис. В ячейке указано - ";

// The digits 0 to 9 found anywhere in the text, in order.
std::string ascii_digits(std::string_view text);
// The whole text is exactly `count` digits.
bool all_ascii_digits(std::string_view text, std::size_t count);
// «DD.MM.YYYY» by shape only: the checks show what the date steps of the run left.
bool has_dotted_date_shape(std::string_view text);
// Every white-space character replaced by "Пробельный символ", so that blanks show in a message.
std::string with_blanks_named(std::string_view text);
// An upper-case Russian letter followed by one or more Russian letters or hyphens.
bool is_name_part(std::string_view text);
// "М" or "Ж" as it is, or the error text quoting the value.
std::string check_sex(const std::string& value);

}  // namespace tarvena::personal_fields
