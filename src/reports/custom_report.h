// The customisable report: the standard report's procedure driven by a parameters workbook
// of (column, value) pairs. Every pair is counted per group sheet, over the college and in
// four slices ("Свод по выбранным колонкам Статусов"), and the students having it are
// listed ("Списки для свода по выбранным колонкам"). The rest of the run is the standard
// report's (run_student_report with this report's options).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/errors.h"
#include "base/reporter.h"
#include "reports/report_messages.h"
#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena {

// The 14 columns this report's template must have.
const std::vector<std::string>& required_custom_columns();

// One count column: the students whose cell in `column` is exactly `value`.
struct CountColumn {
  std::string name;  // column + "_" + value, unique among the count columns
  std::string column;
  std::string value;
};

// The parameter rows of the parameters workbook's first sheet.
inline constexpr std::string_view kParamColumn = "Колонка";
inline constexpr std::string_view kParamValue = "Значение";

// What the parameters workbook gives.
struct ReportParameters {
  // The parameter map flattened: grouped by column name in order of first appearance, and
  // within a column in row order; a repeated (column, value) pair gives one entry.
  std::vector<CountColumn> count_columns;
  std::vector<std::string> columns;  // distinct column names, first appearance
  Table rows;                        // kParamColumn, kParamValue: every kept row, in order
};

// The parameters workbook cannot be read as a workbook; carries its file name.
class BadParamsFile : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "BadParamsFile"; }
};
// The parameters workbook has no row with both a column name and a value.
class NoParams : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "NoParams"; }
};
// More parameter rows than the lists workbook can take sheets; carries the count.
class TooManyParams : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "TooManyParams"; }
};

// The most parameter rows a run takes: one lists sheet per row.
inline constexpr std::size_t kMaxParamRows = 252;

// Reads columns A and B of the first sheet (row 1 is a header and ignored); rows with A or B
// empty are dropped. Throws FileNotFound, BadParamsFile, NoParams, TooManyParams.
ReportParameters prepare_file_params(const std::filesystem::path& params_path);

// The parameter columns that are not template columns; the run stops with NotCustomColumn.
std::vector<std::string> missing_param_columns(const ReportParameters& params,
                                               const std::vector<std::string>& template_columns);

// The lists workbook's sheet names, one per parameter row: the column name cut to 30
// characters (characters refused in sheet names replaced by "_"); a name already used,
// without regard to case, becomes the cut name + "_" + the row's position (cut further so
// that it fits 31 characters).
std::vector<std::string> custom_list_sheet_names(const Table& param_rows);

// The lists workbook, not yet saved: per parameter row, the rows of the general table whose
// cell in the column is exactly the value (text), every column; leftover sheets removed.
xlsx::Workbook create_for_custom_report(const Table& table, const Table& param_rows);

// The per-sheet count table: "Файл", "Лист", then one whole-number column per count column.
Table empty_sheet_counts(const std::vector<CountColumn>& count_columns);
// Appends the row of one collected sheet: its rows (after the counting option) whose cell
// in each count column's column is exactly its value.
void add_sheet_counts(Table& counts, const std::vector<CountColumn>& count_columns, const std::string& file,
                      const std::string& sheet, const Table& rows);

// One slice of the counts: the slice column's values (first appearance; ages and years by
// number with "Ошибочное значение!!!" last) by the count columns, then "Итого".
Table create_slice_report(const Table& table, std::string_view slice_column,
                          const std::vector<CountColumn>& count_columns);

// The sheets of "Свод по выбранным колонкам Статусов": "Общий свод", "Свод по файлам" and
// the four slices.
SheetMap custom_summary_sheets(const Table& table, const Table& sheet_counts,
                               const std::vector<CountColumn>& count_columns);

// How the customisable report words its failures.
inline constexpr std::string_view kCustomPathProblem =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kCustomTemplateColumns =
    "Проверьте названия колонок в первом листе эталонного файла, для работы программы\n требуются колонки: ";
inline constexpr report_messages::RunMessages kCustomRun{"create_local_report", kCustomPathProblem,
                                                         kCustomTemplateColumns};

// The whole run; every result is a file in `output_folder` or a message; a failure of its
// files goes on to the caller.
void create_local_report(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                         const std::filesystem::path& output_folder, const std::filesystem::path& params_path,
                         const std::optional<std::filesystem::path>& egisso_params, int counting_option,
                         DateTime reference_date, Reporter& reporter);

}  // namespace tarvena
