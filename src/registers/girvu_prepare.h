// The GIR VU files check: every workbook of a folder tree checked and repaired by the 17
// column rules of the military-registration register, with per-file and summary workbooks.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::registers {

inline constexpr std::string_view kGirvuNoFiles = "В исходной папке отсутствуют файлы Excel (с расширением xlsx)";
inline constexpr std::string_view kGirvuFullName = "ФИО";
inline constexpr std::string_view kGirvuPassport = "Паспорт";
inline constexpr std::string_view kGirvuCountingColumn = "Для подсчета";

// The run: checks every ".xlsx"/".xlsm" file below `source` (when at least one ".xlsx" file
// is there) and writes the results into `output`. Speaks only through `reporter`.
void fix_files_girvu(const std::filesystem::path& source, const std::filesystem::path& output, Reporter& reporter);

// Inserts "ФИО" as the 2nd and "Паспорт" as the 3rd column of the summary.
void insert_girvu_composites(Table& summary);

}  // namespace tarvena::registers
