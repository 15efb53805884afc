/*
 * Turns a typed reference date and a workbook's birth-date column into a configured run of the
 * shared age step. process_birth_dates reads the sheet, checks column, rows and reference date in
 * that order, then hands the table to ages::run_age_step with two callbacks: read_any_birth_date
 * gets a date out of a cell and rewritten_birth_cell produces the cell's replacement. The
 * reference date and text cells share one parser, read_day_first_date, which splits off a time of
 * day and leaves the rest to read_date_part. No state is kept between calls.
 */
#include "tools/birth_dates.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/dates/date_reading.h"
#include "table/sheet_reading.h"
#include "xlsx/number_formats.h"

namespace tarvena::tools {
namespace {

constexpr std::string_view kWrongCellPrefix = "Некорректное значение - ";
constexpr std::string_view kEmptyCellText = "Пустая ячейка";

// A run of ASCII digits at `pos`, at most `max_digits` long; its value and length.
struct Number {
  int value = 0;
  // Zero digits means no number was found; a value of 0 alone does not tell, since "0" and "00"
  // also give it.
  std::size_t digits = 0;
};

Number take_number(std::string_view text, std::size_t& pos, std::size_t max_digits) {
  Number n;
  // The digit limit also keeps the int from overflowing: callers here ask for at most 6 digits. A
  // longer run stops at the limit and leaves the next digit at `pos` for the caller to reject.
  while (pos < text.size() && n.digits < max_digits && text[pos] >= '0' && text[pos] <= '9') {
    n.value = n.value * 10 + (text[pos] - '0');
    ++pos;
    ++n.digits;
  }
  return n;
}

// H:MM, H:MM:SS or H:MM:SS.ffffff, as a spreadsheet writes a time after a date.
bool is_time_of_day(std::string_view text) {
  std::size_t pos = 0;
  const Number hour = take_number(text, pos, 2);
  if (hour.digits == 0 || hour.value > 23) return false;
  // Two rounds at most, minutes then seconds: "5:07:09.25" takes 5, then 07 and 09, and leaves
  // ".25" for the fraction step.
  for (int part = 0; part < 2 && pos < text.size(); ++part) {
    if (text[pos] != ':') return false;
    ++pos;
    const Number n = take_number(text, pos, 2);
    if (n.digits != 2 || n.value > 59) return false;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (take_number(text, pos, 6).digits == 0) return false;
  }
  // Unread characters refuse the text, such as a seventh digit of the fraction.
  return pos == text.size();
}

std::optional<DateTime> make_date(int year, int month, int day) {
  if (!is_valid_date(year, month, day)) return std::nullopt;
  return DateTime::from_date(year, month, day);
}

std::optional<DateTime> read_date_part(std::string_view text) {
  std::size_t pos = 0;
  const Number first = take_number(text, pos, 4);
  // Besides refusing a lone number, the end test keeps text[pos] below within bounds.
  if (first.digits == 0 || pos == text.size()) return std::nullopt;
  const char separator = text[pos];
  if (separator != '.' && separator != '/' && separator != '-') return std::nullopt;
  ++pos;
  const Number second = take_number(text, pos, 2);
  // The second separator must equal the first, so "01.09/2022" is refused.
  if (second.digits == 0 || pos == text.size() || text[pos] != separator) return std::nullopt;
  ++pos;
  const Number third = take_number(text, pos, 4);
  if (pos != text.size()) return std::nullopt;
  if (first.digits == 4) {  // year first: year, month, day
    if (third.digits == 0 || third.digits > 2) return std::nullopt;
    return make_date(first.value, second.value, third.value);
  }
  // Without a leading year, the year must come last with four digits, so "01.09.22" gives nothing.
  if (first.digits > 2 || third.digits != 4) return std::nullopt;
  // "04/13/2005" has first 4 and second 13, so it becomes year 2005, month 4, day 13. With
  // "13/14/2005" the first is above 12 too, so no swap happens and month 14 fails in make_date.
  if (second.value > 12 && first.value <= 12) return make_date(third.value, first.value, second.value);
  return make_date(third.value, second.value, first.value);
}

}  // namespace

std::optional<DateTime> read_day_first_date(std::string_view text) {
  text = text::trim_view(text);
  const std::size_t blank = text.find(' ');
  // The remainder is trimmed, so several blanks between date and time are accepted. Without a
  // blank, substr(0, npos) below passes the whole text on.
  if (blank != std::string_view::npos && !is_time_of_day(text::trim_view(text.substr(blank + 1)))) {
    return std::nullopt;
  }
  return read_date_part(text.substr(0, blank));
}

std::optional<DateTime> read_any_birth_date(const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::DateTime: return cell.as_datetime().date_only();
    case Cell::Kind::Text: return read_day_first_date(cell.as_text());
    case Cell::Kind::Integer:
    case Cell::Kind::Real: {
      const auto date = xlsx::serial_to_datetime(cell.as_number(), false);
      // The range test applies to numbers alone, not to date or text cells. Comparing date_only()
      // lets a serial for today with a time fraction through.
      if (!date || date->parts().year < 1900 || date->date_only() > rules::today()) return std::nullopt;
      return date->date_only();
    }
    default: return std::nullopt;
  }
}

Cell rewritten_birth_cell(const Cell& cell, const std::optional<DateTime>& birth) {
  if (birth) return Cell(birth->dotted_date_text());
  // An empty cell gets a wording of its own, as it has no text to quote after the prefix.
  if (cell.is_empty()) return Cell(std::string(kWrongCellPrefix) + std::string(kEmptyCellText));
  return Cell(std::string(kWrongCellPrefix) + (cell.is_text() ? cell.as_text() : cell.to_text()));
}

std::string result_file_prefix(std::string_view birth_column) {
  std::string column;
  for (std::size_t pos = 0; pos < birth_column.size();) {
    // next_code_point moves `pos` on, which is why the loop header has no step. Working by code
    // point keeps multi-byte letters whole: "Дата рождения" becomes "Дата_рождения".
    const char32_t c = text::next_code_point(birth_column, pos);
    const bool replaced = c == '\r' || c == '\b' || c == '\n' || c == '\t' || c == '<' || c == '>' || c == ' ' ||
                          c == ':' || c == '"' || c == '?' || c == '*' || c == '|' || c == '\\' || c == '/';
    text::append_utf8(column, replaced ? U'_' : c);
  }
  // The stamp and ending that follow the prefix are of fixed length.
  const std::string name = safe_file_name("Результат обработки колонки " + column);
  return fit_file_name(name, " от 00_00_00.xlsx") + " от ";
}

void process_birth_dates(std::string_view reference_text, std::string_view birth_column,
                      const std::filesystem::path& workbook, const std::filesystem::path& output_folder,
                      Reporter& reporter) {
  Table table;
  try {
    ReadOptions options;
    // Cells must keep their kinds here, because read_any_birth_date chooses its reading by
    // cell.kind().
    options.mode = ReadMode::Typed;
    table = read_sheet(workbook, options);
  } catch (const std::exception&) {
    reporter.error(kUnreadableText);
    return;
  }
  if (!table.has_column(birth_column)) {
    log::failure(kBirthdayModule, NotColumn(std::string(ages::kNoColumnText) + " (" + std::string(birth_column) + ")"));
    reporter.error(ages::kNoColumnText);
    return;
  }
  if (table.row_count() == 0) {
    reporter.warning(kNoRowsText);
    return;
  }
  // The reference date matters only once a row's age is computed.
  DateTime reference = rules::today();
  if (!table.empty()) {
    if (text::trim_view(reference_text).empty()) {
      reporter.error(kEmptyReferenceText);
      return;
    }
    const auto typed = read_day_first_date(reference_text);
    if (!typed) {
      log::failure(kBirthdayModule, Error("Некорректная дата: " + std::string(reference_text)));
      reporter.error(kBadReferenceText);
      return;
    }
    // From here on nothing is refused by this function; the checks above all return before any
    // output is started.
    reference = *typed;
  }
  ages::AgeRun run;
  run.names = kBirthdayColumns;
  run.person_column = {};
  run.adulthood_order = ages::SummaryOrder::ByCount;
  run.read_birth = read_any_birth_date;
  run.rewrite_birth = rewritten_birth_cell;
  run.file_prefix = result_file_prefix(birth_column);
  run.table_sheet = std::string(kResultSheet);
  run.module = kBirthdayModule;
  run.path_problem_text = kBirthdayPathProblemText;
  // The table is moved away and must not be used after this call. The success message depends on
  // the returned result.
  if (ages::run_age_step(reference, birth_column, std::move(table), output_folder, reporter, run)) {
    reporter.info(kDoneText);
  }
}

}  // namespace tarvena::tools
