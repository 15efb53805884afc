// The EGISSO step of the report runs: with a parameters workbook chosen, the folder
// "ЕГИССО" in the output folder and its workbooks.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/reporter.h"
#include "table/table.h"

namespace tarvena::egisso {

// Makes the EGISSO files from the general table (empty cells as "", dates as «DD.MM.YYYY»):
// the full data when the parameters workbook has usable rows, else the partial data, named
// with the run's stamp. Returns the parameters workbook's problems for the run's error file.
// Without a parameters workbook (nothing chosen) it makes nothing.
ErrorTable create_egisso_files(const Table& general, const std::optional<std::filesystem::path>& params,
                               const std::filesystem::path& output_folder, std::string_view stamp, Reporter& reporter);

}  // namespace tarvena::egisso
