/*
 * Compares two sheets cell by cell and saves the differences as a workbook. find_table_difference
 * reads both files, refuses tables whose shape or headers differ, and brings date columns to one
 * written form before comparing. compare then records the differing rows, columns and cells in a
 * Comparison, which the sheet writers use as an index into the two unchanged tables. Those writers
 * rely on both tables having the same rows and columns in the same order, so the checks must come
 * before the comparison.
 */
#include "tools/diff_tables.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/dates/date_reading.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "xlsx/workbook.h"

namespace tarvena::tools {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kFirst = "Первая таблица";
constexpr std::string_view kSecond = "Вторая таблица";
constexpr std::string_view kRowNumber = "№ строки";
constexpr std::string_view kMeasureNames[] = {"Разница между первым и вторым значением", "% второго от первого значения",
                                              "Изменение в процентах"};
// A data row's number in its sheet: the header is row 1.
constexpr std::int64_t kFirstDataRow = 2;

// Lower-casing first lets "Дата рождения" match as well as "дата выдачи".
bool is_date_column(std::string_view name) { return text::contains(text::to_lower(name), "дата"); }

// Two cells differ unless they are equal texts or both empty.
bool cells_differ(const Cell& a, const Cell& b) {
  // With an empty cell on either side the texts are not consulted: the pair differs exactly when
  // one side alone is empty.
  if (a.is_empty() || b.is_empty()) return a.is_empty() != b.is_empty();
  // A text and a non-text cell differ even if text_or_empty gives the same for both.
  return a.text_or_empty() != b.text_or_empty() || a.is_text() != b.is_text();
}

std::optional<double> read_number(std::string_view text) {
  const std::string_view trimmed = text::trim_view(text);
  if (trimmed.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // from_chars may stop early without an error, so the end must be checked too: "1,5" stops at the
  // comma and is no number. It also accepts "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Rounds to 4 decimal places on the exact binary value, as the decimal rounding of the
// program's first language does.
double round4(double value) {
  // The largest double printed with "%.4f" has 309 digits before the point, so with sign, point,
  // decimals and terminator it fits well within 400 bytes.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  return std::strtod(buffer, nullptr);
}

// `differs` is indexed by position in `rows` and `columns`, not by table row and column. If row 0
// differs in column 2 and row 2 in column 1, `rows` is {0, 2}, `columns` is {1, 2} and `differs`
// is {{false, true}, {true, false}}.
struct Comparison {
  std::vector<std::size_t> rows;     // result rows, in table order
  std::vector<std::size_t> columns;  // differing columns, in table order
  std::vector<std::vector<bool>> differs;  // per result row, per differing column
};

// Both tables must have the same shape, since the second is read with the first's indices. Work
// goes in two steps because the length of a row's flags is known only after all columns have been
// scanned.
Comparison compare(const Table& first, const Table& second) {
  const std::size_t row_count = first.row_count();
  std::vector<bool> row_differs(row_count, false);
  Comparison result;
  for (std::size_t col = 0; col < first.column_count(); ++col) {
    const auto& a = first.column(col).cells;
    const auto& b = second.column(col).cells;
    bool column_differs = false;
    for (std::size_t row = 0; row < row_count; ++row) {
      if (cells_differ(a[row], b[row])) {
        row_differs[row] = true;
        column_differs = true;
      }
    }
    if (column_differs) result.columns.push_back(col);
  }
  for (std::size_t row = 0; row < row_count; ++row) {
    if (!row_differs[row]) continue;
    result.rows.push_back(row);
    std::vector<bool> flags(result.columns.size());
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
      const std::size_t col = result.columns[i];
      // A row listed here differs somewhere, but not necessarily in this column, so the cells are
      // compared again for each listed column.
      flags[i] = cells_differ(first.at(row, col), second.at(row, col));
    }
    result.differs.push_back(std::move(flags));
  }
  return result;
}

void write_value(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col, const Cell& cell) {
  if (cell.is_empty()) return;
  // Whatever its kind, the value goes out as text, so the sheet shows the same form that was read
  // or normalised. The temporary from to_text() lives until the call ends.
  sheet.write_text(row, col, cell.is_text() ? std::string_view(cell.as_text()) : std::string_view(cell.to_text()));
}

void write_measure(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col, const std::optional<double>& value) {
  // Without a value nothing is written, so a pair that is not numeric leaves its measure cells
  // blank.
  if (value) sheet.write_number(row, col, *value);
}

// Row index 0 becomes 2, the number a user sees beside that row when opening the source sheet.
std::int64_t row_number(std::size_t row) { return static_cast<std::int64_t>(row) + kFirstDataRow; }

// "По колонкам" and "Значение разницы": a two-row header (each differing column's name over
// its first sub-column, then the sub-column names), "№ строки" alone, then one line per row.
void write_by_columns(xlsx::Worksheet& sheet, const Table& first, const Table& second, const Comparison& diff,
                      bool measures) {
  // Two value columns, plus the three measures when asked for. Column 0 holds row numbers, so the
  // second differing column starts at 1 + 1 * 2 = 3 without measures and at 1 + 1 * 5 = 6 with
  // them.
  const std::uint32_t width = measures ? 5 : 2;
  for (std::size_t i = 0; i < diff.columns.size(); ++i) {
    const auto col = static_cast<std::uint32_t>(1 + i * width);
    sheet.write_text(0, col, first.column_name(diff.columns[i]));
    sheet.write_text(1, col, kFirst);
    sheet.write_text(1, col + 1, kSecond);
    if (measures) {
      for (std::uint32_t m = 0; m < 3; ++m) sheet.write_text(1, col + 2 + m, kMeasureNames[m]);
    }
  }
  sheet.write_text(2, 0, kRowNumber);
  for (std::size_t r = 0; r < diff.rows.size(); ++r) {
    const std::size_t row = diff.rows[r];
    const auto line = static_cast<std::uint32_t>(3 + r);
    sheet.write_integer(line, 0, row_number(row));
    for (std::size_t i = 0; i < diff.columns.size(); ++i) {
      // Equal cells are left blank, so a filled pair in the sheet means a difference.
      if (!diff.differs[r][i]) continue;
      const auto col = static_cast<std::uint32_t>(1 + i * width);
      const Cell& a = first.at(row, diff.columns[i]);
      const Cell& b = second.at(row, diff.columns[i]);
      write_value(sheet, line, col, a);
      write_value(sheet, line, col + 1, b);
      if (measures) {
        const DifferenceMeasures m = difference_measures(a.text_or_empty(), b.text_or_empty());
        write_measure(sheet, line, col + 2, m.absolute);
        write_measure(sheet, line, col + 3, m.share);
        write_measure(sheet, line, col + 4, m.change);
      }
    }
  }
}

// "По строкам": two lines per row, the row number on the first only.
void write_by_rows(xlsx::Worksheet& sheet, const Table& first, const Table& second, const Comparison& diff) {
  for (std::size_t i = 0; i < diff.columns.size(); ++i) {
    sheet.write_text(0, static_cast<std::uint32_t>(2 + i), first.column_name(diff.columns[i]));
  }
  sheet.write_text(1, 0, kRowNumber);
  sheet.write_text(1, 1, "Таблица");
  for (std::size_t r = 0; r < diff.rows.size(); ++r) {
    const std::size_t row = diff.rows[r];
    const auto line = static_cast<std::uint32_t>(2 + 2 * r);
    sheet.write_integer(line, 0, row_number(row));
    sheet.write_text(line, 1, kFirst);
    sheet.write_text(line + 1, 1, kSecond);
    for (std::size_t i = 0; i < diff.columns.size(); ++i) {
      if (!diff.differs[r][i]) continue;
      // Columns 0 and 1 hold the row number and the table's name, so differing columns start at 2.
      const auto col = static_cast<std::uint32_t>(2 + i);
      write_value(sheet, line, col, first.at(row, diff.columns[i]));
      write_value(sheet, line + 1, col, second.at(row, diff.columns[i]));
    }
  }
}

// The styled writer's finishing steps, so that the sheets look like the program's others.
void finish(xlsx::Worksheet& sheet) {
  set_text_widths(sheet);
  // Must run after the sheet is filled, because it asks the sheet for its last column with a
  // value; a sheet without one gets no highlighting.
  if (const auto last = sheet.last_value_column()) highlight_total_rows(sheet, *last);
}

xlsx::Workbook difference_workbook(const Table& first, const Table& second, const Comparison& diff) {
  xlsx::Workbook workbook;
  // An empty row list also means an empty column list, as compare fills both from the same
  // differing cells. The result is then a single sheet with a message.
  if (diff.rows.empty()) {
    auto& sheet = workbook.add_sheet("По колонкам", 0);
    sheet.write_text(0, 1, difference_messages::kNoDifference);
    finish(sheet);
  } else {
    auto& by_columns = workbook.add_sheet("По колонкам", 0);
    write_by_columns(by_columns, first, second, diff, false);
    finish(by_columns);
    auto& by_rows = workbook.add_sheet("По строкам", 1);
    write_by_rows(by_rows, first, second, diff);
    finish(by_rows);
    auto& measures = workbook.add_sheet("Значение разницы", 2);
    write_by_columns(measures, first, second, diff, true);
    finish(measures);
  }
  // Runs once the named sheets are in, so the workbook still has a sheet after these names are
  // removed.
  del_sheet(workbook, {"Sheet", "Sheet1"});
  return workbook;
}

void replace_date_columns(Table& table) {
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    if (!is_date_column(table.column_name(col))) continue;
    // Both tables must go through this replacement, otherwise a normalised date would be compared
    // with a raw one. With it, "2022-09-01" and "01.09.2022" both become "01.09.2022" and are
    // equal.
    for (Cell& cell : table.column(col).cells) cell = difference_date_cell(cell);
  }
}

// Names A and B give {'A', 'B'}; an empty list gives {}.
std::string quoted_set(const std::vector<std::string>& names) {
  std::string out = "{";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += "'" + names[i] + "'";
  }
  return out + "}";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

namespace difference_messages {
std::string shape_mismatch(std::size_t rows1, std::size_t cols1, std::size_t rows2, std::size_t cols2) {
  return fmt::format("Не совпадают размеры таблиц, В первой таблице {}-стр. и {}-кол.\nВо второй таблице {}-стр. и {}-кол.",
                     rows1, cols1, rows2, cols2);
}

std::string header_mismatch(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::vector<std::string> missing;
  for (const auto& name : first) {
    if (std::find(second.begin(), second.end(), name) == second.end()) missing.push_back(name);
  }
  // Every name can be present while the lists still differ, as with A, B against B, A. Without
  // this fallback the message would name no column at all.
  if (missing.empty()) missing = first;
  return "Названия колонок в сравниваемых таблицах отличаются\nКолонок:" + quoted_set(missing) +
         "  нет во второй таблице !!!\nСделайте названия колонок одинаковыми.";
}
}  // namespace difference_messages

Cell difference_date_cell(const Cell& cell) {
  const std::string cell_text = cell.is_text() ? cell.as_text() : cell.to_text();
  if (cell_text == "Нет статуса") return Cell("Не заполнено");
  if (cell.is_datetime()) return Cell(cell.as_datetime().dotted_date_text());
  // The ISO reading is tried first and the day-first one only when it fails. Both end in the same
  // dotted form, which is what makes differently written dates comparable.
  std::optional<DateTime> date = rules::parse_iso_date_time(cell_text);
  if (!date) date = rules::parse_day_first(cell_text);
  if (date) return Cell(date->dotted_date_text());
  // The original text stays in the message, so two different unreadable dates still count as a
  // difference, while two identical ones do not.
  return Cell("Некорректный формат даты - " + cell_text + ", проверьте лишние пробелы,наличие точек");
}

DifferenceMeasures difference_measures(std::string_view first, std::string_view second) {
  const auto a = read_number(first);
  const auto b = read_number(second);
  // One side that is no number is enough to leave all three measures empty.
  if (!a || !b) return {};
  DifferenceMeasures out;
  out.absolute = std::fabs(*a - *b);
  // Share and change divide by the first value, so with 0 there only the absolute difference is
  // given.
  if (*a != 0) {
    // Rounding happens before the multiplication, which leaves about two decimals in the
    // percentage. For 200 and 250 the share is 1.25 * 100 = 125 and the change 0.25 * 100 = 25;
    // for 3 and 1 they are 33.33 and -66.67.
    out.share = round4(*b / *a) * 100;
    out.change = round4((*b - *a) / *a) * 100;
  }
  return out;
}

void find_table_difference(const std::filesystem::path& first_file, const std::filesystem::path& second_file,
                           const std::filesystem::path& out_folder, Reporter& reporter) {
  Table first;
  Table second;
  try {
    first = read_sheet(first_file, ReadOptions{});
    second = read_sheet(second_file, ReadOptions{});
  } catch (const Error&) {
    reporter.error(difference_messages::kUnreadable);
    return;
  }
  // Shape is checked before anything is indexed: compare reads the second table with the first's
  // row and column numbers.
  if (first.row_count() != second.row_count() || first.column_count() != second.column_count()) {
    reporter.error(difference_messages::shape_mismatch(first.row_count(), first.column_count(), second.row_count(),
                                                       second.column_count()));
    return;
  }
  // The names must match in order as well, since columns are paired by position.
  if (first.column_names() != second.column_names()) {
    reporter.error(difference_messages::header_mismatch(first.column_names(), second.column_names()));
    return;
  }
  if (first.row_count() == 0) {
    reporter.warning(difference_messages::kNoRows);
    return;
  }
  // Comes after the header check and before compare; the output sheets therefore show the
  // normalised dates, not the cells as read.
  replace_date_columns(first);
  replace_date_columns(second);
  const Comparison diff = compare(first, second);
  reporter.progress(fmt::format("Строк с отличиями: {}, колонок с отличиями: {}", diff.rows.size(),
                                diff.columns.size()));
  xlsx::Workbook workbook = difference_workbook(first, second, diff);
  // Saving lies outside the try block above, so an exception from it leaves the function and the
  // success message is not shown.
  workbook.save(file_in_folder(out_folder, "Разница между 2 таблицами " + current_time() + ".xlsx"));
  reporter.info(difference_messages::kDone);
}

}  // namespace tarvena::tools
