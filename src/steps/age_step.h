// The age step: the nine age columns, the rewritten birth-date column and the workbook
// of age summaries. The report runs call it with the defaults (the step "Свод по возрастам");
// the birth-date tab calls it with its own column names, readers and workbook (AgeRun).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/reporter.h"
#include "rules/ages/age_categories.h"
#include "steps/age_summary.h"
#include "table/table.h"

namespace tarvena::ages {

inline constexpr std::string_view kModule = "tarvena_processing_date";
inline constexpr std::string_view kNoColumnText = "В таблице нет такой колонки!\nПроверьте написание названия колонки";
inline constexpr std::string_view kPathProblemText =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kFailureText = "Возникла ошибка!!! Подробности ошибки в файле error.log";

// How one run of the age operation reads, names, counts and writes. The defaults are the
// report runs' age step.
struct AgeRun {
  AgeColumnNames names = kAgeColumns;
  // Summaries count the rows of each value whose cell in this column is not empty; with an
  // empty name they count every row.
  std::string_view person_column = "ФИО";
  SummaryOrder adulthood_order = SummaryOrder::Ascending;
  // A row's birth date from its birth-date cell.
  std::function<std::optional<DateTime>(const Cell&)> read_birth = read_birth_date;
  // What the birth-date cell becomes afterwards, from the cell and its reading.
  std::function<Cell(const Cell&, const std::optional<DateTime>&)> rewrite_birth =
      [](const Cell& cell, const std::optional<DateTime>&) { return Cell(checked_birth_text(cell)); };
  // The workbook: this name + current_time() + ".xlsx". With `table_sheet` set, the result
  // table comes first on a sheet of that name, widths fitted to its texts.
  std::string file_prefix = "Свод по возрастам от ";
  std::optional<std::string> table_sheet;
  std::string_view module = kModule;
  std::string_view path_problem_text = kPathProblemText;
};

// Adds the nine age columns for the reference date (its year, month and day) to a table
// with the person column (when the run names one) and the birth-date column, rewrites the
// birth-date column, writes the run's workbook into `output_folder`, and returns the table.
// On a failure shows its message (and writes the failure record where the failure calls for
// one) and returns nothing.
std::optional<Table> run_age_step(DateTime reference, std::string_view birth_column, Table table,
                                      const std::filesystem::path& output_folder, Reporter& reporter,
                                      const AgeRun& run = {});

}  // namespace tarvena::ages
