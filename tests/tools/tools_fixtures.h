// Small workbooks for the table tools' tests, written by the program's own plain export.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/paths.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena::testing {

// A workbook whose first sheet (named `sheet`) holds the header row and the rows.
inline void write_table(const std::filesystem::path& file, const std::vector<std::string>& header,
                        const std::vector<std::vector<Cell>>& rows, const std::string& sheet = "Sheet1") {
  Table table(header);
  for (const auto& row : rows) table.append_row(row);
  export_plain(table, file, sheet);
}

// Every row of a sheet as the texts of its cells ("" for an empty cell), header first.
inline std::vector<std::vector<std::string>> sheet_rows(const std::filesystem::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.header = false;
  options.missing_markers = false;
  const Table table = read_sheet(file, options);
  std::vector<std::vector<std::string>> rows(table.row_count());
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    for (std::size_t c = 0; c < table.column_count(); ++c) {
      const Cell& cell = table.at(r, c);
      rows[r].push_back(cell.is_text() ? cell.as_text() : cell.to_text());
    }
  }
  return rows;
}

// The names of the files directly in a folder.
inline std::set<std::string> file_names(const std::filesystem::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) out.insert(to_utf8(entry.path().filename()));
  return out;
}

using Rows = std::vector<std::vector<std::string>>;

}  // namespace tarvena::testing
