// Reading written check workbooks back: cells by the program's own reader, widths and fills
// by openpyxl under Debian's python3 (the tests that need it are skipped without it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena::testing {

// A sheet read back typed, so that numbers stay numbers and blank cells stay empty.
inline Table read_back(const std::filesystem::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  return read_sheet(file, options);
}

inline std::vector<std::string> texts_of(const Table& table, std::size_t column) {
  std::vector<std::string> out;
  for (const auto& cell : table.column(column).cells) out.push_back(cell.is_empty() ? "" : cell.to_text());
  return out;
}

inline bool openpyxl_available() {
  const std::string python = system_python();
  return !python.empty() && std::system((python + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0;
}

// Runs a script with `wb` opened on the file and returns what it prints.
inline std::string openpyxl_print(const std::filesystem::path& file, const std::string& script) {
  TempDir dir;
  const std::filesystem::path script_file = dir / "probe.py";
  std::ofstream(script_file) << "import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n" << script;
  const std::filesystem::path out = dir / "out.txt";
  const std::string command =
      system_python() + " '" + script_file.string() + "' '" + file.string() + "' > '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return "<openpyxl failed>";
  return read_file(out);
}

// One line per row of the sheet: "row: A B …" with the fill colour of each cell ("-" unpainted).
inline std::string painted_rows(const std::filesystem::path& file, const std::string& sheet) {
  return openpyxl_print(file, "ws = wb[" + std::string("'") + sheet + "']\n" + R"(
for row in ws.iter_rows():
    fills = [c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else '-' for c in row]
    fonts = [c.font.color.rgb if c.font.color is not None else '-' for c in row]
    print(str(row[0].row) + ': ' + ' '.join(fills) + ' / ' + ' '.join(fonts))
)");
}

// The widths of columns A, B, … of a sheet, one a line ("None" where unset).
inline std::string column_widths(const std::filesystem::path& file, const std::string& sheet, int count) {
  return openpyxl_print(file, "ws = wb['" + sheet + "']\nfor i in range(" + std::to_string(count) + R"():
    letter = openpyxl.utils.get_column_letter(i + 1)
    d = ws.column_dimensions.get(letter)
    print(d.width if d is not None and d.customWidth else None)
)");
}

}  // namespace tarvena::testing
