// Merging group workbooks: every group sheet of every workbook of a folder is copied, cells
// with their formatting, onto a sheet of its own in one workbook based on the template;
// sheets whose header lacks a template column are listed in an error workbook instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"

namespace tarvena {

// The module of the tab's failure records.
inline constexpr std::string_view kMergeGroupsModule = "tarvena_create_union_table";

namespace merge_messages {
inline constexpr std::string_view kPathProblem =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kCloseFiles = "Закройте  открытые файлы в формате xlsx созданные программой ";
inline constexpr std::string_view kNotXlsx =
    "Расширение файла НЕ XLSX! Программа обрабатывает только XLSX ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ";
inline constexpr std::string_view kMissingColumns =
    "В файле на указанном листе найдены лишние или отличающиеся колонки по сравнению с эталоном. ДАННЫЕ ФАЙЛА НЕ "
    "ОБРАБОТАНЫ !!! ";
inline constexpr std::string_view kNotOpened = "Не удалось обработать файл.";
inline constexpr std::string_view kNothingMerged =
    "Ни один лист не подошел для объединения, общий файл не создан.";
inline constexpr std::string_view kNoWorkbooks =
    "В папке с файлами групп нет ни одного файла XLSX, общий файл не создан.";
}  // namespace merge_messages

// The name of a merged sheet: the source sheet's name, or, when an earlier sheet of the run
// had that name, the name followed by "_" and the file's listing index, the name shortened
// so that the whole stays within 31 characters.
std::string merged_sheet_name(std::string_view sheet, bool used_before, std::size_t listing_index);

// The whole run: writes "Cвод от DD_MM_YYYY.xlsx" (a Latin "C") and "Ошибки в файле от
// HH_MM_SS.xlsx" into `output_folder`, and reports through `reporter`.
void merge_table(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                 const std::filesystem::path& output_folder, Reporter& reporter);

}  // namespace tarvena
