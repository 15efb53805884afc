#include "reports/expiring_documents.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "reports/report_messages.h"
#include "rules/dates/date_reading.h"
#include "table/operations.h"
#include "table/sheet_names.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kEndDateMarker = "Дата_окончания";
constexpr std::string_view kEndDatePrefix = "Дата_окончания_";
constexpr std::size_t kSheetNameLength = 30;
constexpr std::int64_t kWindowDays = 31;

constexpr std::string_view kNotAWorkbook =
    "Не удалось открыть выбранный файл как книгу Excel.\nПересохраните его в формате xlsx с помощью Excel";

bool is_date_column(std::string_view name) { return text::contains(text::to_lower(name), "дата"); }
bool is_end_date_column(std::string_view name) { return text::contains(name, kEndDateMarker); }

// A cell's date, when its text reads as one (a date cell reads as an ISO date-time text;
// typed dates are read day first); nothing otherwise.
std::optional<DateTime> cell_date(const Cell& cell) {
  if (cell.is_empty()) return std::nullopt;
  const Cell read = rules::read_date(cell, rules::DateForms::WithYearFirst);
  if (!read.is_datetime()) return std::nullopt;
  return read.as_datetime().date_only();
}

Table without_empty_rows(const Table& table) {
  return filter_rows(table, [&](std::size_t r) {
    return std::any_of(table.columns().begin(), table.columns().end(),
                       [r](const Column& column) { return !column.cells[r].is_empty(); });
  });
}

xlsx::Style days_left_style(std::int64_t days) {
  xlsx::Style style;
  style.font.emplace().color = "FF000000";
  style.fill = xlsx::Fill::solid(days <= 7 ? "ff0000" : days <= 14 ? "ffa500" : "ffff00");
  return style;
}

// Paints every data row by the whole number in its last column.
void paint_rows_by_days_left(xlsx::Worksheet& sheet, const Table& table, std::uint32_t last_column) {
  if (table.column_count() == 0) return;
  const auto& days = table.column(table.column_count() - 1).cells;
  std::optional<xlsx::StyleId> ids[3];
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    if (!days[r].is_number()) continue;
    const auto value = static_cast<std::int64_t>(days[r].as_number());
    const int band = value <= 7 ? 0 : value <= 14 ? 1 : 2;
    if (!ids[band]) ids[band] = sheet.add_style(days_left_style(value));
    const auto row = static_cast<std::uint32_t>(r + 1);
    for (std::uint32_t c = 0; c <= last_column; ++c) sheet.set_style(row, c, *ids[band]);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::int64_t days_left(DateTime moment, DateTime end_date) {
  const std::int64_t diff = end_date.date_only().micros() - moment.micros();
  std::int64_t days = diff / kMicrosPerDay;
  if (diff % kMicrosPerDay != 0 && diff < 0) --days;  // rounded down, also below zero
  return days;
}

std::string expired_sheet_name(std::string_view column_name) {
  std::string_view tail = column_name;
  if (const auto at = column_name.rfind(kEndDatePrefix); at != std::string_view::npos) {
    tail = column_name.substr(at + kEndDatePrefix.size());
  }
  std::string name = text::first_chars(tail, kSheetNameLength);
  std::erase_if(name, [](char c) { return std::string_view("/*'[]\\").find(c) != std::string_view::npos; });
  return name;
}

SheetMap expiring_documents(Table table, DateTime moment) {
  table = without_empty_rows(table);
  // The dates of the end-date columns, read before every date column becomes text.
  std::vector<std::size_t> end_columns;
  std::vector<std::vector<std::optional<DateTime>>> end_dates;
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    Column& column = table.column(c);
    if (!is_date_column(column.name)) continue;
    std::vector<std::optional<DateTime>> dates;
    for (Cell& cell : column.cells) {
      const auto date = cell_date(cell);
      dates.push_back(date);
      cell = date ? Cell(date->dotted_date_text()) : Cell();
    }
    if (is_end_date_column(column.name)) {
      end_columns.push_back(c);
      end_dates.push_back(std::move(dates));
    }
  }
  // A table's own "Осталось дней" would otherwise clash with the appended one.
  if (table.has_column(kDaysLeftColumn)) table.drop_column(kDaysLeftColumn);

  SheetMap sheets;
  std::vector<std::string> used;
  for (std::size_t i = 0; i < end_columns.size(); ++i) {
    const auto& dates = end_dates[i];
    std::vector<std::size_t> rows;
    std::vector<Cell> days;
    for (std::size_t r = 0; r < dates.size(); ++r) {
      if (!dates[r]) continue;
      const std::int64_t left = days_left(moment, *dates[r]);
      if (left > kWindowDays) continue;
      rows.push_back(r);
      days.push_back(Cell::of_int(left));
    }
    const bool has_dates = std::any_of(dates.begin(), dates.end(), [](const auto& d) { return d.has_value(); });
    if (!has_dates) continue;
    Table sheet = table.take_rows(rows);
    sheet.reset_labels();
    sheet.append_column(std::string(kDaysLeftColumn), std::move(days));
    // Two columns whose names give the same sheet name both keep their documents.
    std::string name = valid_sheet_name(expired_sheet_name(table.column_name(end_columns[i])), used);
    used.push_back(name);
    sheets.set(std::move(name), std::move(sheet));
  }
  return sheets;
}

xlsx::Workbook write_df_to_excel_expired_docs(const SheetMap& sheets, bool write_labels) {
  xlsx::Workbook workbook;
  std::size_t position = 0;
  for (const auto& [name, table] : sheets) {
    xlsx::Worksheet& sheet = workbook.add_sheet(valid_sheet_name(name, workbook.sheet_names()), position++);
    fill_sheet(sheet, table, write_labels);
    set_text_widths(sheet);
    const std::size_t width = table.column_count() + (write_labels ? 1 : 0);
    if (width > 0) paint_rows_by_days_left(sheet, table, static_cast<std::uint32_t>(width - 1));
  }
  return workbook;
}

void check_expired_docs(const std::filesystem::path& input, const std::filesystem::path& output_folder,
                        Reporter& reporter) {
  try {
    const DateTime moment = now();
    std::error_code ec;
    if (!std::filesystem::is_directory(output_folder, ec)) {
      throw FileNotFound("output folder not found: " + to_utf8(output_folder));
    }
    Table table = read_sheet(input);
    const std::vector<std::string> columns = table.column_names();
    if (std::none_of(columns.begin(), columns.end(), [](const std::string& name) { return is_end_date_column(name); })) {
      // Without such a column there is nothing to look at: no workbook saying nothing expires.
      reporter.warning(kNoEndDateColumn);
      return;
    }
    const SheetMap sheets = expiring_documents(std::move(table), moment);
    xlsx::Workbook workbook;
    if (!sheets.empty()) {
      workbook = write_df_to_excel_expired_docs(sheets, false);
      del_sheet(workbook, {std::string(xlsx::kDefaultSheetName)});
    } else {
      workbook.sheet(0).write_text(0, 0, kNoExpiringDocuments);
    }
    workbook.save(output_folder / to_path("Истекающие документы " + current_time() + ".xlsx"));
    reporter.info("Данные успешно обработаны");
  } catch (const NotAWorkbook& e) {
    log::failure(kExpiringDocumentsModule, e);
    reporter.error(kNotAWorkbook);
  }
}

}  // namespace tarvena
