/*
 * Gathers a block of cells from the workbooks under a folder into one table, sorts it by a chosen
 * column and writes it whole, then again split into one workbook per value of that column. The
 * entry point checks the typed numbers and passes them to structure(), which runs collecting,
 * preparing and writing in that order. A problems table travels alongside: collecting and
 * per-value writing both add rows, so with data present it is saved last. The main column's typed
 * number is also its index in the collected table, because column 0 there holds the file name.
 */
#include "tools/structure_data.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "table/folder_scan.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::tools {
namespace {

namespace fs = std::filesystem;

// Excel's last column: more columns than this cannot be on a sheet.
constexpr std::size_t kMaxSheetColumns = 16384;
// Both the limit at which a column stops growing and the width it then gets.
constexpr double kWideColumn = 80;
// Longest paths, in characters, of the subfolder and of a value's workbook.
constexpr std::size_t kMaxSubfolderPath = 250;
constexpr std::size_t kMaxFilePath = 254;
// Cutting aims at 245 rather than 254 because the separator and ".xlsx" add 6 characters: 245 + 6
// = 251 still fits.
constexpr std::size_t kCutBase = 245;


// Parses with from_chars, which accepts no leading plus, so one is dropped first: " +5 " gives 5.
// The whole text must be used up, so "5.0", "5 6" and an empty entry give nothing. Negative
// numbers pass and are left to the caller.
std::optional<long long> whole_number(std::string_view text) {
  text = text::trim_view(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A file held open by another program, or a folder the user may not write to.
// ---- Collecting ------------------------------------------------------------------------------

Table problem_table() { return Table({std::string(kFileColumn), std::string(kDescriptionColumn)}); }

void add_problem(Table& problems, std::string_view file, std::string description) {
  problems.append_row({Cell(file), Cell(std::move(description))});
}

// The collected table's columns: "Название файла", then 1 … K, written back as numbers.
Table collected_table(std::size_t column_count) {
  // Column 0 takes the file name, so data column i, counted from 1, lands at index i and the table
  // is column_count + 1 wide.
  std::vector<std::string> names{std::string(kFileColumn)};
  for (std::size_t i = 1; i <= column_count; ++i) names.push_back(std::to_string(i));
  Table table(std::move(names));
  table.set_positional_names(true);
  return table;
}

// Appends the block of one workbook; the problem's description when it has none to give.
std::optional<std::string> append_block(const fs::path& file, std::string_view sheet_name, const BlockShape& shape,
                                        Table& collected) {
  Table block;
  try {
    WorkbookFile workbook(file);
    if (!workbook.has_sheet(sheet_name)) return std::string(kMissingSheetProblem) + std::string(sheet_name);
    ReadOptions options;
    options.sheet = std::string(sheet_name);
    options.mode = ReadMode::Typed;
    options.header = false;
    options.skip_rows = shape.title_rows;
    // A zero-based range with both ends included: 5 columns give {0, 4}. The subtraction cannot
    // wrap, since parse_block_shape() lets no count below 1 through.
    options.columns = {{0, static_cast<std::uint32_t>(shape.column_count - 1)}};
    block = workbook.read(options);
  } catch (const SheetNotFound&) {
    return std::string(kMissingSheetProblem) + std::string(sheet_name);
  } catch (const std::exception&) {
    // Turning other exceptions into a description keeps one unreadable workbook from ending the
    // walk over the rest.
    return std::string(kUnreadableProblem);
  }
  const std::size_t taken = std::min(block.column_count(), shape.column_count);
  // The block has no file name column yet, so main column 2 is index 1 here but index 2 in the
  // collected table.
  const std::size_t main = shape.main_column - 1;
  if (main >= taken) return std::nullopt;  // every row's main cell is empty
  const Cell label(workbook_display_name(to_utf8(file.filename())));
  for (std::size_t row = 0; row < block.row_count(); ++row) {
    // A row counts as data only through its main cell: with that empty it is dropped even if other
    // cells are filled. The test must come before the cells are moved out below.
    if (block.at(row, main).is_empty()) continue;
    std::vector<Cell> cells;
    cells.reserve(shape.column_count + 1);
    cells.push_back(label);
    for (std::size_t col = 0; col < taken; ++col) cells.push_back(std::move(block.at(row, col)));
    collected.append_row(std::move(cells));  // the missing columns stay empty
  }
  return std::nullopt;
}

// Returns how many workbooks it met.
std::size_t collect(const fs::path& data_folder, std::string_view sheet_name, const BlockShape& shape, Table& collected,
                    Table& problems, Reporter& reporter) {
  // Counts workbooks that later fail too, so structure() can tell a folder without workbooks from
  // workbooks without data.
  std::size_t workbooks = 0;
  // The walk's order decides the order of rows with equal main values, because the sort in
  // prepared() is stable.
  for (const fs::path& file : list_files_in_name_order(data_folder)) {
    const std::string name = to_utf8(file.filename());
    // Old formats are reported but not counted, so a folder holding just those ends with the
    // no-workbooks warning. Files of other kinds are passed over silently.
    if (is_old_table_file_name(name)) {
      add_problem(problems, name, std::string(kOldFormatProblem));
      continue;
    }
    if (!is_workbook_file_name(name)) continue;
    ++workbooks;
    reporter.progress("Файл: " + name);
    if (auto problem = append_block(file, sheet_name, shape, collected)) add_problem(problems, name, *problem);
  }
  return workbooks;
}

// ---- Preparing -------------------------------------------------------------------------------

std::string text_form(const Cell& cell) { return cell.is_text() ? cell.as_text() : cell.to_text(); }

// A text of ASCII digits only that fits a whole number.
std::optional<std::int64_t> digits_value(const Cell& cell) {
  if (!cell.is_text()) return std::nullopt;
  const std::string& text = cell.as_text();
  // Signs and decimal points are refused, so "-5" and "1.5" stay text, while "007" passes and
  // becomes 7.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;  // too long for a number: stays text
  return value;
}

// The main column as text, the rows sorted by it in code-point order (ties in the order the
// walk met them), then every digits-only text turned into its number.
Table prepared(Table collected, std::size_t main) {
  std::vector<Cell>& keys = collected.column(main).cells;
  for (Cell& cell : keys) {
    // The comparison below calls as_text() on every key, so keys of other kinds are converted
    // first.
    if (!cell.is_text()) cell = Cell(cell.to_text());
  }
  std::vector<std::size_t> order(collected.row_count());
  // Row numbers are sorted instead of rows, and take_rows() then builds the table in that order.
  // Compared as text, "10" comes before "9".
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].as_text() < keys[b].as_text(); });
  Table sorted = collected.take_rows(order);
  for (std::size_t col = 0; col < sorted.column_count(); ++col) {
    for (Cell& cell : sorted.column(col).cells) {
      // Must follow the sort, which needs texts. It covers all columns, the file name included. In
      // the main column "007" and "7" both become 7 and so share one group in rows_by_value().
      if (const auto number = digits_value(cell)) cell = Cell::of_int(*number);
    }
  }
  return sorted;
}

// ---- Writing ---------------------------------------------------------------------------------

void set_up_to_widths(xlsx::Worksheet& sheet) {
  const auto last = sheet.last_value_column();
  // A sheet without values has no last column and keeps its widths.
  if (!last) return;
  std::vector<std::size_t> longest(*last + 1, 0);
  sheet.for_each_text([&](std::uint32_t, std::uint32_t col, std::string_view text) {
    if (col <= *last) longest[col] = std::max(longest[col], text::length(text));
  });
  const std::uint32_t last_row = sheet.last_cell()->row;
  std::optional<xlsx::StyleId> wrapped;
  for (std::uint32_t col = 0; col <= *last; ++col) {
    // A longest text of 10 gives 12 and a column width of 15; 77 gives 79 and 82; 78 gives 80 and
    // takes the wrapped branch.
    const double width = static_cast<double>(longest[col] + 2);
    if (width < kWideColumn) {
      sheet.set_column_width(col, width + 3);
      continue;
    }
    sheet.set_column_width(col, kWideColumn);
    // The style is added at the first wide column and shared by later ones, so a sheet without
    // wide columns gets none.
    if (!wrapped) {
      xlsx::Style style;
      style.alignment = xlsx::Alignment{xlsx::HAlign::Left, xlsx::VAlign::Bottom, true};
      wrapped = sheet.add_style(style);
    }
    // Starts at row 0, so the header cell is wrapped too.
    for (std::uint32_t row = 0; row <= last_row; ++row) sheet.set_style(row, col, *wrapped);
  }
}

void save_problems(const Table& problems, const fs::path& file) {
  xlsx::Workbook workbook;
  xlsx::Worksheet& sheet = workbook.sheet(0);
  fill_sheet(sheet, problems, false);
  sheet.set_column_width(0, 30);
  sheet.set_column_width(1, 40);
  sheet.set_column_width(2, 50);
  workbook.save(file);
}

// The distinct main values in table order, as text, each with its rows.
std::vector<std::pair<std::string, std::vector<std::size_t>>> rows_by_value(const Table& table, std::size_t main) {
  std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
  std::unordered_map<std::string, std::size_t> index;
  const std::vector<Cell>& cells = table.column(main).cells;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    // Numbers made by prepared() go back to text here, since the value will name a file.
    std::string value = text_form(cells[row]);
    if (cells[row].is_empty() || value.empty()) continue;
    // groups.size() is the position a new value is about to take; for a known value emplace()
    // keeps the stored one. The map gets a copy of the key, so value can still be moved into
    // groups.
    const auto [it, added] = index.emplace(value, groups.size());
    if (added) groups.emplace_back(std::move(value), std::vector<std::size_t>{});
    groups[it->second].second.push_back(row);
  }
  return groups;
}

// Writes one workbook per main value into the subfolder; false when the subfolder's own path
// is too long (the message is shown).
bool write_value_files(const Table& table, std::size_t main, const fs::path& result_folder, Table& problems,
                       Reporter& reporter) {
  const auto groups = rows_by_value(table, main);
  // Returning here leaves no empty subfolder behind.
  if (groups.empty()) return true;
  const fs::path subfolder = result_folder / to_path(kSubfolder);
  fs::create_directories(subfolder);
  const std::string subfolder_text = to_utf8(subfolder);
  const std::size_t subfolder_length = text::length(subfolder_text);
  if (subfolder_length > kMaxSubfolderPath) {
    reporter.error("Указан слишком длинный путь к конечной папке " + subfolder_text +
                   "\nВыберите другую папку с более коротким путем к ней.");
    return false;
  }
  // Folder, one separator, name, and 5 for ".xlsx", counted in characters rather than bytes.
  const auto path_length = [&](std::string_view name) { return subfolder_length + 1 + text::length(name) + 5; };
  std::unordered_set<std::string> given;  // lower-cased
  UniqueFileNames files;
  for (std::size_t index = 0; index < groups.size(); ++index) {
    const auto& [value, rows] = groups[index];
    std::string name = value_file_name(value);
    // Different values can give one name: "A/B" and "A:B" both become "A_B". If the second is
    // group 1, it is named "A_B_1".
    if (given.contains(text::to_lower(name))) name.append("_").append(std::to_string(index));
    given.insert(text::to_lower(name));
    name = safe_file_name(name);
    if (path_length(name) > kMaxFilePath) {
      // A subfolder path of 200 leaves room for 45 characters, and 200 + 1 + 45 + 5 = 251 fits.
      // From 245 on the room is raised to 1, because a name needs at least one character.
      const std::size_t room = subfolder_length < kCutBase ? kCutBase - subfolder_length : 0;
      name = fit_file_name(text::first_chars(name, std::max<std::size_t>(room, 1)), "");
      if (path_length(name) > kMaxFilePath) {
        // Reached when even a cut name is too long: with a subfolder path of 248, one character
        // makes 255. That value gets a problem row and the loop goes on with the next.
        add_problem(problems, value,
                    "Не удалось сохранить файл с названием: " + value +
                        ". Слишком длинное название, попробуйте уменьшить длину значения или обработайте это "
                        "значение вручную");
        continue;
      }
    }
    xlsx::Workbook workbook;
    xlsx::Worksheet& sheet = workbook.sheet(0);
    fill_sheet_rows(sheet, table, rows, false);
    set_up_to_widths(sheet);
    // The name is claimed after cutting, since two long values may differ only in the part cut
    // off.
    workbook.save(subfolder / to_path(files.claim(name, ".xlsx")));
  }
  return true;
}

void structure(const fs::path& data_folder, const fs::path& result_folder, std::string_view sheet_name,
               const BlockShape& shape, Reporter& reporter) {
  Table collected = collected_table(shape.column_count);
  Table problems = problem_table();
  const std::size_t workbooks = collect(data_folder, sheet_name, shape, collected, problems, reporter);

  // Taken once, so the result and problem files of a run carry the same time.
  const std::string stamp = current_time();
  if (collected.row_count() == 0) {
    // Nothing collected: no empty result, only the problems met and a warning naming what was missing.
    save_problems(problems, result_folder / to_path("ОШИБКИ от " + stamp + ".xlsx"));
    reporter.warning(workbooks == 0 ? std::string(kNoWorkbooksText) : nothing_collected_text(sheet_name));
    return;
  }
  const std::size_t main = shape.main_column;  // column 0 holds the file names
  const Table table = prepared(std::move(collected), main);
  SheetMap general;
  general.set(std::string(kCollectedSheet), table);
  write_df_up_to_excel(general, false).save(result_folder / to_path("Общий результат " + stamp + ".xlsx"));

  // False means the error was already shown, so the run stops without the closing message. The
  // general result is on disk by then.
  if (!write_value_files(table, main, result_folder, problems, reporter)) return;

  // Saved after the value files because they may add problems. The file is written even with no
  // rows; the warning appears only when there are some.
  save_problems(problems, result_folder / to_path("ОШИБКИ от " + stamp + ".xlsx"));
  if (!problems.empty()) reporter.warning(kProblemsFoundText);
  reporter.info(kStructuringDoneText);
}

}  // namespace

std::string nothing_collected_text(std::string_view sheet_name) {
  return "Ни в одном файле XLSX не найдено данных на листе «" + std::string(sheet_name) +
         "». Данные не собраны, проверьте файл ОШИБКИ.";
}

// All or nothing: one bad entry voids all three. A main column beyond the column count passes
// here, because processing_structuring_data() answers that with a message of its own.
std::optional<BlockShape> parse_block_shape(std::string_view title_rows, std::string_view main_column,
                                            std::string_view column_count) {
  const auto n = whole_number(title_rows);
  const auto m = whole_number(main_column);
  const auto k = whole_number(column_count);
  if (!n || !m || !k) return std::nullopt;
  // Counts below zero, a column number below 1 or past the sheet's last column are not numbers
  // of rows and columns either.
  const auto in_columns = [](long long v) { return v >= 1 && v <= static_cast<long long>(kMaxSheetColumns); };
  if (*n < 0 || !in_columns(*m) || !in_columns(*k)) return std::nullopt;
  return BlockShape{static_cast<std::size_t>(*n), static_cast<std::size_t>(*m), static_cast<std::size_t>(*k)};
}

xlsx::Workbook write_df_up_to_excel(const SheetMap& sheets, bool write_labels) {
  xlsx::Workbook workbook;
  // With no entries the new workbook is returned with its default sheet in place.
  if (sheets.empty()) return workbook;
  workbook.remove_sheet("Sheet");  // the entries alone, even one named "Sheet"
  for (const auto& [name, table] : sheets) {
    xlsx::Worksheet& sheet = workbook.add_sheet(name);
    fill_sheet(sheet, table, write_labels);
    set_up_to_widths(sheet);
  }
  return workbook;
}

std::string value_file_name(std::string_view value) {
  std::string name;
  for (std::size_t pos = 0; pos < value.size();) {
    // Reads whole code points and advances pos, so Cyrillic letters are copied intact. For
    // example, "1/2 (a)" becomes "1_2 _a_".
    const char32_t c = text::next_code_point(value, pos);
    char32_t out = c;
    if (text::is_space(c)) {
      out = U' ';
    } else if (c == U'\b' || c == U'\'' || c == U'+' || c == U'(' || c == U')' || c == U'<' || c == U'>' ||
               c == U':' || c == U'"' || c == U'?' || c == U'*' || c == U'|' || c == U'\\' || c == U'/') {
      out = U'_';
    }
    text::append_utf8(name, out);
  }
  return name;
}

void processing_structuring_data(const fs::path& data_folder, const fs::path& result_folder,
                                 std::string_view sheet_name, std::string_view title_rows,
                                 std::string_view main_column, std::string_view column_count, Reporter& reporter) {
  const auto shape = parse_block_shape(title_rows, main_column, column_count);
  if (!shape) {
    reporter.error(kParametersText);
    return;
  }
  // From here on 1 <= main_column <= column_count holds, which the index arithmetic in
  // append_block() and the column lookup in prepared() rely on.
  if (shape->main_column > shape->column_count) {
    reporter.error(kMainBeyondColumnsText);
    return;
  }
  structure(data_folder, result_folder, sheet_name, *shape, reporter);
}

}  // namespace tarvena::tools
