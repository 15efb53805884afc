// The summary workbooks of the report runs: summaries of the counting ("Подсчет_"), list
// ("Список_") and status ("Статус_") columns sliced five ways, the status overview "Сводка"
// and the per-column summary. The run calls, in its order:
//   write_counting_summaries  after the declined names (counting columns become numbers),
//   write_list_summaries      after the error file (returns the list counts for the overview),
//   write_status_summaries    after "Пол" became "Статус_Пол",
//   write_status_overview and write_column_summary last.
// The table-building functions are exposed as well, for the customisable report and tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "reports/slices.h"
#include "table/table.h"

namespace tarvena {

// Column families, recognised by a substring anywhere in the name.
inline constexpr std::string_view kCountingMark = "Подсчет_";
inline constexpr std::string_view kListMark = "Список_";
inline constexpr std::string_view kStatusMark = "Статус_";

// Result folders inside the output folder.
inline constexpr std::string_view kCountingFolder = "Своды по колонкам Подсчетов";
inline constexpr std::string_view kListFolder = "Своды по колонкам Списков";
inline constexpr std::string_view kStatusFolder = "Своды по колонкам Статусов";

// A summary workbook holds at most this many sheets; larger maps are written in chunks.
inline constexpr std::size_t kSheetsPerWorkbook = 252;

// The five slices of the summaries in their order. The status summaries slice by sex under
// the column's later name "Статус_Пол".
std::vector<Slice> summary_slices(std::string_view sex_column = "Пол");

// Names of the table's columns containing `mark`, in table order.
std::vector<std::string> columns_with(const Table& table, std::string_view mark);

// ---- Numbers -------------------------------------------------------------------------

// A cell reading as a decimal number (dot separator, blanks around it, exponent allowed)
// becomes that real number; anything else becomes the integer 0.
Cell convert_number(const Cell& value);

// Mean, sum, median, minimum, maximum and number of values; empty cells for no values.
struct NumberStats {
  Cell mean, sum, median, min, max;
  std::size_t count = 0;
};
NumberStats describe_numbers(const std::vector<double>& values);

// ---- Chunked writing -------------------------------------------------------------------

// The sheets every summary workbook removes before it is saved.
const std::vector<std::string>& leftover_sheet_names();

// The file names a map of `entries` sheets is written under: fewer than 252 entries give
// `plain_name` alone, more give numbered_prefix + "1.xlsx", numbered_prefix + "2.xlsx", …
std::vector<std::string> chunk_file_names(std::size_t entries, std::string_view plain_name,
                                          std::string_view numbered_prefix);
// Writes the map with the data-keyed writer (sheet names shortened and cleaned), in chunks
// of 252 sheets when it has 252 entries or more. An empty map writes nothing.
void write_chunked(SheetMap sheets, const std::filesystem::path& folder, std::string_view plain_name,
                   std::string_view numbered_prefix);

// ---- Counting columns ------------------------------------------------------------------

// Per counting column: the slice column, "Среднее", "Сумма", "Медиана", "Минимум",
// "Максимум", "Количество", one row per distinct slice value in ascending order.
SheetMap svod_counting_tables(const Table& table, std::string_view slice_column,
                              const std::vector<std::string>& counting_columns);
// Writes "Свод по " + caption + " от " + stamp + ".xlsx" (or chunks) into `folder`.
void create_svod_counting(const Table& table, std::string_view slice_column, std::string_view caption,
                          const std::vector<std::string>& counting_columns, const std::filesystem::path& folder,
                          std::string_view current_time);
// Run step: converts the counting columns of `table` to numbers in place and writes their
// summaries into "Своды по колонкам Подсчетов". Does nothing without counting columns.
void write_counting_summaries(Table& table, const std::filesystem::path& output_folder,
                              std::string_view current_time);

// ---- List columns ----------------------------------------------------------------------

// The pieces of a list cell: split at every "," and trimmed; an empty cell has none.
std::vector<std::string> list_pieces(const Cell& cell);

// One list column's distinct pieces in ascending order, and its counts table
// ("Показатель", "Значение": how often each piece occurs, in the same order).
struct ListColumnValues {
  std::string column;
  std::vector<std::string> values;
  Table counts;
};
using ListValues = std::vector<ListColumnValues>;
ListValues list_column_values(const Table& table, const std::vector<std::string>& list_columns);

// Column name without "Список_" + "_" + value → the rows whose list cell contains the value.
SheetMap list_data_map(const Table& table, const ListValues& values);

// Per list column: the slice column, then one column per value; one row per slice value
// (first appearance, or numeric for ages and years, written as text), then "Итого".
SheetMap svod_list_tables(const Table& table, std::string_view slice_column, const ListValues& values);
// Writes "Свод по " + caption + " " + stamp + ".xlsx" (or chunks) into `folder`.
void create_svod_list(const Table& table, std::string_view slice_column, std::string_view caption,
                      const std::filesystem::path& folder, std::string_view current_time, const ListValues& values);
// Run step: converts the list columns to text, writes the list data workbook and the list
// summaries into "Своды по колонкам Списков", and returns the list values for the status
// overview. Does nothing (and returns none) without list columns.
ListValues write_list_summaries(Table& table, const std::filesystem::path& output_folder,
                                std::string_view current_time);

// ---- Status columns --------------------------------------------------------------------

// Per status column other than the slice column, keyed by its name without "Статус_": a
// cross-table of slice values (ascending) by status values (ascending) with "Итого" totals.
SheetMap svod_status_tables(const Table& table, std::string_view slice_column,
                            const std::vector<std::string>& status_columns);
// The status columns with the text forms of their cells, made once for all slices.
struct StatusColumns {
  std::vector<std::string> names;
  std::vector<TextCodes> codes;
};
StatusColumns status_columns_of(const Table& table, std::vector<std::string> names);
SheetMap svod_status_tables(const Table& table, std::string_view slice_column, const StatusColumns& status_columns);
// Writes "Свод по " + caption + " " + stamp + ".xlsx" (or chunks) into `folder`.
void create_svod_status(const Table& table, std::string_view slice_column, std::string_view caption,
                        const StatusColumns& status_columns, const std::filesystem::path& folder,
                        std::string_view current_time);
// Run step: the status summaries of the five slices into "Своды по колонкам Статусов",
// a folder made even when there is nothing to put in it.
void write_status_summaries(const Table& table, const std::filesystem::path& output_folder,
                            std::string_view current_time);

// ---- Status overview -------------------------------------------------------------------

// Per distinct value of `group_column` (as text, ascending): "Показатель" the value,
// "Значение" the counts of studying, on leave, expelled and without status, worded by the
// counting option (0, 1 or 2).
Table create_value_str(const Table& table, std::string_view group_column, std::string_view status_column,
                       int counting_option);

// The standard report and the customisable report word the overview slightly differently.
enum class OverviewVariant { Standard, Custom };

struct OverviewInput {
  std::size_t study_groups = 0;  // sheets the collection counted
  int counting_option = 0;
  const ListValues* list_values = nullptr;  // from write_list_summaries
  OverviewVariant variant = OverviewVariant::Standard;
};
// The overview table ("Показатель", "Значение").
Table status_overview_table(const Table& table, const OverviewInput& input);
// Writes "Сводка от " + stamp + ".xlsx" into the output folder, the header rows of the
// status, counting and list columns painted in columns A and B.
void write_status_overview(const Table& table, const OverviewInput& input, const std::filesystem::path& output_folder,
                           std::string_view current_time);

// ---- Per-column summary ----------------------------------------------------------------

// The sheet titles of the per-column summary, one per column, unique and valid.
std::vector<std::string> column_summary_titles(const std::vector<std::string>& column_names);
// The values of a column (text form) with their row counts, most frequent first.
std::vector<std::pair<std::string, std::size_t>> column_value_counts(const Table& table, std::size_t column);
// Writes "Свод по каждой колонке таблицы от " + stamp + ".xlsx" into the output folder.
void write_column_summary(const Table& table, const std::filesystem::path& output_folder,
                          std::string_view current_time);

}  // namespace tarvena
