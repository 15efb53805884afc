// Joining two tables on key columns named in a parameters workbook: the rows present in
// both tables and in one only, the full outer join, and table 1 updated with table 2's
// values. The join runs twice, on a loose key (blanks and letter case ignored) and on an
// exact one, each pass writing its own three workbooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

// The module of the tab's failure records.
inline constexpr std::string_view kJoinTablesModule = "tarvena_comparsion_two_tables";

namespace join_messages {
inline constexpr std::string_view kMissingSelection = "Выберите файлы с данными и папку куда будет генерироваться файл";
inline constexpr std::string_view kNoFirstSheet = "В первом файле нет листа с таким названием!\nПроверьте написание названия листа";
inline constexpr std::string_view kNoSecondSheet = "Во втором файле нет листа с таким названием!\nПроверьте написание названия листа";
inline constexpr std::string_view kUnreadableFile = "Не удалось обработать файл. Возможно файл поврежден";
// The "c" before "параметрами" is a Latin letter.
inline constexpr std::string_view kUnreadableParams =
    "Не удалось обработать файл c параметрами соединения. Возможно файл поврежден";
inline constexpr std::string_view kNoColumn = "В таблице нет такой колонки!\nПроверьте написание названия колонки";
inline constexpr std::string_view kPathNotFound =
    "Перенесите файлы которые вы хотите обработать в корень диска. Проблема может быть\n в слишком длинном пути к "
    "обрабатываемым файлам";
inline constexpr std::string_view kHeldOpen = "Закройте все файлы созданные Тарвеной";
inline constexpr std::string_view kGeneral =
    "Возникла ошибка!!! Подробности ошибки в файле error.log. Возможно обрабатываемые файлы повреждены.";
inline constexpr std::string_view kDone = "Данные успешно обработаны";
// The warning of a table without a row of data; `first`: the first table, or the second.
inline std::string empty_table(bool first, std::string_view sheet) {
  return std::string(first ? "В первой" : "Во второй") + " таблице (лист «" + std::string(sheet) +
         "») нет ни одной строки с данными. Соединять нечего, файлы не созданы.";
}
// A negative column number in the parameters workbook, named in the message.
std::string negative_column(std::int64_t number);
// A pass whose result would not fit on a sheet.
std::string too_many_rows(std::string_view pass, std::size_t rows, std::string_view key, std::size_t first_count,
                          std::size_t second_count);
// A pass whose result would have more columns than a sheet holds.
std::string too_many_columns(std::string_view pass, std::size_t columns);
}  // namespace join_messages

// The key column and the marker column the join adds.
inline constexpr std::string_view kJoinKey = "ID_объединения";
inline constexpr std::string_view kJoinMarker = "_merge";
// The most data rows a sheet holds under its header.
inline constexpr std::size_t kMaxJoinRows = 1'048'575;

// The column numbers of one column of the parameters sheet: each cell that is a number
// (a fraction cut toward zero) or a text holding an integer, other than 0, in order.
// Every other cell is skipped. Negative numbers are kept (the caller refuses them).
std::vector<std::int64_t> convert_params_columns_to_int(const std::vector<Cell>& cells);

// Headers of the join ending in "_x" take "_" + label of table 1 instead, those ending in
// "_y" "_" + label of table 2; others pass unchanged.
std::vector<std::string> clean_ending_columns(const std::vector<std::string>& headers, std::string_view first_label,
                                              std::string_view second_label);

// The label of a table's file: the last part of its path with everything from the first
// ".xlsx" on removed.
std::string file_label(std::string_view path);

// A date key cell: «DD.MM.YYYY», or the conversion failure text.
std::string join_date_key(std::string_view text);

// The keys of the two passes from a row's key cells in key order.
std::string loose_key(const std::vector<std::string_view>& cells);
std::string exact_key(const std::vector<std::string_view>& cells);

// The operation of the join tab.
void merging_two_tables(const std::filesystem::path& params_file, const std::string& first_sheet,
                        const std::string& second_sheet, const std::filesystem::path& first_file,
                        const std::filesystem::path& second_file, const std::filesystem::path& out_folder,
                        Reporter& reporter);

}  // namespace tarvena::tools
