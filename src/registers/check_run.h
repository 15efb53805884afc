// The run shared by the register checkers (EGISSO upload files, GIR VU files): every
// workbook of a folder tree is reduced to the checker's columns and processed by its column
// table; each file gets its error workbook and its processed copy, files that cannot be
// processed become rows of "Критические ошибки", and the processed rows of all files are
// joined into one summary that the checker turns into its summary workbooks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/reporter.h"
#include "registers/check_columns.h"
#include "steps/check_sheet_names.h"
#include "table/table.h"

namespace tarvena::registers {

inline constexpr std::string_view kSummaryFileColumn = "Название файла";
inline constexpr std::string_view kCriticalSheet = "Критические ошибки";
inline constexpr std::string_view kCriticalDescription = "Описание ошибки";
inline constexpr std::string_view kCriticalValue = "Значение ошибки";
inline constexpr std::string_view kFileDamaged = "Не удалось обработать файл. Возможно файл поврежден";
inline constexpr std::string_view kColumnsMissing =
    "В файле на листе с данными не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ";
inline constexpr std::string_view kFileEmpty = "Файл пустой. Лист с данными должен быть первым по порядку";
inline constexpr std::string_view kRunDone = "Обработка завершена.";
inline constexpr std::string_view kNotXlsx =
    "Расширение файла не XLSX. Программа обрабатывает только файлы XLSX, данные файла не обработаны";
inline constexpr std::string_view kNoFileProcessed =
    "Ни один файл не обработан: все файлы повреждены или в них нет обязательных колонок. Причины указаны в файле "
    "Критические ошибки.";
inline constexpr std::string_view kPathTooLong =
    "Слишком длинный путь. Выберите в качестве конечной папку в корне диска или на рабочем столе";
inline constexpr std::string_view kCloseTarvenaFiles = "Закройте все файлы созданные Тарвеной";

// The longest full path (in characters) a per-file result may have inside its own subfolder.
inline constexpr std::size_t kMaxResultPath = 260;

// What one checker brings to the shared run.
struct FileCheck {
  std::vector<CheckColumn> columns;
  // Names of files to process (lock files and other endings already left out).
  std::function<bool(std::string_view file_name)> is_candidate;
  // Whether the candidates found are enough to run; the text shown when they are not.
  std::function<bool(const std::vector<std::filesystem::path>& candidates)> enough_files;
  std::string no_files_text;
  // Header names as read → as the column table names them (aliases); may be empty.
  std::function<void(Table& file)> rename_header;
  // How the per-file error workbook names the sheet of a column.
  check_workbooks::SheetNamer error_sheet_names = check_workbooks::column_sheet_names();
  // Writes the summary workbooks from the joined summary ("Название файла" first, then the
  // columns; each row labelled with its position in its own file).
  std::function<void(Table& summary, const std::filesystem::path& output, std::string_view stamp)> write_summaries;
};

// Files that could not be processed: "Название файла", "Описание ошибки", and "Значение
// ошибки" once a row needs it.
class CriticalErrors {
 public:
  CriticalErrors();
  void add(std::string_view file, std::string_view description);
  void add(std::string_view file, std::string_view description, std::string_view value);
  const Table& table() const { return table_; }

 private:
  Table table_;
};

// Steps of the run after the checker's own preparation: lists the candidates below
// `source` (top-down), and shows `no_files_text` and writes nothing when there are not
// enough; otherwise processes every candidate, writes "Критические ошибки {stamp}.xlsx"
// and the checker's summaries into `output`, and shows "Обработка завершена.". Failures
// that end the run are thrown, for the tab's handler to word.
void run_file_check(const FileCheck& check, const std::filesystem::path& source, const std::filesystem::path& output,
                    Reporter& reporter);

// Writes the run's summary as "Общий свод {stamp}.xlsx", one sheet of that name. The summary is
// lent to the writer rather than copied (it is the run's largest table) and given back.
void write_general_summary(Table& summary, const std::filesystem::path& output, std::string_view stamp);

// The named columns of a summary joined row by row with one space between them ("ФИО",
// "Паспорт", …); a row where any part is empty gets an empty cell.
std::vector<Cell> joined_column(const Table& summary, const std::vector<std::string_view>& names);

}  // namespace tarvena::registers
