// Small workbooks written by the program's own writer for the table-tool tests, and the
// written results read back as rows of texts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "table/sheet_reading.h"
#include "table/table.h"
#include "xlsx/workbook.h"
#include "xlsx/write_worksheet.h"

namespace tarvena::testing {

using CellRows = std::vector<std::vector<Cell>>;
using TextRows = std::vector<std::vector<std::string>>;

inline void write_cell(xlsx::Worksheet& sheet, std::uint32_t row, std::uint32_t col, const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Text: sheet.write_text(row, col, cell.as_text()); break;
    case Cell::Kind::Integer: sheet.write_integer(row, col, cell.as_int()); break;
    case Cell::Kind::Real: sheet.write_number(row, col, cell.as_real()); break;
    case Cell::Kind::DateTime: sheet.write_datetime(row, col, cell.as_datetime()); break;
    default: break;
  }
}

// A workbook with the given sheets, each holding its rows from A1 on.
inline void make_workbook(const std::filesystem::path& file,
                          const std::vector<std::pair<std::string, CellRows>>& sheets) {
  std::filesystem::create_directories(file.parent_path());
  xlsx::Workbook workbook;
  for (const auto& [name, rows] : sheets) {
    xlsx::Worksheet& sheet = workbook.add_sheet(name);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
      for (std::uint32_t c = 0; c < rows[r].size(); ++c) write_cell(sheet, r, c, rows[r][c]);
    }
  }
  workbook.remove_sheet("Sheet");
  workbook.save(file);
}

// A sheet as written, header rows included: typed texts, "" for an empty cell.
inline TextRows sheet_texts(const std::filesystem::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  options.header = false;
  options.missing_markers = false;
  const Table table = read_sheet(file, options);
  TextRows rows;
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    std::vector<std::string> row;
    for (const Cell& cell : table.row(r)) row.push_back(cell.is_empty() ? "" : cell.to_text());
    rows.push_back(std::move(row));
  }
  return rows;
}

// The kinds of a sheet's cells in one column, header row included ("T" text, "I" integer,
// "R" real, "D" date, "" empty).
inline std::vector<std::string> column_kinds(const std::filesystem::path& file, const std::string& sheet,
                                             std::size_t column) {
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  options.header = false;
  const Table table = read_sheet(file, options);
  std::vector<std::string> kinds;
  for (const Cell& cell : table.column(column).cells) {
    kinds.push_back(cell.is_text() ? "T" : cell.is_int() ? "I" : cell.is_real() ? "R" : cell.is_datetime() ? "D" : "");
  }
  return kinds;
}

}  // namespace tarvena::testing
