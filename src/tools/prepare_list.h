// List preparation: one list of people (first sheet, header in row 1) cleaned column by
// column by the kind its header names, with workbooks of duplicates per column, of mixed
// Russian and Latin letters, of value counts, of duplicates over several columns, the
// processed list with its error rows painted, and the errors per column.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::tools {

inline constexpr std::string_view kPrepareListModule = "tarvena_preparation_list";
inline constexpr std::string_view kListUnreadableText = "Не удалось обработать файл. Возможно файл поврежден";
inline constexpr std::string_view kNoNumbersText = "Введите числа через запятую. Например 3,8,25,1";
inline constexpr std::string_view kNumberBeyondText =
    "Введите числа не превышающие количество колонок в таблице которую вы хотите обработать";
inline constexpr std::string_view kListPathProblemText =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kListLockedText = "Закройте все файлы созданные Тарвеной";
inline constexpr std::string_view kListFailureText = "Возникла ошибка!!! Подробности ошибки в файле error.log";
inline constexpr std::string_view kListDoneText = "Данные успешно обработаны";
inline constexpr std::string_view kListEmptyText =
    "На первом листе файла нет ни одной строки с данными. Файлы не созданы.";
inline constexpr std::string_view kDuplicateRowNumber = "№ строки дубликата";
inline constexpr std::string_view kDuplicateId = "ID_дубликата";

// The check boxes of the tab and the column-number entry.
struct PrepareListOptions {
  bool duplicates_per_column = false;
  bool mixing = false;
  bool duplicates_by_columns = false;
  std::string columns_entry;
};

// Cleans every column of the list by its kind (the general cleaning first, the mixed-alphabet
// rule last), today's date taken once by the caller.
void process_list(Table& table, DateTime today);

// The sheets "k", …, "1" of the duplicates over the first k, …, 1 of the given zero-based
// positions: "№ строки дубликата", "ID_дубликата" and all columns, one empty row after each
// group of equal values. Positions must lie within the table.
SheetMap duplicates_by_columns(const Table& table, const std::vector<long long>& positions, Reporter& reporter);

// "{name}" of the chosen workbook: its file name cut before ".xlsx" (else before ".xlsm").
std::string list_name(const std::filesystem::path& workbook);

// The tab's operation: writes its workbooks into `output_folder` and says how it went.
void prepare_list(const std::filesystem::path& workbook, const std::filesystem::path& output_folder,
                  const PrepareListOptions& options, Reporter& reporter);

}  // namespace tarvena::tools
