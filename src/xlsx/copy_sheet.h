// Copying the cells of one sheet of a workbook into a new worksheet part, streaming: each
// cell lands at the same row and column with its value (numbers, booleans, errors and dates
// as stored, shared and inline strings as inline strings) or its formula text (shared and
// array formulas keep their ranges, which stay valid at the same positions), and its cell
// format mapped into the result's style table. Nothing else of the sheet is copied (merged
// ranges, widths, heights, validations, conditional formats, comments, drawings).
#pragma once

#include <string_view>

#include "xlsx/read_shared_strings.h"
#include "xlsx/style_copy.h"
#include "xlsx/zip_reader.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

struct CopiedSheet {
  std::uint64_t cells = 0;  // cells written
  bool formulas = false;    // whether any formula was copied
};

// Writes the whole worksheet part of the copy of `part` into `out`. Throws NotAWorkbook when
// the source part is damaged (bad XML, a cell reference beyond the sheet's limits, rows out
// of order, a shared string that does not exist).
CopiedSheet copy_sheet_cells(ZipReader& zip, std::string_view part, const SharedStrings& strings, StyleSource& styles,
                             DeflatedFile& out);

}  // namespace tarvena::xlsx
