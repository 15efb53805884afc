// The EGISSO upload files check: every upload file of a folder tree checked and repaired by
// the 43 column rules and the register of measures, with per-file and summary workbooks.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::registers {

struct LmszRegister;

inline constexpr std::string_view kEgissoNoFiles = "В исходной папке отсутствуют файлы Excel (с расширением xlsx, xlsm)";
inline constexpr std::string_view kMeasureNameColumn = "ЛМСЗ";
inline constexpr std::string_view kCategoryNameColumn = "Категория получателей";

// The run: parses the register, then checks every ".xlsx"/".xlsm" file below `source` and
// writes the results into `output`. Speaks only through `reporter`.
void fix_files_egisso(const std::filesystem::path& source, const std::filesystem::path& output,
                      const std::filesystem::path& register_file, Reporter& reporter);

// Inserts "ЛМСЗ" as the 2nd and "Категория получателей" as the 3rd column of the summary.
void insert_lmsz_names(Table& summary, const LmszRegister& lmsz);

// The 31 columns counted in "Количество …", from the summary with the names inserted.
Table egisso_count_table(const Table& summary);

}  // namespace tarvena::registers
