/*
 * Joins two sheets on key columns listed in a parameters workbook, keeping unmatched rows of both
 * sides. merging_two_tables reads the inputs and calls run_pass twice, first with keys that ignore
 * case and spaces, then with exact keys. A pass appends a key column to each table, numbers the
 * distinct keys with group_keys, checks the size limits, and has plan_join list row pairs. The
 * writers never copy joined rows: they look cells up through RowPair indices and OutputColumn
 * sources. Keys are held as views into the tables, so the tables must stay unchanged from grouping
 * until writing ends.
 */
#include "tools/join_tables.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/dates/date_reading.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "tools/column_conversion.h"
#include "xlsx/workbook.h"

namespace tarvena::tools {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kDateFailure = "Не удалось конвертировать дату.Проверьте значение ячейки!!!";
constexpr std::string_view kFromFirst = "Данные из первой таблицы";
constexpr std::string_view kFromSecond = "Данные из второй таблицы";
constexpr std::string_view kFromBoth = "Совпадающие данные";
// Stands for "no row on this side". Being the largest 32-bit value, it lies far beyond the row
// numbers of a worksheet.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// A key position past a table's last column: the run ends with the general failure after
// the column messages.
class KeyColumnOutOfRange : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "KeyColumnOutOfRange"; }
};

// Zero-based column positions in the order the parameters list them. That order is also the order
// of the parts within a key, so the lists for the two tables have to correspond entry by entry.
struct KeyPositions {
  std::vector<std::size_t> first;
  std::vector<std::size_t> second;
};

// For the exact pass join_file and updated_file start as beginnings of names; run_pass appends the
// time and ending. That is why run_pass takes the pass by non-const reference.
struct Pass {
  bool loose = true;
  std::string description;  // in the file names
  std::string duplicates_file;
  std::string join_file;
  std::string updated_file;
};

// One row of the join: a row of each table, kNone where the table has none.
struct RowPair {
  std::uint32_t first = kNone;
  std::uint32_t second = kNone;
};

// Holds row indices and flags, no cell data, so a many-to-many join costs eight bytes of indices
// per resulting row here.
struct JoinPlan {
  std::vector<RowPair> rows;               // in join order
  std::vector<bool> first_repeats;         // per table-1 row: its key occurs more than once in table 1
  std::vector<bool> second_repeats;
};

// ---- Reading ----------------------------------------------------------------------------

bool read_data(const std::filesystem::path& file, const std::string& sheet, std::string_view no_sheet_text,
               Table& table, Reporter& reporter) {
  ReadOptions options;
  options.sheet = sheet;
  options.missing_markers = false;
  try {
    table = read_sheet(file, options);
    return true;
  } catch (const SheetNotFound&) {
    reporter.error(no_sheet_text, kToolsTitle);
  } catch (const Error&) {
    reporter.error(join_messages::kUnreadableFile, kToolsTitle);
  }
  return false;
}

// The key positions of both tables; nothing when the parameters workbook is refused (its
// message shown).
std::optional<KeyPositions> read_key_positions(const std::filesystem::path& params_file, Reporter& reporter) {
  Table params;
  try {
    ReadOptions options;
    // The parameters sheet has no header line, so its first line is read as data and a number
    // there counts.
    options.header = false;
    options.mode = ReadMode::Typed;
    options.missing_markers = false;
    params = read_sheet(params_file, options);
  } catch (const Error&) {
    reporter.error(join_messages::kUnreadableParams, kToolsTitle);
    return std::nullopt;
  }
  // Shows and logs one text, then yields nullopt, so a refusal can be returned directly from the
  // checks below.
  const auto refuse = [&](std::string_view text) {
    reporter.error(text);
    log::failure(kJoinTablesModule, NotColumn(std::string(text)));
    return std::nullopt;
  };
  if (params.column_count() < 2) return refuse(join_messages::kNoColumn);
  KeyPositions keys;
  // The sheet's first column lists key columns of table 1 and its second those of table 2; further
  // columns are ignored.
  for (const std::size_t side : {0u, 1u}) {
    const std::vector<std::int64_t> numbers = convert_params_columns_to_int(params.column(side).cells);
    if (numbers.empty()) return refuse(join_messages::kNoColumn);
    auto& positions = side == 0 ? keys.first : keys.second;
    for (const std::int64_t number : numbers) {
      if (number < 0) return refuse(join_messages::negative_column(number));
      // Users count columns from 1, so 3 becomes position 2. Zero cannot arrive here, because
      // convert_params_columns_to_int drops it; otherwise the subtraction would wrap to a huge
      // position.
      positions.push_back(static_cast<std::size_t>(number - 1));
    }
  }
  return keys;
}

// ---- Keys -------------------------------------------------------------------------------

bool is_date_column(std::string_view name) { return text::contains(text::to_lower(name), "дата"); }

// Prepares the key cells of one table for a pass and appends the key column; the other
// columns stay as read.
void add_key_column(Table& table, const std::vector<std::size_t>& positions, bool loose, Reporter& reporter,
                    std::size_t& bad_positions) {
  // The count is added to, not replaced, so it covers both tables when run_pass calls this twice.
  bad_positions += loose ? convert_columns_to_str(table, positions, reporter)
                         : convert_columns_to_str_precise(table, positions, reporter);
  // Stops before the positions are used as indices. After a bad position in table 1, table 2 still
  // goes through the conversion above, so its column messages appear too.
  if (bad_positions > 0) return;
  std::vector<bool> normalised(table.column_count(), false);
  for (const std::size_t position : positions) {
    // A column may be listed twice in the parameters; the flag makes its dates be converted once.
    if (normalised[position] || !is_date_column(table.column_name(position))) continue;
    normalised[position] = true;
    for (Cell& cell : table.column(position).cells) cell = Cell(join_date_key(cell.text_or_empty()));
  }
  std::vector<Cell> keys(table.row_count());
  // The views are refilled for each row and point into the table's cells. The finished keys own
  // their text, so they do not depend on these cells later.
  std::vector<std::string_view> parts(positions.size());
  for (std::size_t row = 0; row < table.row_count(); ++row) {
    for (std::size_t i = 0; i < positions.size(); ++i) parts[i] = table.at(row, positions[i]).text_or_empty();
    keys[row] = Cell(loose ? loose_key(parts) : exact_key(parts));
  }
  for (const std::string_view name : {kJoinMarker, kJoinKey}) {
    // Columns of these names may already be in an input and would clash with the ones the join
    // adds. They are dropped after the keys are built, because removing a column shifts the
    // positions to its right.
    if (table.has_column(name)) table.drop_column(name);
  }
  table.append_column(std::string(kJoinKey), std::move(keys));
}

// ---- The join plan: a hash join in the order of first appearance ---------------------------

struct KeyGroups {
  std::vector<std::uint32_t> group_of_first;   // per table-1 row
  std::vector<std::uint32_t> group_of_second;  // per table-2 row
  std::vector<std::uint32_t> first_count;      // per group
  std::vector<std::uint32_t> second_count;
  std::vector<std::string_view> key;           // per group
};

KeyGroups group_keys(const Table& first, const Table& second) {
  KeyGroups groups;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(first.row_count() + second.row_count());
  const auto assign = [&](const Table& table, std::vector<std::uint32_t>& group_of, bool is_first) {
    const auto& keys = table.cells(kJoinKey);
    group_of.resize(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
      const std::string_view key = keys[row].text_or_empty();
      // The number offered is the next free one; it is ignored if the key is already known. Both
      // calls of the lambda share the map, which is how equal keys from the two tables meet in one
      // group.
      const auto [it, added] = ids.try_emplace(key, static_cast<std::uint32_t>(groups.key.size()));
      if (added) {
        groups.key.push_back(key);
        // Both counts get an entry for a new key, whichever table brought it, so the per-group
        // vectors keep equal lengths and a missing side reads as 0.
        groups.first_count.push_back(0);
        groups.second_count.push_back(0);
      }
      group_of[row] = it->second;
      ++(is_first ? groups.first_count : groups.second_count)[it->second];
    }
  };
  // Table 1 goes first, so its keys get the lower numbers and keys found in table 2 alone follow.
  // The join's row order rests on this.
  assign(first, groups.group_of_first, true);
  assign(second, groups.group_of_second, false);
  return groups;
}

std::size_t rows_of_group(const KeyGroups& groups, std::size_t g) {
  const std::size_t a = groups.first_count[g];
  const std::size_t b = groups.second_count[g];
  // Matching rows combine each with each: 3 and 4 rows give 12. If one side has none, the other's
  // rows stay single, so 3 and 0 give 3.
  return a > 0 && b > 0 ? a * b : a + b;
}

// The rows of each group, group after group, in table order (a counting sort).
std::vector<std::uint32_t> rows_by_group(const std::vector<std::uint32_t>& group_of,
                                         const std::vector<std::uint32_t>& counts, std::vector<std::size_t>& start) {
  // One extra entry lets start[g] to start[g + 1] bound any group, including the last and those
  // without rows in this table.
  start.assign(counts.size() + 1, 0);
  for (std::size_t g = 0; g < counts.size(); ++g) start[g + 1] = start[g] + counts[g];
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  std::vector<std::uint32_t> rows(group_of.size());
  // For group_of {0, 1, 0} and counts {2, 1, 0}, start is {0, 2, 3, 3} and the rows come out as
  // {0, 2, 1}: group 0 has rows 0 and 2, group 1 has row 1. Advancing `next` per group keeps table
  // order within it.
  for (std::size_t row = 0; row < group_of.size(); ++row) rows[next[group_of[row]]++] = static_cast<std::uint32_t>(row);
  return rows;
}

JoinPlan plan_join(const KeyGroups& groups) {
  JoinPlan plan;
  std::vector<std::size_t> start1, start2;
  const auto rows1 = rows_by_group(groups.group_of_first, groups.first_count, start1);
  const auto rows2 = rows_by_group(groups.group_of_second, groups.second_count, start2);
  std::size_t total = 0;
  // The exact size is reserved up front, so a large join does not reallocate while growing.
  for (std::size_t g = 0; g < groups.key.size(); ++g) total += rows_of_group(groups, g);
  plan.rows.reserve(total);
  for (std::size_t g = 0; g < groups.key.size(); ++g) {
    const bool in_first = groups.first_count[g] > 0;
    const bool in_second = groups.second_count[g] > 0;
    // With keys A, B, A and B, C the plan is (0, none), (2, none) for A, (1, 0) for B and (none,
    // 1) for C.
    if (in_first && in_second) {
      for (std::size_t i = start1[g]; i < start1[g + 1]; ++i) {
        for (std::size_t j = start2[g]; j < start2[g + 1]; ++j) plan.rows.push_back({rows1[i], rows2[j]});
      }
    } else if (in_first) {
      for (std::size_t i = start1[g]; i < start1[g + 1]; ++i) plan.rows.push_back({rows1[i], kNone});
    } else {
      for (std::size_t j = start2[g]; j < start2[g + 1]; ++j) plan.rows.push_back({kNone, rows2[j]});
    }
  }
  // Looks at counts within one table, so a key that occurs once in each table is a match and not a
  // repeat.
  const auto repeats = [](const std::vector<std::uint32_t>& group_of, const std::vector<std::uint32_t>& counts) {
    std::vector<bool> out(group_of.size());
    for (std::size_t row = 0; row < group_of.size(); ++row) out[row] = counts[group_of[row]] > 1;
    return out;
  };
  plan.first_repeats = repeats(groups.group_of_first, groups.first_count);
  plan.second_repeats = repeats(groups.group_of_second, groups.second_count);
  return plan;
}

// The refusal of a join too big for a sheet, naming the key that gives the most rows.
std::optional<std::string> oversize_refusal(const KeyGroups& groups, const Pass& pass) {
  std::size_t total = 0;
  std::size_t worst = 0;
  for (std::size_t g = 0; g < groups.key.size(); ++g) {
    total += rows_of_group(groups, g);
    // The strict comparison keeps the earliest group when several give equally many rows.
    if (rows_of_group(groups, g) > rows_of_group(groups, worst)) worst = g;
  }
  // Also covers the case of no groups, where the total is 0 and there is no key to look up below.
  if (total <= kMaxJoinRows) return std::nullopt;
  // A key of thousands of columns is shown by its beginning.
  constexpr std::size_t kShownKeyLength = 200;
  std::string key = text::first_chars(groups.key[worst], kShownKeyLength);
  // first_chars limits characters while the sizes are bytes; a shorter byte size still tells that
  // something was cut off.
  if (key.size() < groups.key[worst].size()) key += "…";
  return join_messages::too_many_rows(pass.description, total, key, groups.first_count[worst],
                                      groups.second_count[worst]);
}

// ---- Writing ----------------------------------------------------------------------------

// Where a column of an output sheet takes its cells from.
struct Source {
  // First and Second take the cell from their own table, SecondUnlessBlank uses both column
  // indices, and Marker uses neither. An index that a kind does not need stays 0.
  enum class Kind : std::uint8_t { First, Second, Marker, SecondUnlessBlank } kind;
  std::size_t first = 0;   // column in table 1
  std::size_t second = 0;  // column in table 2
};

struct OutputColumn {
  std::string name;
  Source source;
};

struct JoinTables {
  const Table& first;
  const Table& second;
};

bool is_blank_value(const Cell& cell) {
  const std::string_view text = cell.text_or_empty();
  // A single space counts as blank too, so such a cell in table 2 does not hide table 1's value.
  return cell.is_empty() || text.empty() || text == " ";
}

const Cell* source_cell(const JoinTables& tables, const Source& source, const RowPair& pair) {
  // The column index that a kind ignores is still looked up, as 0. That is a real column, because
  // each table has at least its appended key column.
  const Cell* first = pair.first == kNone ? nullptr : &tables.first.at(pair.first, source.first);
  const Cell* second = pair.second == kNone ? nullptr : &tables.second.at(pair.second, source.second);
  switch (source.kind) {
    case Source::Kind::First: return first;
    case Source::Kind::Second: return second;
    case Source::Kind::SecondUnlessBlank:
      // A row of table 1 alone shows table 1's value. When both rows exist, a blank in table 2
      // gives way to table 1; a row of table 2 alone shows its own cell even if blank, having
      // nothing to fall back on.
      if (second == nullptr) return first;
      if (first != nullptr && is_blank_value(*second)) return first;
      return second;
    case Source::Kind::Marker: return nullptr;
  }
  return nullptr;
}

std::string_view marker_of(const RowPair& pair) {
  if (pair.first == kNone) return kFromSecond;
  return pair.second == kNone ? kFromFirst : kFromBoth;
}

void write_join_sheet(xlsx::Worksheet& sheet, const JoinTables& tables, const std::vector<OutputColumn>& columns,
                      const std::vector<RowPair>& rows, xlsx::StyleId header_style = xlsx::kDefaultStyle) {
  for (std::size_t c = 0; c < columns.size(); ++c) sheet.write_text(0, static_cast<std::uint32_t>(c), columns[c].name, header_style);
  std::uint32_t line = 1;
  for (const RowPair& pair : rows) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const auto col = static_cast<std::uint32_t>(c);
      // The marker depends on which sides the pair has, not on a cell, so it is handled before
      // source_cell, which has nothing to return for it.
      if (columns[c].source.kind == Source::Kind::Marker) {
        sheet.write_text(line, col, marker_of(pair));
        continue;
      }
      const Cell* cell = source_cell(tables, columns[c].source, pair);
      if (cell == nullptr || cell->is_empty()) continue;
      if (cell->is_text()) {
        if (!cell->as_text().empty()) sheet.write_text(line, col, cell->as_text());
      } else {
        // Non-text cells are written in text form too, so no cell of these sheets is numeric.
        sheet.write_text(line, col, cell->to_text());
      }
    }
    ++line;
  }
}

std::vector<RowPair> rows_where(const std::vector<RowPair>& rows, bool want_first, bool want_second) {
  std::vector<RowPair> out;
  for (const RowPair& pair : rows) {
    // Each side must match exactly: (true, false) selects rows of table 1 without a partner, not
    // every row of table 1. Calls with (true, false), (false, true) and (true, true) therefore
    // split the join without overlap.
    if ((pair.first != kNone) == want_first && (pair.second != kNone) == want_second) out.push_back(pair);
  }
  return out;
}

// The columns of the join: table 1's (key last) marked "_x" where table 2 has the same
// header, then table 2's without its key marked "_y", then the marker.
std::vector<OutputColumn> join_columns(const Table& first, const Table& second) {
  std::vector<OutputColumn> columns;
  const auto shared = [](const Table& other, const std::string& name) {
    // The key column is exempt from the suffixes because it appears once for both tables.
    return name != kJoinKey && other.has_column(name);
  };
  for (std::size_t c = 0; c < first.column_count(); ++c) {
    const std::string& name = first.column_name(c);
    if (name == kJoinKey) {
      // One key column for both sides: a row of table 2 alone shows its own key.
      columns.push_back({name, {Source::Kind::SecondUnlessBlank, c, second.column_index(kJoinKey)}});
      continue;
    }
    // A column "ФИО" in both tables becomes "ФИО_x" here and "ФИО_y" in the loop below; a name
    // found in one table stays as it is.
    columns.push_back({shared(second, name) ? name + "_x" : name, {Source::Kind::First, c, 0}});
  }
  for (std::size_t c = 0; c < second.column_count(); ++c) {
    const std::string& name = second.column_name(c);
    if (name == kJoinKey) continue;
    columns.push_back({shared(first, name) ? name + "_y" : name, {Source::Kind::Second, 0, c}});
  }
  // The marker must stay last: renamed() removes it by dropping the final column.
  columns.push_back({std::string(kJoinMarker), {Source::Kind::Marker}});
  return columns;
}

// Table 1's headers, then table 2's that table 1 lacks; shared columns take table 2's value
// unless it is blank.
std::vector<OutputColumn> updated_columns(const Table& first, const Table& second) {
  std::vector<OutputColumn> columns;
  for (std::size_t c = 0; c < first.column_count(); ++c) {
    const std::string& name = first.column_name(c);
    // The key column exists in both tables, so it passes through here as a shared column and the
    // second loop skips it.
    if (const auto other = second.find_column(name)) {
      columns.push_back({name, {Source::Kind::SecondUnlessBlank, c, *other}});
    } else {
      columns.push_back({name, {Source::Kind::First, c, 0}});
    }
  }
  for (std::size_t c = 0; c < second.column_count(); ++c) {
    const std::string& name = second.column_name(c);
    if (!first.has_column(name)) columns.push_back({name, {Source::Kind::Second, 0, c}});
  }
  return columns;
}

std::vector<OutputColumn> own_columns(const Table& table, Source::Kind kind, bool key_first) {
  std::vector<OutputColumn> columns;
  const std::size_t key = table.column_index(kJoinKey);
  // The column index goes into the field of the table it belongs to, since source_cell reads
  // `first` or `second` depending on the kind.
  const auto source = [&](std::size_t c) { return kind == Source::Kind::First ? Source{kind, c, 0} : Source{kind, 0, c}; };
  if (key_first) columns.push_back({std::string(kJoinKey), source(key)});
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    if (c != key) columns.push_back({table.column_name(c), source(c)});
  }
  if (!key_first) columns.push_back({std::string(kJoinKey), source(key)});
  return columns;
}

std::vector<OutputColumn> renamed(std::vector<OutputColumn> columns, std::string_view first_label,
                                  std::string_view second_label, bool keep_marker) {
  // Relies on join_columns having put the marker at the end; any other list would lose a data
  // column.
  if (!keep_marker) columns.pop_back();
  std::vector<std::string> names;
  for (const auto& column : columns) names.push_back(column.name);
  // Names come back in the same number and order, so they are assigned by index while the sources
  // stay untouched.
  names = clean_ending_columns(names, first_label, second_label);
  for (std::size_t c = 0; c < columns.size(); ++c) columns[c].name = names[c];
  return columns;
}

std::vector<RowPair> updated_rows(const std::vector<RowPair>& rows) {
  std::vector<RowPair> out;
  out.reserve(rows.size());
  // Rows with a table 1 side come first and rows of table 2 alone after them, both in join order.
  // The sheet therefore reads as table 1 brought up to date, followed by additions.
  for (const RowPair& pair : rows) {
    if (pair.first != kNone) out.push_back(pair);
  }
  for (const RowPair& pair : rows) {
    if (pair.first == kNone) out.push_back(pair);
  }
  return out;
}

Table repeated_rows(const Table& table, const std::vector<bool>& repeats) {
  std::vector<std::size_t> rows;
  std::vector<Cell> labels;
  for (std::size_t row = 0; row < repeats.size(); ++row) {
    if (!repeats[row]) continue;
    rows.push_back(row);
    // Counts the header line and starts from 1, so index 0 is labelled 2 and the user can find the
    // row in the source sheet.
    labels.push_back(Cell::of_int(static_cast<std::int64_t>(row) + 2));  // the sheet's row number
  }
  Table out = table.take_rows(rows);
  out.set_labels(std::move(labels));
  return out;
}

// Takes whole rows from the prepared tables, so the key that caused the repetition is in the
// output beside the data.
void write_duplicates(const JoinTables& tables, const JoinPlan& plan, const std::filesystem::path& file) {
  SheetMap sheets;
  sheets.set("1 таблица Дубликаты", repeated_rows(tables.first, plan.first_repeats));
  sheets.set("2 таблица Дубликаты", repeated_rows(tables.second, plan.second_repeats));
  export_plain(sheets, file, true);
}

void write_join_workbook(const JoinTables& tables, const JoinPlan& plan, std::string_view first_label,
                         std::string_view second_label, const std::filesystem::path& file) {
  xlsx::Workbook workbook;
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  // Built once and passed to renamed() by value twice, with the marker dropped for the matching
  // rows and kept for the full join.
  const auto all = join_columns(tables.first, tables.second);
  const auto add = [&](std::string name) -> xlsx::Worksheet& {
    return workbook.add_sheet(std::move(name), xlsx::SheetMode::Streaming);
  };
  write_join_sheet(add("Таблица 1"), tables, own_columns(tables.first, Source::Kind::First, false),
                   rows_where(plan.rows, true, false));
  write_join_sheet(add("Таблица 2"), tables, own_columns(tables.second, Source::Kind::Second, true),
                   rows_where(plan.rows, false, true));
  write_join_sheet(add("Совпадающие данные"), tables, renamed(all, first_label, second_label, false),
                   rows_where(plan.rows, true, true));
  // Uses the same column and row selection as write_updated_table, so this sheet and the separate
  // file hold the same data.
  write_join_sheet(add("Обновленная таблица"), tables, updated_columns(tables.first, tables.second),
                   updated_rows(plan.rows));
  write_join_sheet(add("Объединённая таблица"), tables, renamed(all, first_label, second_label, true), plan.rows);
  workbook.save(file);
}

void write_updated_table(const JoinTables& tables, const JoinPlan& plan, const std::filesystem::path& file) {
  xlsx::Workbook workbook;
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  // The header style belongs to this workbook object and has to be created in it before the sheet
  // uses it.
  const FillStyles styles = plain_header_styles(workbook);
  write_join_sheet(workbook.add_sheet("Sheet1", xlsx::SheetMode::Streaming), tables,
                   updated_columns(tables.first, tables.second), updated_rows(plan.rows), styles.header);
  workbook.save(file);
}

// Keys and reporter are references, so their owners must outlive both passes; labels and folder
// are stored as own values.
struct RunContext {
  const KeyPositions& keys;
  std::string first_label;
  std::string second_label;
  std::filesystem::path out_folder;
  Reporter& reporter;
};

// One pass: keys, duplicates, the join workbook and the updated table. False when the join
// would not fit on a sheet (its message shown, nothing of the pass written).
bool run_pass(Pass& pass, Table first, Table second, const RunContext& run) {
  run.reporter.progress("Соединение " + pass.description);
  std::size_t bad_positions = 0;
  add_key_column(first, run.keys.first, pass.loose, run.reporter, bad_positions);
  add_key_column(second, run.keys.second, pass.loose, run.reporter, bad_positions);
  // Checked after both tables, so the user sees the column messages for each. The exception is not
  // caught in this run, so a bad position in the first pass also prevents the second.
  if (bad_positions > 0) throw KeyColumnOutOfRange("номер ключевой колонки больше числа колонок таблицы");
  // The widest sheet, the whole join: table 1's columns with the key, table 2's without
  // it, and the marker.
  const std::size_t join_width = first.column_count() + second.column_count();
  // Both tables already have their key column. With 5 and 4 columns as read, the counts are 6 and
  // 5, sum 11, and the full join has 6 + 4 + 1 marker = 11.
  if (join_width > xlsx::kMaxColumns) {
    run.reporter.error(join_messages::too_many_columns(pass.description, join_width));
    return false;
  }
  // From here the tables must not be modified, because the group keys point into their cells.
  const KeyGroups groups = group_keys(first, second);
  if (auto refusal = oversize_refusal(groups, pass)) {
    run.reporter.error(*refusal);
    return false;
  }
  const JoinPlan plan = plan_join(groups);
  const JoinTables tables{first, second};
  write_duplicates(tables, plan, file_in_folder(run.out_folder, pass.duplicates_file));
  if (!pass.loose) {
    const std::string t1 = current_time();  // taken just before the exact pass's join is saved
    // Changes the caller's Pass, so a pass object serves for one run; a second run would append
    // the time again.
    pass.join_file += t1 + ".xlsx";
    pass.updated_file += t1 + ".xlsx";
  }
  write_join_workbook(tables, plan, run.first_label, run.second_label, file_in_folder(run.out_folder, pass.join_file));
  write_updated_table(tables, plan, file_in_folder(run.out_folder, pass.updated_file));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

namespace join_messages {
std::string negative_column(std::int64_t number) {
  return fmt::format(
      "В файле с параметрами указан отрицательный номер колонки: {}\nНомера колонок считаются с 1, начиная с первой "
      "колонки таблицы",
      number);
}

// `rows` is the size of the whole join, while the two counts belong to the single key that
// contributes most to it.
std::string too_many_rows(std::string_view pass, std::size_t rows, std::string_view key, std::size_t first_count,
                          std::size_t second_count) {
  return fmt::format(
      "Соединение {} не выполнено: в результате получилось бы {} строк, а на листе Excel помещается не более {}.\n"
      "Больше всего строк дает значение ключа «{}»: {} строк в первой таблице и {} во второй.\n"
      "Уберите лишние повторы этого значения и запустите соединение снова.",
      pass, rows, kMaxJoinRows, key, first_count, second_count);
}
std::string too_many_columns(std::string_view pass, std::size_t columns) {
  return fmt::format(
      "Соединение {} не выполнено: в результате получилось бы {} колонок, а на листе Excel помещается не более {}.\n"
      "Уберите лишние колонки из таблиц и запустите соединение снова.",
      pass, columns, xlsx::kMaxColumns);
}
}  // namespace join_messages

std::vector<std::int64_t> convert_params_columns_to_int(const std::vector<Cell>& cells) {
  std::vector<std::int64_t> numbers;
  for (const Cell& cell : cells) {
    std::optional<std::int64_t> number;
    if (cell.is_int()) {
      number = cell.as_int();
    } else if (cell.is_real() && std::isfinite(cell.as_real()) && std::fabs(cell.as_real()) < 1e15) {
      number = static_cast<std::int64_t>(std::trunc(cell.as_real()));
    } else if (cell.is_text()) {
      number = parse_column_number(cell.as_text());
    }
    // Cells without a number and zeros are passed over, so gaps in the list do no harm. Negative
    // numbers are kept on purpose for read_key_positions to refuse with a message.
    if (number && *number != 0) numbers.push_back(*number);
  }
  return numbers;
}

std::vector<std::string> clean_ending_columns(const std::vector<std::string>& headers, std::string_view first_label,
                                              std::string_view second_label) {
  std::vector<std::string> out;
  out.reserve(headers.size());
  for (const std::string& header : headers) {
    if (header.ends_with("_x")) {
      // With the label "База", "ФИО_x" becomes "ФИО_База": the two suffix characters go and the
      // label takes their place.
      out.push_back(header.substr(0, header.size() - 2) + "_" + std::string(first_label));
    } else if (header.ends_with("_y")) {
      out.push_back(header.substr(0, header.size() - 2) + "_" + std::string(second_label));
    } else {
      out.push_back(header);
    }
  }
  return out;
}

std::string file_label(std::string_view path) {
  // Both kinds of slash are accepted as separators. "folder/list.xlsx" gives "list"; a name
  // without ".xlsx" is kept whole, since find then returns npos.
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.substr(0, name.find(".xlsx")));
}

std::string join_date_key(std::string_view text) {
  const auto date = rules::parse_document_date(text);
  // An unreadable date becomes the failure text itself. It replaces the cell in the key column of
  // the table, so it is visible in the output sheets.
  return date ? date->dotted_date_text() : std::string(kDateFailure);
}

std::string loose_key(const std::vector<std::string_view>& cells) {
  std::string joined;
  for (const std::string_view cell : cells) {
    for (const char c : cell) {
      // Going byte by byte is sound for UTF-8, where a space byte never occurs inside a multi-byte
      // character. The cells "Иванов И" and "5" give "ИВАНОВИ5".
      if (c != ' ') joined += c;
    }
  }
  return text::to_upper(joined);
}

std::string exact_key(const std::vector<std::string_view>& cells) {
  std::string joined;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Parts are divided by one space and otherwise kept as they are, so "Иванов" and "5" give
    // "Иванов 5", and a single key column is used unchanged.
    if (i > 0) joined += ' ';
    joined += cells[i];
  }
  return joined;
}

void merging_two_tables(const std::filesystem::path& params_file, const std::string& first_sheet,
                        const std::string& second_sheet, const std::filesystem::path& first_file,
                        const std::filesystem::path& second_file, const std::filesystem::path& out_folder,
                        Reporter& reporter) {
  // Taken once at the start and shared by the loose pass's files and the exact pass's duplicates
  // file; the exact join gets a later time in run_pass.
  const std::string t0 = current_time();
  Table first;
  Table second;
  const bool first_read = read_data(first_file, first_sheet, join_messages::kNoFirstSheet, first, reporter);
  // The second file is read even if the first failed, so problems with both are reported in one
  // go.
  const bool second_read = read_data(second_file, second_sheet, join_messages::kNoSecondSheet, second, reporter);
  if (!first_read || !second_read) return;
  if (first.row_count() == 0 || second.row_count() == 0) {
    // Nothing to join: no empty workbooks, and a warning naming the empty table.
    reporter.warning(join_messages::empty_table(first.row_count() == 0, first.row_count() == 0 ? first_sheet : second_sheet));
    return;
  }
  const auto keys = read_key_positions(params_file, reporter);
  if (!keys) return;
  // Refers to *keys and the reporter, both of which live until this function returns.
  const RunContext run{*keys, file_label(to_utf8(first_file)), file_label(to_utf8(second_file)), out_folder,
                       reporter};
  Pass loose{true, "БЕЗ учета регистра и пробелов", "Дубликаты без учета пробелов и регистра " + t0 + ".xlsx",
             "Соединение БЕЗ учета регистра и пробелов " + t0 + ".xlsx",
             "Обновленная таблица БЕЗ учета регистра и пробелов от " + t0 + ".xlsx"};
  // The last two names lack time and ending, which run_pass adds for a pass that is not loose.
  Pass exact{false, "С учетом регистра и пробелов", "Дубликаты с учетом пробелов и регистра " + t0 + ".xlsx",
             "Соединение С учетом регистра и пробелов ", "Обновленная таблица С учетом регистра и пробелов "};
  // A refused loose pass does not stop the run: exact keys may split groups that loose keys
  // merged, so the exact join can still fit. The moved tables must not be read after this call.
  const bool loose_done = run_pass(loose, std::move(first), std::move(second), run);
  // The exact pass starts from the tables as read. Reading them again costs a little time;
  // keeping a copy of both through the loose pass cost gigabytes for wide tables.
  Table first_again;
  Table second_again;
  if (!read_data(first_file, first_sheet, join_messages::kNoFirstSheet, first_again, reporter) ||
      !read_data(second_file, second_sheet, join_messages::kNoSecondSheet, second_again, reporter)) {
    return;
  }
  const bool exact_done = run_pass(exact, std::move(first_again), std::move(second_again), run);
  // The closing message requires both passes; after a refusal the user has already seen the
  // reason.
  if (loose_done && exact_done) reporter.info(join_messages::kDone);
}

}  // namespace tarvena::tools
