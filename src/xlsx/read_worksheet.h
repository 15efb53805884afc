// A worksheet part read streaming: every cell that holds a value is handed to a visitor as
// it is parsed, with its kind decided by the cell type and, for numbers, by the number
// format (dates and times). No tree of the sheet is built.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/datetime.h"
#include "xlsx/read_shared_strings.h"
#include "xlsx/read_styles.h"
#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

enum class ValueKind : std::uint8_t { Number, Text, Bool, Error, DateTime, Time };

// One cell with a value. Cells without a value (blank styled cells, formulas without a
// stored result) are not delivered. The text stays valid only during the visitor's call.
struct RawCell {
  std::uint32_t row = 0;     // zero-based
  std::uint32_t column = 0;  // zero-based
  ValueKind kind = ValueKind::Number;
  double number = 0;      // Number
  bool boolean = false;   // Bool
  DateTime datetime;      // DateTime
  TimeOfDay time;         // Time
  std::string_view text;  // Text; the code of an Error ("#N/A", "#DIV/0!")
};

// A merged area, zero-based and inclusive.
struct CellRange {
  std::uint32_t first_row = 0;
  std::uint32_t first_column = 0;
  std::uint32_t last_row = 0;
  std::uint32_t last_column = 0;
};

class SheetVisitor {
 public:
  virtual ~SheetVisitor() = default;
  // Cells come in file order, usually row by row; return false to stop reading.
  virtual bool cell(const RawCell& cell) = 0;
  // The used area the sheet declares (<dimension>), before the cells; only a hint. The part
  // cannot hold more than `cells_at_most` cells with a value, whatever the area declares.
  virtual void dimension(const CellRange& range, std::uint64_t cells_at_most) {}
  // The merged areas, after all cells (not when the reading was stopped).
  virtual void merged_area(const CellRange& range) {}
};

struct WorksheetContext {
  const SharedStrings* strings = nullptr;
  const Styles* styles = nullptr;
  bool date1904 = false;
};

// Throws NotAWorkbook when the part is damaged (bad XML, a cell beyond the sheet's limits,
// a shared string index that does not exist).
void read_worksheet(ZipReader& zip, std::string_view part, const WorksheetContext& context, SheetVisitor& visitor);

// "A1:C3" (or "B2" alone) as a range; false when malformed.
bool parse_cell_range(std::string_view text, CellRange& range);

}  // namespace tarvena::xlsx
