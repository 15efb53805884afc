// The age step of the report runs: the nine age columns, the checked birth-date text and
// the summary workbook "Свод по возрастам от …".
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/datetime.h"
#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::ages {

inline constexpr std::string_view kModule = "tarvena_processing_date";
inline constexpr std::string_view kNoColumnText = "В таблице нет такой колонки!\nПроверьте написание названия колонки";
inline constexpr std::string_view kPathProblemText =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kFailureText = "Возникла ошибка!!! Подробности ошибки в файле error.log";

// Adds the nine age columns for the reference date (its year, month and day) to a table
// with "ФИО" and the birth-date column, writes "Свод по возрастам от " + current_time() +
// ".xlsx" into `output_folder`, and returns the table with the birth-date column replaced by
// its checked text. On a failure shows its message (and writes the failure record where the
// failure calls for one) and returns nothing.
std::optional<Table> proccessing_date(DateTime reference, std::string_view birth_column, Table table,
                                      const std::filesystem::path& output_folder, Reporter& reporter);

}  // namespace tarvena::ages
