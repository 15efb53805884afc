// Splitting a table by the values of one of its columns: into the sheets of one workbook
// (variant А) or into one workbook per value (variant Б).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

// The module of the tab's failure records.
inline constexpr std::string_view kSplitTableModule = "tarvena_split_table";

namespace split_messages {
inline constexpr std::string_view kNotInteger = "Введите целое числа начиная с 1 !!!";
inline constexpr std::string_view kMissingSelection = "Выберите файлы с данными и папку куда будет генерироваться файл";
inline constexpr std::string_view kZeroColumn = "Порядковые номера колонок начинаются с 1 !!!";
inline constexpr std::string_view kNoColumn = "В таблице нет колонки с таким порядковым номером";
inline constexpr std::string_view kTooManyValues =
    "Количество уникальных значений в выбранной колонке больше 253!!!\nВыберите вариант Б для создания отдельных "
    "файлов или уменьшите количество уникальных значений";
inline constexpr std::string_view kLocked = "Закройте все файлы Word созданные Марилой";
inline constexpr std::string_view kPathNotFound =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком длинном "
    "пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kDone = "Разделение таблицы завершено!";
inline constexpr std::string_view kNoRows = "В таблице нет ни одной строки с данными. Файлы не созданы.";
// "В таблице не найден указанный лист ('{reader's text}',)".
std::string unreadable_workbook(std::string_view reader_text);
// A negative column number, named in the message.
std::string negative_column(std::int64_t number);
}  // namespace split_messages

enum class SplitVariant { Sheets = 0, Files = 1 };

// The most distinct values variant А takes (one sheet each).
inline constexpr std::size_t kMaxSplitSheets = 252;

// The parts of a table: the distinct cleaned values of the column in order of first
// appearance, each with its rows in table order.
struct SplitPart {
  std::string value;
  std::vector<std::size_t> rows;
};
// Replaces the column's cells by their cleaned values ("Не заполнено" for empty ones) and
// groups the rows by them.
std::vector<SplitPart> split_parts(Table& table, std::size_t column);

// The names of the parts, by variant; a name already given in this run (without regard
// to case) gets "_" and the value's index. File names are also made safe for the file
// system and never repeat.
std::vector<std::string> split_sheet_names(const std::vector<SplitPart>& parts);
std::vector<std::string> split_file_names(const std::vector<SplitPart>& parts);

// The operation of the split tab: reads the first sheet of `workbook`, splits it by the
// column numbered `column_number` from 1 and writes the parts into `out_folder`.
void split_table(const std::filesystem::path& workbook, std::int64_t column_number, SplitVariant variant,
                 const std::filesystem::path& out_folder, Reporter& reporter);

}  // namespace tarvena::tools
