// The indicator report by the ЗОЛК standard: for each slice of the students (by file, age,
// year of birth, sex, programme) three tables counting the students of some 40 social
// categories, and the lists of the students of every category.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "reports/slices.h"
#include "table/table.h"

namespace tarvena {

// The slices of the indicator report, in the order the standard report passes them.
std::vector<Slice> report_zolk_slices();

// The 44 list sheets, in their order: each category's rows of the whole table, all columns,
// "Нет статуса" written as "". Cells without any value count as "Нет статуса".
SheetMap report_zolk_lists(const Table& table);

// Per slice in order: "Соцпаспорт_", "Сироты_", "Учет_" + caption. Rows labelled by the slice
// values (first appearance; ages and years by number, the wrong birth dates last), then
// "Итого"; the label column has no name.
SheetMap report_zolk_tables(const Table& table, const std::vector<Slice>& slices);

// Writes "Отчет по стандарту ЗОЛК от " + stamp + ".xlsx" and "Списки для отчета по стандарту
// ЗОЛК от " + stamp + ".xlsx" into the output folder, taking its own stamp once the tables
// are made.
void create_report_zolk(const Table& table, const std::vector<Slice>& slices, const std::filesystem::path& output_folder);

}  // namespace tarvena
