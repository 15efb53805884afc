// The personal-data check of the report runs: every student's sex, SNILS, INN, dates,
// passport, addresses and name parts; the rows that fail go into "Ошибки в персональных
// данных от …". Also the two SNILS layouts the runs add to the general table.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "table/table.h"

namespace tarvena {

// The SNILS with dashes ("123-456-789 01") or the eleven digits together; any other digit
// count gives the "Неправильное значение!" text in both layouts.
std::string convert_snils_dash(std::string_view cell);
std::string convert_snils_not_dash(std::string_view cell);

// The check table: "Файл", "Группа", "ФИО", then one result column per checked field
// holding the accepted value or an error text containing "Ошибка".
Table build_personal_data_checks(const Table& general);

// Writes "Ошибки в персональных данных от " + stamp + ".xlsx" into `output_folder`.
// `general` holds "Нет статуса" in empty cells and the name parts of the declension step.
void check_error_in_pers_data(const Table& general, const std::filesystem::path& output_folder,
                              std::string_view stamp);

}  // namespace tarvena
