// The difference of two tables of the same shape and headers, cell by cell: the differing
// cells by column and by row, and numeric measures of each difference.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

// The module of the tab's failure records.
inline constexpr std::string_view kDiffTablesModule = "tarvena_diff_tables";

namespace difference_messages {
inline constexpr std::string_view kMissingSelection = "Выберите файлы с данными и папку куда будет генерироваться файл";
inline constexpr std::string_view kUnreadable =
    "Не удалось обработать файлы . Возможно какой то из файлов используемых для сравнения поврежден";
inline constexpr std::string_view kPathNotFound =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком длинном "
    "пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kLocked = "Закройте все файлы созданные Тарвеной";
inline constexpr std::string_view kNoDifference = "Отличий в таблицах не найдено";
inline constexpr std::string_view kDone = "Таблицы успешно обработаны";
inline constexpr std::string_view kNoRows = "В таблицах нет ни одной строки с данными: сравнивать нечего, файл не создан.";
std::string shape_mismatch(std::size_t rows1, std::size_t cols1, std::size_t rows2, std::size_t cols2);
// The first table's headers the second lacks, in the first table's order; when the two only
// differ in order, all of the first table's headers in its order.
std::string header_mismatch(const std::vector<std::string>& first, const std::vector<std::string>& second);
}  // namespace difference_messages

// A cell of a date column before comparing: "Нет статуса" gives "Не заполнено", a date
// read as text or typed «DD.MM.YYYY» gives «DD.MM.YYYY», anything else the incorrect-date text.
Cell difference_date_cell(const Cell& cell);

// The three measures of a differing pair of values: |a − b|, b ÷ a and (b − a) ÷ a rounded to
// 4 places and times 100; each empty where the values are no numbers or a is 0.
struct DifferenceMeasures {
  std::optional<double> absolute;
  std::optional<double> share;
  std::optional<double> change;
};
DifferenceMeasures difference_measures(std::string_view first, std::string_view second);

// The operation of the difference tab.
void find_table_difference(const std::filesystem::path& first_file, const std::filesystem::path& second_file,
                           const std::filesystem::path& out_folder, Reporter& reporter);

}  // namespace tarvena::tools
