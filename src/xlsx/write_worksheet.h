// One sheet of a written workbook (a worksheet part, xl/worksheets/sheetN.xml).
//
// An in-memory sheet keeps its cells until the workbook is saved: cells may be written in
// any order, read back and restyled. A streaming sheet turns its rows into XML as they come
// and keeps them in a temporary file, so its memory does not grow with the row count; rows
// must then come strictly in order, and cells within a row by increasing column.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/datetime.h"
#include "xlsx/cell_ref.h"
#include "xlsx/write_styles.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

class SharedStringTable;

inline constexpr std::uint32_t kMaxRows = 1'048'576;
inline constexpr std::uint32_t kMaxColumns = 16'384;

enum class CellKind : std::uint8_t { Blank, Text, Integer, Real, DateTime, Time, Bool, Formula };

// A formula as its text, without the leading "=" ("SUM(A1:A3)"); it is written without a
// computed value, and the workbook asks the spreadsheet program to compute it on opening.
struct Formula {
  std::string text;
  friend bool operator==(const Formula&, const Formula&) = default;
};

// A cell value; the alternatives are in the order of CellKind.
using CellValue = std::variant<std::monostate, std::string, std::int64_t, double, DateTime, TimeOfDay, bool, Formula>;

enum class SheetMode : std::uint8_t { InMemory, Streaming };

class Worksheet {
 public:
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::string& name() const { return name_; }
  SheetMode mode() const { return mode_; }
  bool streaming() const { return mode_ == SheetMode::Streaming; }

  // Writing cells; rows and columns are zero-based. A cell written again is replaced
  // (in-memory sheets). A date-time or time cell whose style sets no number format is shown
  // with kDateTimeFormat or kTimeFormat. A real that is not a number is left without a
  // value, an infinite one is written as the text "inf" / "-inf".
  // Throws std::out_of_range beyond the sheet's limits and std::logic_error when a
  // streaming sheet is written out of order.
  void write_text(std::uint32_t row, std::uint32_t col, std::string_view text, StyleId style = kDefaultStyle);
  void write_integer(std::uint32_t row, std::uint32_t col, std::int64_t value, StyleId style = kDefaultStyle);
  void write_number(std::uint32_t row, std::uint32_t col, double value, StyleId style = kDefaultStyle);
  void write_datetime(std::uint32_t row, std::uint32_t col, DateTime value, StyleId style = kDefaultStyle);
  void write_time(std::uint32_t row, std::uint32_t col, TimeOfDay value, StyleId style = kDefaultStyle);
  void write_bool(std::uint32_t row, std::uint32_t col, bool value, StyleId style = kDefaultStyle);
  // A leading "=" of the formula text is dropped.
  void write_formula(std::uint32_t row, std::uint32_t col, std::string_view formula, StyleId style = kDefaultStyle);
  // A cell without a value; with the default style it removes the cell (in-memory sheets).
  void write_blank(std::uint32_t row, std::uint32_t col, StyleId style = kDefaultStyle);
  void write(std::uint32_t row, std::uint32_t col, const CellValue& value, StyleId style = kDefaultStyle);

  // One text written into many cells or sheets of a workbook: `share_text` gives its index
  // among the workbook's shared strings (adding it when new), `write_shared_text` writes a
  // text cell holding it, without looking the text up again (std::out_of_range for an index
  // the workbook has not given). A streaming sheet writes such cells by reference, which
  // keeps the part small when the same texts repeat.
  std::uint32_t share_text(std::string_view text);
  void write_shared_text(std::uint32_t row, std::uint32_t col, std::uint32_t index, StyleId style = kDefaultStyle);

  // Registers a style in the workbook that owns this sheet.
  StyleId add_style(const Style& style);

  // In-memory sheets only (std::logic_error on a streaming sheet).
  // Gives a cell a style and keeps its value; a missing cell becomes a styled blank cell.
  void set_style(std::uint32_t row, std::uint32_t col, StyleId style);
  // The value of a cell; nothing for a missing or blank cell.
  std::optional<CellValue> value(std::uint32_t row, std::uint32_t col) const;
  StyleId style(std::uint32_t row, std::uint32_t col) const;
  // Calls `visit` for every text cell, row by row, left to right.
  void for_each_text(const std::function<void(std::uint32_t row, std::uint32_t col, std::string_view text)>& visit) const;
  // The same with the text's number among the workbook's distinct texts (below
  // distinct_texts()): equal texts share a number, so work on a text can be done once.
  void for_each_text_with_id(
      const std::function<void(std::uint32_t row, std::uint32_t col, std::string_view text, std::uint32_t id)>& visit)
      const;
  std::size_t distinct_texts() const;

  // Column widths in characters, stored exactly as given.
  void set_column_width(std::uint32_t col, double width);
  std::optional<double> column_width(std::uint32_t col) const;
  const std::map<std::uint32_t, double>& column_widths() const { return widths_; }

  bool has_formulas() const { return has_formulas_; }

  // The last row and last column holding a cell (a value or a style); nothing when empty.
  std::optional<CellRef> last_cell() const;
  // The last column holding a value (blank styled cells do not count); nothing when none.
  std::optional<std::uint32_t> last_value_column() const;

  // Package writing (used by the workbook when it saves): the XML before and after the
  // rows, and the rows compressed.
  struct Part {
    std::string head;
    CompressedPiece rows;
    std::string tail;
  };
  Part finish_part(bool selected);

 private:
  friend class Workbook;
  struct Stored;
  struct Row;
  Worksheet(std::string name, SheetMode mode, StyleRegistry& styles, SharedStringTable& strings);

  void check_position(std::uint32_t row, std::uint32_t col) const;
  std::uint16_t checked_style(StyleId style) const;
  void require_in_memory(const char* what) const;
  void put(std::uint32_t row, std::uint32_t col, const Stored& cell);
  const Stored* find(std::uint32_t row, std::uint32_t col) const;
  Stored* find(std::uint32_t row, std::uint32_t col);
  class RowsWriter;
  // `text`: the text of a cell written inline or of a formula, nullptr for other cells.
  void stream_cell(std::uint32_t row, std::uint32_t col, const Stored& cell, const std::string_view* text);
  static char* write_cell(char* out, std::string_view row_number, const Stored& cell, const std::string_view* text,
                          bool reference);
  static void write_cell(RowsWriter& rows, const Stored& cell, const std::string_view* text);
  RowsWriter& streamed_rows();
  // Gives back the memory a streaming sheet holds for its next rows (its buffer and its
  // compression), as when the workbook moves on to another sheet; writing may go on.
  void pause_streaming();
  void compress_rows();

  std::string name_;
  SheetMode mode_;
  StyleRegistry& styles_;
  SharedStringTable& strings_;
  std::map<std::uint32_t, double> widths_;
  std::vector<std::string> formulas_;  // texts of an in-memory sheet's formula cells
  bool has_formulas_ = false;

  // In-memory cells, rows sorted by index, cells of a row sorted by column.
  std::vector<Row> rows_;

  // The rows' XML, deflated (as they come for a streaming sheet, at saving otherwise).
  std::unique_ptr<DeflatedFile> rows_file_;
  // Streaming state.
  std::unique_ptr<RowsWriter> rows_writer_;
  std::optional<std::uint32_t> open_row_;
  std::optional<std::uint32_t> last_col_in_row_;
  std::optional<CellRef> extent_;
  std::optional<std::uint32_t> last_value_col_;
};

}  // namespace tarvena::xlsx
