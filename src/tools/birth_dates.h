// The birth-date tab's run of the age operation: any table with a birth-date column, read
// from the first sheet of a workbook, gets the nine age columns (named for people, not for
// code) and is written with its eight summaries into one workbook.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/reporter.h"
#include "steps/age_step.h"
#include "table/cell.h"

namespace tarvena::tools {

inline constexpr std::string_view kBirthdayModule = "tarvena_processing_birthday";
inline constexpr std::string_view kUnreadableText = "Не удалось обработать файл. Возможно файл поврежден";
inline constexpr std::string_view kEmptyReferenceText =
    "Введите дату на которую нужно подсчитать текущий возраст.\nПример корректной даты 01.09.2022";
inline constexpr std::string_view kBadReferenceText =
    "Введена некорректная дата относительно которой нужно провести обработку\nПример корректной даты 01.09.2022";
inline constexpr std::string_view kBirthdayPathProblemText =
    "Перенесите файлы, конечную папку с которой вы работаете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kDoneText = "Данные успешно обработаны";
inline constexpr std::string_view kNoRowsText = "В таблице нет ни одной строки с данными. Файл не создан.";
inline constexpr std::string_view kResultSheet = "Итоговая таблица";

inline constexpr ages::AgeColumnNames kBirthdayColumns = {
    "Текущий возраст", "Совершеннолетие", "Порядковый номер месяца рождения", "Название месяца рождения",
    "Год рождения",    {"1-ПК Категория", "1-ПО Категория", "СПО-1 Категория", "Росстат Категория"}};

// A date written with numbers, day first: D.M.YYYY with ".", "/" or "-" between the parts, or
// YYYY-M-D (one or two digits for day and month), optionally followed by a time of day. When
// the second number exceeds 12 and the first does not, the first is the month (04/13/2005 is
// 13 April). Nothing for any other text or an impossible date.
std::optional<DateTime> read_day_first_date(std::string_view text);

// A birth date from a cell of any kind: a date cell's date, a text read day first, a number
// as a spreadsheet serial date from 1900 up to today; nothing otherwise.
std::optional<DateTime> read_any_birth_date(const Cell& cell);

// The birth-date cell afterwards: the date as DD.MM.YYYY, or "Некорректное значение - "
// followed by "Пустая ячейка" or the cell's text.
Cell rewritten_birth_cell(const Cell& cell, const std::optional<DateTime>& birth);

// The workbook's name before its stamp: "Результат обработки колонки " + the column name
// with blanks, control and path characters turned into "_" + " от ", kept within the file
// system's name length.
std::string result_file_prefix(std::string_view birth_column);

// The tab's operation: reads the first sheet of `workbook`, adds the age columns for the
// reference date typed in `reference_text`, writes "Результат обработки колонки … от
// HH_MM_SS.xlsx" into `output_folder` and says "Данные успешно обработаны". Every failure
// shows its one message and writes nothing.
void process_birth_dates(std::string_view reference_text, std::string_view birth_column,
                      const std::filesystem::path& workbook, const std::filesystem::path& output_folder,
                      Reporter& reporter);

}  // namespace tarvena::tools
