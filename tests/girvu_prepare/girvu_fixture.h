// A valid GIR VU row and tables of GIR VU rows, as a file read as text gives them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "registers/girvu_columns.h"
#include "table/table.h"

namespace tarvena::registers::testing_girvu {

// Column names by their short names.
inline const std::string& column(const std::string& short_name) {
  for (const auto& [name, short_one] : girvu_short_names()) {
    if (short_one == short_name) return name;
  }
  throw std::invalid_argument("no GIR VU column " + short_name);
}

// One valid row, keyed by short names.
inline std::map<std::string, Cell> valid_row() {
  return {
      {"Фамилия", Cell("Иванов")},         {"Имя", Cell("Иван")},
      {"Отчество", Cell("Иванович")},      {"Пол", Cell("1")},
      {"Дата рождения", Cell("14.03.2005")}, {"Серия паспорта", Cell("8101")},
      {"Номер паспорта", Cell("123456")},  {"Дата выдачи", Cell("20.03.2019")},
      {"СНИЛС", Cell("12345678901")},      {"Наименование", Cell("Автомеханик")},
      {"Код", Cell("23.01.03")},           {"Форма обучения", Cell("Очная")},
      {"Номер курса", Cell("2")},          {"Организация", Cell("ГБПОУ Колледж связи")},
      {"Адрес", Cell("г. Москва, ул. Ленина, 1")}, {"Дата поступления", Cell("01.09.2023")},
      {"Дата завершения", Cell("30.06.2027")},
  };
}

inline std::map<std::string, Cell> with(std::map<std::string, Cell> changes) {
  auto row = valid_row();
  for (auto& [short_name, cell] : changes) row[short_name] = std::move(cell);
  return row;
}

// A table of the 17 columns (in order) holding the given rows (keyed by short names).
inline Table girvu_table(const std::vector<std::map<std::string, Cell>>& rows) {
  Table t(girvu_column_names());
  for (const auto& row : rows) {
    std::vector<Cell> cells;
    for (const auto& name : girvu_column_names()) {
      const auto it = row.find(girvu_short_names().at(name));
      cells.push_back(it == row.end() ? Cell() : it->second);
    }
    t.append_row(std::move(cells));
  }
  return t;
}

}  // namespace tarvena::registers::testing_girvu
