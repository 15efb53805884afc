// Rows of a reconciliation sheet as a typed read gives them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "registers/reconciliation_sheet.h"
#include "table/table.h"

namespace tarvena::registers::testing_reconcile {

// Builds reconciliation sheets in memory for the tests: assignment gives one full row keyed by
// column name, with replaces single cells of it, and reconciliation_table lays such rows out in
// the order of the columns. Dates and numbers are typed cells, not texts.
inline Cell date(int year, int month, int day) { return Cell(DateTime::from_date(year, month, day)); }

// One assignment: the measure "Стипендия" (code 1001) from 1 September to 31 December 2024.
inline std::map<std::string, Cell> assignment(const std::string& snils, double amount) {
  // Both identifiers are derived from the SNILS, so two calls with the same arguments give rows
  // equal in all 18 columns. Changing only the amount gives the same assignment with another sum.
  return {
      {"Наименование региона", Cell("Москва")}, {"Код региона", Cell::of_int(77)}, {"Код ПИ", Cell("ПИ-1")},
      {"Наименование ПИ", Cell("Колледж")}, {"Код ОНМСЗ", Cell("1234.567890")}, {"Наименование ОНМСЗ", Cell("Колледж")},
      {"Код МСЗ по Классификатору", Cell("0001")}, {"Наименование МСЗ", Cell("Стипендия")},
      {"Код ЛМСЗ", Cell::of_int(1001)}, {"Наименование ЛМСЗ", Cell("Стипендия")},
      {"Период назначения С", date(2024, 9, 1)}, {"Период назначения ПО", date(2024, 12, 31)},
      {"Дата решения", date(2024, 8, 30)}, {"Сумма", Cell::of_real(amount)},
      {"Внутренний UUID", Cell("in-" + snils)}, {"Внешний UUID", Cell("ex-" + snils)}, {"СНИЛС", Cell(snils)},
      {"СНИЛС лица основания", Cell(snils)},
  };
}

inline std::map<std::string, Cell> with(std::map<std::string, Cell> row, std::map<std::string, Cell> changes) {
  for (auto& [column, cell] : changes) row[column] = std::move(cell);
  return row;
}

// A sheet of the 18 columns (in order) holding the rows.
inline Table reconciliation_table(const std::vector<std::map<std::string, Cell>>& rows) {
  // The columns lead, not the keys of the row: a missing key leaves a blank cell, and a misspelt
  // one is dropped without notice. No rows at all give a sheet with its header only.
  Table t(reconciliation_columns());
  for (const auto& row : rows) {
    std::vector<Cell> cells;
    for (const auto& name : reconciliation_columns()) {
      const auto it = row.find(name);
      cells.push_back(it == row.end() ? Cell() : it->second);
    }
    t.append_row(std::move(cells));
  }
  return t;
}

}  // namespace tarvena::registers::testing_reconcile
