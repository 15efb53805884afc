/*
 * Runs the age step on one table taken by value and turns each failure into a message for the
 * reporter. The birth cells are parsed once into dates; the dates fill the age columns, the
 * summary workbook is counted from the table with those columns, and only then is the birth column
 * rewritten as checked text. The caller gets the table only if the workbook was written; otherwise
 * it gets nullopt.
 */
#include "rules/ages/processing_date.h"

#include <system_error>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "rules/ages/age_categories.h"
#include "rules/ages/age_summary.h"

namespace tarvena::ages {

namespace {

constexpr std::string_view kPersonColumn = "ФИО";

Table with_ages(DateTime reference, std::string_view birth_column, Table table,
                const std::filesystem::path& output_folder) {
  for (std::string_view column : {kPersonColumn, birth_column}) {
    if (!table.has_column(column)) throw NotColumn(std::string(kNoColumnText) + " (" + std::string(column) + ")");
  }
  // A copy, because the last loop overwrites this column while it still reads the values as they
  // came.
  const std::vector<Cell> birth_cells = table.cells(birth_column);
  std::vector<std::optional<DateTime>> births;
  births.reserve(birth_cells.size());
  for (const Cell& cell : birth_cells) births.push_back(read_birth_date(cell));
  add_age_columns(table, births, reference);

  const std::string file_name = "Свод по возрастам от " + current_time() + ".xlsx";
  write_age_summary(age_summaries(table, kPersonColumn), output_folder / to_path(file_name));

  std::vector<Cell>& checked = table.cells(birth_column);
  for (std::size_t row = 0; row < checked.size(); ++row) checked[row] = Cell(checked_birth_text(birth_cells[row]));
  return table;
}

}  // namespace

std::optional<Table> proccessing_date(DateTime reference, std::string_view birth_column, Table table,
                                      const std::filesystem::path& output_folder, Reporter& reporter) {
  // NotColumn is caught first so that a missing column gets its own message.
  try {
    return with_ages(reference, birth_column, std::move(table), output_folder);
  } catch (const NotColumn& e) {
    log::failure(kModule, e);
    reporter.error(kNoColumnText);
  } catch (const std::exception& e) {
    // A path problem is shown to the user without a failure record.
    if (is_path_problem(e)) {
      reporter.error(kPathProblemText);
    } else {
      log::failure(kModule, e);
      reporter.error(kFailureText);
    }
  } catch (...) {
    log::current_failure(kModule);
    reporter.error(kFailureText);
  }
  return std::nullopt;
}

}  // namespace tarvena::ages
