// The age summary: one count sheet per age column, each value that occurs with the number
// of people holding it, in the order the statistical forms read them.
#pragma once

#include <filesystem>
#include <string_view>

#include "rules/ages/age_categories.h"
#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena::ages {

// The order of a summary's value rows.
enum class SummaryOrder {
  Ascending,  // numbers ascending first, then texts by code point
  Months,     // "Январь" to "Декабрь", then anything else
  Rosstat,    // the statistics service's labels in their order, then anything else
  ByCount,    // largest count first, equal counts in ascending text order
};

struct SummarySheet {
  std::string_view sheet;
  std::string_view column;
  SummaryOrder order;
};

// The eight summary sheets, in workbook order, for the given column names; the adulthood
// sheet in `adulthood_order` (ascending text in the reports).
std::array<SummarySheet, 8> summary_sheets(const AgeColumnNames& names = kAgeColumns,
                                           SummaryOrder adulthood_order = SummaryOrder::Ascending);

// The eight summaries: per sheet a table of one column "Количество" whose row labels are the
// values that occur (labels named after the counted column), each with the number of rows
// holding it whose `person_column` cell is not empty, or of all rows holding it when
// `person_column` is empty.
SheetMap age_summaries(const Table& table, std::string_view person_column = "ФИО",
                       const AgeColumnNames& names = kAgeColumns,
                       SummaryOrder adulthood_order = SummaryOrder::Ascending);

// Adds one sheet per summary to a workbook: an empty A1 and "Количество" in B1, the counted
// column's name in A2, then one row per value; no widths, no highlight.
void add_age_summary_sheets(xlsx::Workbook& workbook, const SheetMap& summaries);

// Writes the summaries as a workbook of these sheets alone, without the default sheet.
// Throws the save failures of xlsx::Workbook::save.
void write_age_summary(const SheetMap& summaries, const std::filesystem::path& file);

}  // namespace tarvena::ages
