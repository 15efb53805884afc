// One sheet of an EGISSO reconciliation workbook (the assignments EGISSO holds): the required
// cells, the period and SNILS rules, the search for assignments recorded twice for one person
// and for those that need a manual check, the comparison of the recipient's SNILS with the
// SNILS of the person on whose account the measure is granted, and the sums by measure and
// period and by person.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace tarvena::registers {

inline constexpr std::string_view kMeasureName = "Наименование ЛМСЗ";
inline constexpr std::string_view kMeasureCode = "Код ЛМСЗ";
inline constexpr std::string_view kPeriodFrom = "Период назначения С";
inline constexpr std::string_view kPeriodTo = "Период назначения ПО";
inline constexpr std::string_view kAmount = "Сумма";
inline constexpr std::string_view kSnilsColumn = "СНИЛС";
inline constexpr std::string_view kReasonSnils = "СНИЛС лица основания";
inline constexpr std::string_view kDifferentSnils = "Разные СНИЛС";
inline constexpr std::string_view kSourceRowColumn = "№ строки в исходном файле";
inline constexpr std::string_view kDuplicateNumberColumn = "№ строки дубликата";
inline constexpr std::string_view kManualNumberColumn = "№ строки ручная проверка";
inline constexpr std::string_view kErrorRowNumber = "№ строки с ошибкой";
inline constexpr std::string_view kSheetColumn = "Название листа";

// The 18 columns of a reconciliation sheet in the order the processed table keeps; all but
// the last ("СНИЛС лица основания") are required.
const std::vector<std::string>& reconciliation_columns();

// A row whose "Сумма" is not a number: it is left out of the sums and of both searches.
struct BadAmount {
  std::int64_t source_row;
  std::string value;  // the cell's text
};

struct ReconciledSheet {
  Table duplicates;  // "№ строки дубликата" and the 18 columns; each person's block ends with an empty row
  Table manual;      // "№ строки ручная проверка" and the 18 columns, blocks likewise
  Table processed;   // "№ строки в исходном файле", the 18 columns and "Разные СНИЛС"
  Table by_period;   // "Наименование ЛМСЗ", "Период назначения С", "Сумма", then "Итого"
  Table by_snils;    // "СНИЛС", "Период назначения С", "Наименование ЛМСЗ", "Сумма", then "Итого"
  std::vector<std::size_t> period_errors;  // rows of `processed` whose "Период назначения ПО" holds an error
  std::vector<std::size_t> snils_errors;   // the same for "СНИЛС"
  std::vector<BadAmount> bad_amounts;
};

// Processes a sheet read typed and reduced to the 18 columns (rows labelled 0, 1, … by their
// data position). "СНИЛС" and "СНИЛС лица основания" are taken as text, "Сумма" as a
// number (a text holding a decimal number, with "." or ",", is read as one).
ReconciledSheet reconcile_sheet(Table sheet);

}  // namespace tarvena::registers
