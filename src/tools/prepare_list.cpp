#include "tools/prepare_list.h"

#include <algorithm>
#include <future>
#include <unordered_map>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/cells/mixing.h"
#include "rules/cells/passport.h"
#include "rules/cells/snils.h"
#include "rules/dates/date_reading.h"
#include "steps/check_workbooks.h"
#include "table/column_numbers.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "xlsx/write_xml.h"
#include "tools/column_conversion.h"
#include "tools/prepare_list_rules.h"

namespace tarvena::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxReportColumns = 252;

// A failure while a value is converted: its own message and a failure record.
class ValueFailure : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "ValueFailure"; }
};

// A condition the user must fix, shown with its message once recorded.
class ListRefused : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "ListRefused"; }
};

template <typename Rule>
void apply(std::vector<Cell>& cells, Rule rule) {
  for (Cell& cell : cells) cell = rule(std::move(cell));
}

void apply_kind(std::vector<Cell>& cells, ColumnKind kind, DateTime today) {
  switch (kind) {
    case ColumnKind::Name: apply(cells, check_name); break;
    case ColumnKind::Date: apply(cells, [today](Cell cell) { return check_date(std::move(cell), today); }); break;
    case ColumnKind::Snils: apply(cells, rules::check_snils); break;
    case ColumnKind::Inn: apply(cells, check_inn); break;
    case ColumnKind::PassportSeries: apply(cells, rules::check_series_passport); break;
    case ColumnKind::PassportNumber: apply(cells, rules::check_number_passport); break;
    case ColumnKind::PassportSeriesAndNumber: apply(cells, rules::check_series_and_number_passport); break;
    case ColumnKind::SubdivisionCode: apply(cells, check_code_passport); break;
    case ColumnKind::Phone: apply(cells, check_phone_number); break;
    case ColumnKind::Email: apply(cells, check_email); break;
  }
}

constexpr ColumnKind kRuleOrder[] = {ColumnKind::Name,           ColumnKind::Date,           ColumnKind::Snils,
                                     ColumnKind::Inn,            ColumnKind::PassportSeries, ColumnKind::PassportNumber,
                                     ColumnKind::PassportSeriesAndNumber,
                                     ColumnKind::SubdivisionCode, ColumnKind::Phone,         ColumnKind::Email};

// ---- Duplicates over several columns ----------------------------------------------------------

// For each row, the largest k such that another row has the same values at the first k
// positions (0 when none has). The rows sharing the first k values with another row are
// those whose level is k or more, since rows that agree on k + 1 positions agree on k: the
// partition of the rows is refined one position at a time, each step linear in the rows,
// and a position already used refines nothing. An empty cell differs from every text.
std::vector<std::size_t> shared_levels(const Table& table, const std::vector<long long>& positions) {
  const std::size_t rows = table.row_count();
  std::vector<std::size_t> levels(rows, 0);
  std::vector<std::uint32_t> group(rows, 0);
  std::vector<std::uint32_t> sizes;
  std::vector<bool> used(table.column_count(), false);
  std::unordered_map<std::string, std::uint32_t> ids;
  std::string key;
  for (std::size_t k = 1; k <= positions.size(); ++k) {
    const auto column = static_cast<std::size_t>(positions[k - 1]);
    if (!used[column]) {
      used[column] = true;
      ids.clear();
      const auto& cells = table.column(column).cells;
      for (std::size_t row = 0; row < rows; ++row) {
        const Cell& cell = cells[row];
        key.assign(reinterpret_cast<const char*>(&group[row]), sizeof group[row]);
        key += cell.is_empty() ? '\x01' : '\x02';
        if (cell.is_text()) {
          key += cell.as_text();
        } else if (!cell.is_empty()) {
          key += cell.to_text();
        }
        group[row] = ids.try_emplace(key, static_cast<std::uint32_t>(ids.size())).first->second;
      }
      sizes.assign(ids.size(), 0);
      for (const std::uint32_t g : group) ++sizes[g];
    }
    bool any = false;
    for (std::size_t row = 0; row < rows; ++row) {
      if (sizes.empty() || sizes[group[row]] < 2) continue;
      levels[row] = k;
      any = true;
    }
    if (!any) break;  // finer partitions share nothing either
  }
  return levels;
}

// The number of sheets of the duplicates over several columns: one per k from 1 to the
// highest level.
std::size_t duplicates_sheet_count(const std::vector<std::size_t>& levels) {
  return levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
}

std::string too_many_duplicate_sheets_text(std::size_t sheets) {
  return "Дубли по нескольким колонкам заняли бы " + std::to_string(sheets) +
         " листов, а в одной книге Excel их может быть не больше " + std::to_string(kMaxSheets) +
         ".\nВведите меньше номеров колонок.";
}

Table duplicates_sheet(const Table& table, const std::vector<std::size_t>& rows, const std::vector<long long>& used,
                       Reporter& reporter) {
  Table found = table.take_rows(rows);
  std::vector<Cell> numbers;
  numbers.reserve(rows.size());
  for (std::size_t row = 0; row < found.row_count(); ++row) {
    numbers.push_back(Cell::of_int(check_workbooks::source_row_number(found, row)));
  }
  // Each column once, however often the entry names it.
  std::vector<std::size_t> columns;
  std::vector<bool> named(found.column_count(), false);
  for (const long long position : used) {
    if (!named[static_cast<std::size_t>(position)]) columns.push_back(static_cast<std::size_t>(position));
    named[static_cast<std::size_t>(position)] = true;
  }
  convert_columns_to_str(found, columns, reporter);
  // An ID longer than a cell holds is cut when written; building it further would only
  // cost time and memory in proportion to the number of positions.
  constexpr std::size_t kIdBytes = 4 * xlsx::kMaxCellTextLength;
  std::vector<std::string> ids(found.row_count());
  for (std::size_t row = 0; row < ids.size(); ++row) {
    for (std::size_t i = 0; i < used.size() && ids[row].size() <= kIdBytes; ++i) {
      if (i > 0) ids[row] += '_';
      ids[row] += found.at(row, static_cast<std::size_t>(used[i])).as_text();
    }
  }
  // Rows of one ID together, IDs in order of first appearance.
  std::unordered_map<std::string_view, std::size_t> group_of;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t row = 0; row < ids.size(); ++row) {
    const auto [it, added] = group_of.emplace(ids[row], groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(row);
  }
  // The sheet's rows: each group's rows, then an empty row. Built column by column, each
  // cell of `found` moved once.
  constexpr std::size_t kSeparator = SIZE_MAX;
  std::vector<std::size_t> order;
  order.reserve(rows.size() + groups.size());
  for (const auto& group : groups) {
    order.insert(order.end(), group.begin(), group.end());
    order.push_back(kSeparator);
  }
  const auto arranged = [&](const auto& cell_of) {
    std::vector<Cell> cells;
    cells.reserve(order.size());
    for (const std::size_t row : order) cells.push_back(row == kSeparator ? Cell() : cell_of(row));
    return cells;
  };
  Table sheet;
  sheet.append_column(std::string(kDuplicateRowNumber), arranged([&](std::size_t row) { return numbers[row]; }));
  sheet.append_column(std::string(kDuplicateId), arranged([&](std::size_t row) { return Cell(std::move(ids[row])); }));
  for (auto& column : found.columns()) {
    auto& cells = found.cells(column.name);
    sheet.append_column(column.name, arranged([&](std::size_t row) { return std::move(cells[row]); }));
  }
  return sheet;
}

// ---- The run --------------------------------------------------------------------------------

Table read_list(const fs::path& workbook) {
  ReadOptions options;
  options.mode = ReadMode::Text;
  return read_sheet(workbook, options);
}

// The entry as positions within the table; throws ListRefused with the entry's message.
std::vector<long long> entry_positions(std::string_view entry, std::size_t column_count) {
  std::vector<long long> positions = prepare_entry_str(entry);
  if (positions.empty()) throw ListRefused(std::string(kNoNumbersText));
  for (const long long position : positions) {
    if (position < 0 || static_cast<std::size_t>(position) >= column_count) throw ListRefused(std::string(kNumberBeyondText));
  }
  return positions;
}

std::string too_many_columns_text(std::size_t count) {
  return "В таблице " + std::to_string(count) +
         " колонок. Проверить каждую колонку на дубликаты или на смешение русских и английских букв можно в таблице "
         "не больше чем из " +
         std::to_string(kMaxReportColumns) + " колонок.\nСнимите эти галочки или уменьшите количество колонок.";
}

void save_empty_workbook(const fs::path& file) { xlsx::Workbook().save(file); }

// The list's name within a file name that starts with `prefix` and ends with `ending`,
// cut to the file system's limit.
std::string fitted(std::string_view prefix, const std::string& name, std::string_view ending) {
  return std::string(prefix) + fit_file_name(name, ending, 255 - prefix.size());
}

SheetMap duplicates_by_columns(const Table& table, const std::vector<long long>& positions,
                               const std::vector<std::size_t>& levels, Reporter& reporter) {
  SheetMap sheets;
  for (std::size_t count = duplicates_sheet_count(levels); count >= 1; --count) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < levels.size(); ++row) {
      if (levels[row] >= count) rows.push_back(row);
    }
    const std::vector<long long> used(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(count));
    sheets.set(std::to_string(count), duplicates_sheet(table, rows, used, reporter));
  }
  return sheets;
}

void write_outputs(const Table& table, const fs::path& folder, const PrepareListOptions& options,
                   const std::vector<long long>& positions, const std::vector<std::size_t>& levels,
                   const std::string& name, Reporter& reporter) {
  const std::string stamp = current_time();
  const std::vector<std::string> columns = table.column_names();
  // The duplicates workbook repeats whole rows once per column and takes most of the time:
  // it is written on another thread while the other workbooks are written here. The table
  // is only read from now on; leaving this function waits for every thread, a failure
  // included.
  std::future<void> duplicates;
  if (options.duplicates_per_column) {
    duplicates = std::async(std::launch::async, [&] {
      check_workbooks::write_duplicates_workbook(
          table, columns,
          check_workbooks::shortened_sheet_names(check_workbooks::kShortNameLength,
                                                 check_workbooks::NameChars::Streaming),
          folder, stamp);
    });
  }
  if (options.mixing) check_workbooks::write_mixing_workbook(table, folder, stamp);
  check_workbooks::write_counts_workbook(table, check_workbooks::numbered_sheet_names(), folder, stamp);
  // The duplicates over several columns are found here (the reporter is this thread's) and
  // their workbook is written on another thread too.
  std::future<void> by_columns;
  if (options.duplicates_by_columns) {
    by_columns = std::async(std::launch::async,
                            [&folder, &stamp, sheets = duplicates_by_columns(table, positions, levels, reporter)] {
                              if (sheets.empty()) {
                                save_empty_workbook(folder / to_path("Дублей не обнаружено.xlsx"));
                                return;
                              }
                              xlsx::Workbook workbook = check_workbooks::write_df_to_excel_error_prep_list(sheets);
                              del_sheet(workbook, {"Sheet"});
                              workbook.save(folder / to_path("Дубли по нескольким колонкам " + stamp + ".xlsx"));
                            });
  }
  SheetMap processed;
  processed.set("Лист1", table);
  xlsx::Workbook workbook = check_workbooks::write_df_highlighting_error_to_excel(processed);
  del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
  workbook.save(folder / to_path(fitted("Обработанный ", name, " " + stamp + ".xlsx") + " " + stamp + ".xlsx"));

  const fs::path errors = folder / to_path(fitted("Ошибки ", name, ".xlsx") + ".xlsx");
  if (!check_workbooks::write_error_workbook(
          table, check_workbooks::shortened_sheet_names(27, check_workbooks::NameChars::InMemory), errors)) {
    save_empty_workbook(folder / to_path(fitted("Ошибок ", name, ".xlsx") + ".xlsx"));
  }
  if (duplicates.valid()) duplicates.get();
  if (by_columns.valid()) by_columns.get();
}

void run(const fs::path& workbook, const fs::path& folder, const PrepareListOptions& options, Reporter& reporter) {
  Table table;
  try {
    table = read_list(workbook);
  } catch (const std::exception&) {
    reporter.error(kListUnreadableText, kToolsTitle);
    return;
  }
  if (table.row_count() == 0) {
    // An empty list gives no result, and replaces no error workbook of an earlier run.
    reporter.warning(kListEmptyText, kToolsTitle);
    return;
  }
  std::vector<long long> positions;
  if (options.duplicates_by_columns) positions = entry_positions(options.columns_entry, table.column_count());
  if ((options.duplicates_per_column || options.mixing) && table.column_count() > kMaxReportColumns) {
    throw ListRefused(too_many_columns_text(table.column_count()));
  }
  try {
    process_list(table, rules::today());
  } catch (const std::exception& e) {
    throw ValueFailure("Ошибка при обработке значения " + std::string(e.what()));
  }
  // Refused before anything is written when the duplicates would need more sheets than a
  // workbook takes.
  std::vector<std::size_t> levels;
  if (options.duplicates_by_columns) {
    levels = shared_levels(table, positions);
    if (const std::size_t sheets = duplicates_sheet_count(levels); sheets > kMaxSheets) {
      throw ListRefused(too_many_duplicate_sheets_text(sheets));
    }
  }
  write_outputs(table, folder, options, positions, levels, list_name(workbook), reporter);
  reporter.info(kListDoneText);
}

}  // namespace

void process_list(Table& table, DateTime today) {
  std::vector<std::vector<ColumnKind>> kinds;
  kinds.reserve(table.column_count());
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    apply(table.column(col).cells, clean_cell);
    kinds.push_back(column_kinds(table.column_name(col)));
  }
  for (const ColumnKind kind : kRuleOrder) {
    for (std::size_t col = 0; col < table.column_count(); ++col) {
      if (std::find(kinds[col].begin(), kinds[col].end(), kind) != kinds[col].end()) {
        apply_kind(table.column(col).cells, kind, today);
      }
    }
  }
  for (std::size_t col = 0; col < table.column_count(); ++col) apply(table.column(col).cells, rules::check_mixing);
}

SheetMap duplicates_by_columns(const Table& table, const std::vector<long long>& positions, Reporter& reporter) {
  return duplicates_by_columns(table, positions, shared_levels(table, positions), reporter);
}

std::string list_name(const fs::path& workbook) {
  std::string name = to_utf8(workbook.filename());
  std::size_t cut = name.find(".xlsx");
  if (cut == std::string::npos) cut = name.find(".xlsm");
  return cut == std::string::npos ? name : name.substr(0, cut);
}

void prepare_list(const fs::path& workbook, const fs::path& output_folder, const PrepareListOptions& options,
                  Reporter& reporter) {
  try {
    run(workbook, output_folder, options, reporter);
  } catch (const ListRefused& e) {
    log::failure(kPrepareListModule, e);
    reporter.error(e.what());
  } catch (const ValueFailure& e) {
    log::failure(kPrepareListModule, e);
    reporter.error(e.what());
  }
}

}  // namespace tarvena::tools
