#include "reports/personal_data.h"

#include <fmt/format.h>

#include <array>
#include <algorithm>
#include <functional>

#include "base/paths.h"
#include "base/utf8.h"
#include "reports/personal_fields.h"
#include "table/operations.h"
#include "table/writers.h"

namespace tarvena {

namespace personal_fields {

std::string ascii_digits(std::string_view text) {
  std::string digits;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') digits.push_back(ch);
  }
  return digits;
}

bool all_ascii_digits(std::string_view text, std::size_t count) {
  return text.size() == count && ascii_digits(text).size() == count;
}

bool has_dotted_date_shape(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  return ascii_digits(text).size() == 8;
}

std::string with_blanks_named(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = text::next_code_point(text, pos);
    if (text::is_space(c)) {
      out += "Пробельный символ";
    } else {
      text::append_utf8(out, c);
    }
  }
  return out;
}

namespace {
bool is_russian_capital(char32_t c) { return (c >= U'А' && c <= U'Я') || c == U'Ё'; }
bool is_russian_letter(char32_t c) { return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё'; }
}  // namespace

bool is_name_part(std::string_view text) {
  std::size_t pos = 0;
  if (text.empty() || !is_russian_capital(text::next_code_point(text, pos))) return false;
  if (pos == text.size()) return false;
  while (pos < text.size()) {
    const char32_t c = text::next_code_point(text, pos);
    if (!is_russian_letter(c) && c != U'-') return false;
  }
  return true;
}

std::string check_sex(const std::string& v) {
  if (v == "М" || v == "Ж") return v;
  return "Ошибка: Допустимые значения М и Ж. В ячейке указано " + v;
}

}  // namespace personal_fields

namespace {

using namespace personal_fields;

constexpr std::string_view kNoStatus = "Нет статуса";
constexpr std::string_view kError = "Ошибка";

std::string check_snils(const std::string& v) {
  if (v == kNoStatus) return "Ошибка СНИЛС не заполнен!";
  const std::string digits = ascii_digits(v);
  if (digits.size() == 11) return digits;
  return fmt::format("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке {} цифр(ы). В ячейке указано - {}", digits.size(), v);
}

std::string check_inn(const std::string& v) {
  if (v == kNoStatus) return "Ошибка ИНН не заполнен!";
  const std::string digits = ascii_digits(v);
  if (digits.size() == 12) return digits;
  return fmt::format("Ошибка ИНН (ИНН физлица должно состоять из 12 цифр)- {} -{} цифр", v, digits.size());
}

std::string check_date(const std::string& v) {
  if (has_dotted_date_shape(v)) return v;
  return "Ошибка: В ячейке указано - " + v;
}

std::string check_passport_series(const std::string& v) {
  if (v == kNoStatus) return "Ошибка Серия паспорта не заполнена!";
  if (all_ascii_digits(v, 4)) return v;
  return std::string(kSeriesFault) + with_blanks_named(v);
}

std::string check_passport_number(const std::string& v) {
  if (v == kNoStatus) return "Ошибка номер паспорта не заполнен!";
  if (all_ascii_digits(v, 6)) return v;
  return std::string(kNumberFault) + with_blanks_named(v);
}

std::string check_filled(const std::string& v) { return v == kNoStatus ? "Ошибка Не заполнено!" : v; }

std::string check_name_part(const std::string& v) {
  if (is_name_part(v)) return v;
  return std::string(kNamePartFault) + v;
}

struct FieldRule {
  std::string_view column;
  std::string (*check)(const std::string&);
};

constexpr std::array<FieldRule, 14> kFieldRules = {{
    {"Пол", check_sex},
    {"СНИЛС", check_snils},
    {"ИНН", check_inn},
    {"Дата_рождения", check_date},
    {"Серия_паспорта", check_passport_series},
    {"Номер_паспорта", check_passport_number},
    {"Дата_выдачи_паспорта", check_date},
    {"Код_подразделения", check_filled},
    {"Кем_выдан", check_filled},
    {"Адрес_регистрации", check_filled},
    {"Фактический_адрес", check_filled},
    {"Фамилия", check_name_part},
    {"Имя", check_name_part},
    {"Отчество", check_name_part},
}};

constexpr std::array<std::string_view, 3> kIdentity = {"Файл", "Группа", "ФИО"};

std::string cell_text(const Cell& cell) { return cell.is_text() ? cell.as_text() : cell.to_text(); }

bool holds_error(const Cell& cell) { return cell.is_text() && text::contains(cell.as_text(), kError); }

std::string snils_fault(std::string_view cell, std::size_t digit_count) {
  return fmt::format("Неправильное значение!В СНИЛС должно быть 11 цифр - {} -{} цифр", cell, digit_count);
}

}  // namespace

std::string convert_snils_dash(std::string_view cell) {
  const std::string d = ascii_digits(cell);
  if (d.size() != 11) return snils_fault(cell, d.size());
  return d.substr(0, 3) + "-" + d.substr(3, 3) + "-" + d.substr(6, 3) + " " + d.substr(9, 2);
}

std::string convert_snils_not_dash(std::string_view cell) {
  const std::string d = ascii_digits(cell);
  return d.size() == 11 ? d : snils_fault(cell, d.size());
}

Table build_personal_data_checks(const Table& general) {
  Table checks;
  for (auto name : kIdentity) {
    std::vector<Cell> cells;
    for (const auto& c : general.cells(name)) cells.emplace_back(cell_text(c));
    checks.append_column(std::string(name), std::move(cells));
  }
  for (const auto& rule : kFieldRules) {
    std::vector<Cell> cells;
    for (const auto& c : general.cells(rule.column)) cells.emplace_back(rule.check(cell_text(c)));
    checks.append_column(std::string(rule.column), std::move(cells));
  }
  return checks;
}

void check_error_in_pers_data(const Table& general, const std::filesystem::path& output_folder,
                              std::string_view stamp) {
  const Table checks = build_personal_data_checks(general);
  std::vector<std::size_t> failing;
  for (std::size_t r = 0; r < checks.row_count(); ++r) {
    const bool any_error = std::any_of(checks.columns().begin(), checks.columns().end(),
                                       [&](const Column& column) { return holds_error(column.cells[r]); });
    if (any_error) failing.push_back(r);
  }

  // A field with an error has it in a failing row; the sheets take only the rows they show.
  std::vector<std::string> kept(kIdentity.begin(), kIdentity.end());
  std::vector<std::string> failing_fields;
  for (const auto& rule : kFieldRules) {
    const auto& cells = checks.cells(rule.column);
    if (std::any_of(cells.begin(), cells.end(), holds_error)) {
      kept.emplace_back(rule.column);
      failing_fields.emplace_back(rule.column);
    }
  }

  SheetMap sheets;
  sheets.set("Общий список ошибок", checks.select_rows(kept, failing));
  for (const auto& field : failing_fields) {
    const auto& cells = checks.cells(field);
    std::vector<std::size_t> rows;
    for (std::size_t r : failing) {
      if (holds_error(cells[r])) rows.push_back(r);
    }
    sheets.set(field, checks.select_rows({"Файл", "Группа", "ФИО", field}, rows));
  }
  auto workbook = write_df_to_excel(sheets, false);
  del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
  workbook.save(output_folder / to_path("Ошибки в персональных данных от " + std::string(stamp) + ".xlsx"));
}

}  // namespace tarvena
