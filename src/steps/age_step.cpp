/*
 * Checks that the needed columns exist, reads the birth dates, adds the age columns, saves a
 * timestamped workbook and hands the widened table back. The inner functions do this work and let
 * exceptions pass; the public one turns every exception into a message and an empty result. Saving
 * comes before the return, so a failed save costs the caller the table too.
 */
#include "steps/age_step.h"

#include <system_error>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "rules/ages/age_categories.h"
#include "steps/age_summary.h"
#include "table/writers.h"

namespace tarvena::ages {

namespace {

void write_workbook(const Table& table, const std::filesystem::path& output_folder, const AgeRun& run) {
  // Reads the age columns by name, so add_age_columns must already have run on this table.
  const SheetMap summaries = age_summaries(table, run.person_column, run.names, run.adulthood_order);
  xlsx::Workbook workbook;
  if (run.table_sheet) {
    xlsx::Worksheet& sheet = workbook.add_sheet(*run.table_sheet);
    fill_sheet(sheet, table, false);
    set_text_widths(sheet);
  }
  add_age_summary_sheets(workbook, summaries);
  del_sheet(workbook, {"Sheet"});
  workbook.save(output_folder / to_path(run.file_prefix + current_time() + ".xlsx"));
}

Table with_ages(DateTime reference, std::string_view birth_column, Table table,
                const std::filesystem::path& output_folder, const AgeRun& run) {
  const auto require = [&](std::string_view column) {
    if (!table.has_column(column)) throw NotColumn(std::string(kNoColumnText) + " (" + std::string(column) + ")");
  };
  // The person column is checked first: when both are missing, the exception names that one.
  if (!run.person_column.empty()) require(run.person_column);
  require(birth_column);
  // A reference into the table's own storage, used only until the age columns are added below.
  std::vector<Cell>& birth_cells = table.cells(birth_column);
  std::vector<std::optional<DateTime>> births;
  births.reserve(birth_cells.size());
  // births stays parallel to the rows; a date that can't be read is an empty optional, not a
  // skipped row.
  for (const Cell& cell : birth_cells) births.push_back(run.read_birth(cell));
  for (std::size_t row = 0; row < birth_cells.size(); ++row) {
    birth_cells[row] = run.rewrite_birth(birth_cells[row], births[row]);
  }
  add_age_columns(table, births, reference, run.names);
  write_workbook(table, output_folder, run);
  return table;
}

}  // namespace

std::optional<Table> run_age_step(DateTime reference, std::string_view birth_column, Table table,
                                      const std::filesystem::path& output_folder, Reporter& reporter,
                                      const AgeRun& run) {
  try {
    return with_ages(reference, birth_column, std::move(table), output_folder, run);
  } catch (const NotColumn& e) {
    // The column's name in parentheses reaches the log only; the user sees the general text.
    log::failure(run.module, e);
    reporter.error(kNoColumnText);
  } catch (const std::exception& e) {
    if (is_path_problem(e)) {
      // Path problems get advice for the user and no log record.
      reporter.error(run.path_problem_text);
    } else {
      log::failure(run.module, e);
      reporter.error(kFailureText);
    }
  } catch (...) {
    log::current_failure(run.module);
    reporter.error(kFailureText);
  }
  return std::nullopt;
}

}  // namespace tarvena::ages
