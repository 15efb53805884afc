// Structuring data: one data block from every workbook of a folder tree (the subject table
// of many curricula, say) collected into one sorted table, then one workbook per distinct
// value of a main column, and a file of the problems met.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"
#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena::tools {

inline constexpr std::string_view kStructuringModule = "tarvena_structuring_data";
inline constexpr std::string_view kFileColumn = "Название файла";
inline constexpr std::string_view kDescriptionColumn = "Описание ошибки";
inline constexpr std::string_view kSubfolder = "По отдельности";
inline constexpr std::string_view kCollectedSheet = "Общий свод";

inline constexpr std::string_view kOldFormatProblem =
    "Программа обрабатывает файлы с разрешением xlsx. XLS и ODS файлы не обрабатываются !";
inline constexpr std::string_view kMissingSheetProblem = "Не найден лист с указанным названием ";
inline constexpr std::string_view kUnreadableProblem = "Не удалось обработать файл. Возможно файл поврежден";

inline constexpr std::string_view kParametersText =
    "Неправильные параметры! Количество строк заголовка, порядковый номер колонки с извлекаемыми данными, "
    "количество колонок с данными которые нужно извлечь\nдолжны быть записаны ЦЕЛЫМИ числами например 5.";
inline constexpr std::string_view kMainBeyondColumnsText =
    "Порядковый номер колонки по которой будет происходить обработка больше количества колонок с данными которые "
    "нужно собрать.\nВведите номер колонки не больше количества колонок.";
inline constexpr std::string_view kProblemsFoundText = "Обнаружены ошибки в файлах с данными.\nПроверьте файл ОШИБКИ";
inline constexpr std::string_view kStructuringDoneText = "Данные успешно обработаны";
inline constexpr std::string_view kNoWorkbooksText =
    "В папке с данными и её подпапках нет ни одного файла XLSX. Данные не собраны.";

// The warning of a run whose workbooks gave no row: none had the sheet or data on it.
std::string nothing_collected_text(std::string_view sheet_name);

// A failure of the run's files ends it with "Ошибка ", the system's text and one of these.
inline constexpr std::string_view kPathProblemTail =
    "\n\nПеренесите файлы, конечную папку с которой вы работаете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kLockedTail = "\n\nЗакройте все файлы созданные Тарвеной.";
inline constexpr std::string_view kGeneralFailureText = "Возникла ошибка!!! Подробности ошибки в файле error.log";

// The numbers typed on the tab: title rows to skip, the main column (from 1) and the number
// of columns to take.
struct BlockShape {
  std::size_t title_rows = 0;
  std::size_t main_column = 1;
  std::size_t column_count = 1;
};

// The three entries as whole numbers (blanks around them allowed); nothing when one is not.
std::optional<BlockShape> parse_block_shape(std::string_view title_rows, std::string_view main_column,
                                            std::string_view column_count);

// A sheet per entry, in order, without any other sheet: header row, label-name row when
// labels are written, data rows; no total highlight, no limit on the number of sheets. A
// column is as wide as its longest text + 2 plus 3, or 80 with every cell left-aligned and
// wrapped once that text + 2 reaches 80.
xlsx::Workbook write_df_up_to_excel(const SheetMap& sheets, bool write_labels);

// The name of a value's workbook before the length limits: white space turned into blanks,
// and \b ' + ( ) < > : " ? * | \ / into "_".
std::string value_file_name(std::string_view value);

// The tab's operation, with the entries as typed. Writes "Общий результат HH_MM_SS.xlsx",
// the folder "По отдельности" with one workbook per main value and "ОШИБКИ от
// HH_MM_SS.xlsx" into `result_folder`, then says how it went.
void processing_structuring_data(const std::filesystem::path& data_folder, const std::filesystem::path& result_folder,
                                 std::string_view sheet_name, std::string_view title_rows,
                                 std::string_view main_column, std::string_view column_count, Reporter& reporter);

}  // namespace tarvena::tools
