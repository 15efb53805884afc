#include "xlsx/write_worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/errors.h"
#include "xlsx/write_shared_strings.h"
#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

// One stored cell of an in-memory sheet: 16 bytes, texts held by the shared strings.
// Columns fit 16 bits (at most 16 384) and so do styles (Excel allows 64 000 formats).
struct Worksheet::Stored {
  std::uint16_t column = 0;
  std::uint16_t style = kDefaultStyle;
  CellKind kind = CellKind::Blank;
  union {
    std::int64_t integer;  // integers, and the microseconds of date-times and times
    double real;
    std::uint32_t string;  // index of the shared string, or of the sheet's formula text
    bool logical;
  };
  Stored() : integer(0) {}
};
struct Worksheet::Row {
  std::uint32_t index = 0;
  std::vector<Stored> cells;
};

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
// Room a cell's XML needs besides its text: the element, a reference, a style, a number.
constexpr std::size_t kCellRoom = 160;

// Column letters of every column a sheet can have, computed once for the program. Plain
// characters: a thread_local cache of strings crashed threads' exit on Windows, where
// mingw's emulated thread storage is freed before such destructors run.
std::string_view letters_of(std::uint32_t column) {
  struct Letters {
    char text[4];
    std::uint8_t size;
  };
  static const std::vector<Letters> table = [] {
    std::vector<Letters> all(kMaxColumns);
    for (std::uint32_t c = 0; c < kMaxColumns; ++c) {
      const std::string letters = column_letters(c);
      all[c].size = static_cast<std::uint8_t>(letters.size());
      std::memcpy(all[c].text, letters.data(), letters.size());
    }
    return all;
  }();
  if (column >= table.size()) return {};
  return {table[column].text, table[column].size};
}

char* copy(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

// The rows' XML on its way to the deflated file: each element is written straight into a
// buffer that was given room for it, and the buffer goes to the file in slices of about
// kFlushSize.
class Worksheet::RowsWriter {
 public:
  explicit RowsWriter(DeflatedFile& file) : file_(file) { buffer_.resize(kFlushSize + 4 * kCellRoom); }

  // Memory for at most `size` bytes; done() then says where the writing ended.
  char* room(std::size_t size) {
    if (used_ + size > buffer_.size()) {
      hand_over();
      if (size > buffer_.size()) buffer_.resize(std::max(size, kFlushSize + 4 * kCellRoom));
    }
    return buffer_.data() + used_;
  }
  void done(const char* end) {
    used_ = static_cast<std::size_t>(end - buffer_.data());
    if (used_ >= kFlushSize) hand_over();
  }
  void hand_over() {
    if (used_ != 0) file_.write(std::string_view(buffer_.data(), used_));
    used_ = 0;
  }
  // Hands over what is written and gives back the buffer; room() takes a new one.
  void release() {
    hand_over();
    buffer_ = std::string();
  }

  // "<row r="N">", remembering N for the row's cell references.
  void open_row(std::uint32_t row) {
    const char* end = print_unsigned(row_number_, static_cast<std::uint64_t>(row) + 1);
    row_number_size_ = static_cast<std::size_t>(end - row_number_);
    previous_column_.reset();
    char* out = room(kCellRoom);
    out = copy(out, "<row r=\"");
    out = copy(out, row_number());
    done(copy(out, "\">"));
  }
  void close_row() { done(copy(room(kCellRoom), "</row>")); }
  std::string_view row_number() const { return std::string_view(row_number_, row_number_size_); }
  // Whether a cell of the open row is the next after the one written before it (and is
  // not the row's first).
  bool follows_previous(std::uint32_t column) {
    const bool follows = previous_column_ && column == *previous_column_ + 1;
    previous_column_ = column;
    return follows;
  }

 private:
  DeflatedFile& file_;
  std::string buffer_;  // its size is the capacity; the first used_ bytes are written
  std::size_t used_ = 0;
  char row_number_[kMaxNumberSize] = {};
  std::size_t row_number_size_ = 0;
  std::optional<std::uint32_t> previous_column_;  // of the open row
};

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

Worksheet::Worksheet(std::string name, SheetMode mode, StyleRegistry& styles, SharedStringTable& strings)
    : name_(std::move(name)), mode_(mode), styles_(styles), strings_(strings) {}

Worksheet::~Worksheet() = default;

void Worksheet::check_position(std::uint32_t row, std::uint32_t col) const {
  if (row >= kMaxRows || col >= kMaxColumns) {
    throw std::out_of_range("cell " + std::to_string(row) + "," + std::to_string(col) + " is beyond the sheet's limits");
  }
}

void Worksheet::require_in_memory(const char* what) const {
  if (streaming()) throw std::logic_error(std::string(what) + " needs an in-memory sheet: " + name_);
}

StyleId Worksheet::add_style(const Style& style) { return styles_.add(style); }

std::uint16_t Worksheet::checked_style(StyleId style) const {
  if (style >= styles_.size()) throw std::out_of_range("unknown style " + std::to_string(style));
  return static_cast<std::uint16_t>(style);
}

const Worksheet::Stored* Worksheet::find(std::uint32_t row, std::uint32_t col) const {
  const auto r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, std::uint32_t i) { return a.index < i; });
  if (r == rows_.end() || r->index != row) return nullptr;
  const auto c = std::lower_bound(r->cells.begin(), r->cells.end(), col,
                                  [](const Stored& a, std::uint32_t i) { return a.column < i; });
  return c == r->cells.end() || c->column != col ? nullptr : &*c;
}

Worksheet::Stored* Worksheet::find(std::uint32_t row, std::uint32_t col) {
  return const_cast<Stored*>(static_cast<const Worksheet*>(this)->find(row, col));
}

void Worksheet::put(std::uint32_t row, std::uint32_t col, const Stored& cell) {
  check_position(row, col);
  if (streaming()) {
    stream_cell(row, col, cell, nullptr);
    return;
  }
  // Rows and cells usually come in order: append without searching.
  auto r = rows_.end();
  if (rows_.empty() || rows_.back().index < row) {
    // A new row is usually as wide as the one before it: one allocation instead of many.
    const std::size_t expected = rows_.empty() ? 0 : rows_.back().cells.size();
    rows_.push_back(Row{row, {}});
    r = rows_.end() - 1;
    r->cells.reserve(expected);
  } else {
    r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, std::uint32_t i) { return a.index < i; });
    if (r->index != row) r = rows_.insert(r, Row{row, {}});
  }
  Stored stored = cell;
  stored.column = static_cast<std::uint16_t>(col);
  auto& cells = r->cells;
  if (cells.empty() || cells.back().column < col) {
    cells.push_back(stored);
    return;
  }
  const auto c = std::lower_bound(cells.begin(), cells.end(), col, [](const Stored& a, std::uint32_t i) { return a.column < i; });
  if (c->column == col) {
    *c = stored;
  } else {
    cells.insert(c, stored);
  }
}

// Writes one <c> element into room for kCellRoom bytes and the escaped text. A formula's
// text comes in `text`; so does a text written inline (streaming), otherwise a text cell
// refers to its shared string. The cell's reference ("B7") is written only when asked:
// a cell without one is the next after the previous cell of its row, so only a row's first
// cell and a cell after a gap need it. Unique to every cell, the references would
// otherwise be about half of a sheet's compressed size.
char* Worksheet::write_cell(char* out, std::string_view row_number, const Stored& cell,
                            const std::string_view* inline_text, bool reference) {
  if (reference) {
    out = copy(out, "<c r=\"");
    out = copy(out, letters_of(cell.column));
    out = copy(out, row_number);
    *out++ = '"';
  } else {
    out = copy(out, "<c");
  }
  if (cell.style != kDefaultStyle) {
    out = copy(out, " s=\"");
    out = print_unsigned(out, cell.style);
    *out++ = '"';
  }
  switch (cell.kind) {
    case CellKind::Blank: return copy(out, "/>");
    case CellKind::Text:
      if (inline_text) {
        out = copy(out, needs_preserve(*inline_text) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                     : " t=\"inlineStr\"><is><t>");
        out = write_cell_text(out, *inline_text);
        return copy(out, "</t></is></c>");
      }
      out = copy(out, " t=\"s\"><v>");
      out = print_unsigned(out, cell.string);
      return copy(out, "</v></c>");
    case CellKind::Integer:
      out = copy(out, "><v>");
      out = print_integer(out, cell.integer);
      break;
    case CellKind::Real:
      out = copy(out, "><v>");
      out = print_number(out, cell.real);
      break;
    case CellKind::DateTime:
      out = copy(out, "><v>");
      out = print_number(out, excel_serial(DateTime::from_micros(cell.integer)));
      break;
    case CellKind::Time:
      out = copy(out, "><v>");
      out = print_number(out, excel_serial(TimeOfDay::from_micros(cell.integer)));
      break;
    case CellKind::Bool:
      out = copy(out, " t=\"b\"><v>");
      *out++ = cell.logical ? '1' : '0';
      break;
    case CellKind::Formula:
      out = copy(out, "><f>");
      out = write_attribute(out, *inline_text);  // formulas hold no "_xHHHH_" escapes
      return copy(out, "</f></c>");
  }
  return copy(out, "</v></c>");
}

void Worksheet::write_cell(RowsWriter& rows, const Stored& cell, const std::string_view* text) {
  char* out = rows.room(kCellRoom + (text ? max_escaped_size(*text) : 0));
  rows.done(write_cell(out, rows.row_number(), cell, text, !rows.follows_previous(cell.column)));
}

void Worksheet::stream_cell(std::uint32_t row, std::uint32_t col, const Stored& cell, const std::string_view* text) {
  if (open_row_ && (row < *open_row_ || (row == *open_row_ && last_col_in_row_ && col <= *last_col_in_row_))) {
    throw std::logic_error("a streaming sheet takes its rows in order and cells left to right: " + name_);
  }
  RowsWriter& rows = streamed_rows();
  if (!open_row_ || row != *open_row_) {
    if (open_row_) rows.close_row();
    rows.open_row(row);
    open_row_ = row;
  }
  last_col_in_row_ = col;
  Stored placed = cell;
  placed.column = static_cast<std::uint16_t>(col);
  write_cell(rows, placed, text);
  extent_ = CellRef{row, extent_ ? std::max(extent_->column, col) : col};
  if (cell.kind != CellKind::Blank) last_value_col_ = last_value_col_ ? std::max(*last_value_col_, col) : col;
}

// A streaming sheet's rows go to their deflated file from the first cell written (or the
// saving of a sheet without any).
void Worksheet::pause_streaming() {
  if (!rows_writer_) return;
  rows_writer_->release();
  rows_file_->release_memory();
}

Worksheet::RowsWriter& Worksheet::streamed_rows() {
  if (!rows_writer_) {
    rows_file_ = std::make_unique<DeflatedFile>();
    rows_writer_ = std::make_unique<RowsWriter>(*rows_file_);
  }
  return *rows_writer_;
}

void Worksheet::write_text(std::uint32_t row, std::uint32_t col, std::string_view text, StyleId style) {
  std::string room;
  text = fit_cell_text(text, room);
  Stored cell;
  cell.kind = CellKind::Text;
  cell.style = checked_style(style);
  if (streaming()) {
    check_position(row, col);
    stream_cell(row, col, cell, &text);
    return;
  }
  check_position(row, col);
  cell.string = strings_.intern(text);
  put(row, col, cell);
}

std::uint32_t Worksheet::share_text(std::string_view text) {
  std::string room;
  return strings_.intern(fit_cell_text(text, room));
}

void Worksheet::write_shared_text(std::uint32_t row, std::uint32_t col, std::uint32_t index, StyleId style) {
  if (index >= strings_.size()) throw std::out_of_range("no shared string " + std::to_string(index));
  Stored cell;
  cell.kind = CellKind::Text;
  cell.style = checked_style(style);
  cell.string = index;
  put(row, col, cell);
}

void Worksheet::write_integer(std::uint32_t row, std::uint32_t col, std::int64_t value, StyleId style) {
  Stored cell;
  cell.kind = CellKind::Integer;
  cell.style = checked_style(style);
  cell.integer = value;
  put(row, col, cell);
}

void Worksheet::write_number(std::uint32_t row, std::uint32_t col, double value, StyleId style) {
  // A file cannot hold NaN or infinity as a number: NaN stays an empty cell (as a missing
  // value should), infinity becomes the text form of the value.
  if (std::isnan(value)) return write_blank(row, col, style);
  if (std::isinf(value)) return write_text(row, col, value > 0 ? "inf" : "-inf", style);
  Stored cell;
  cell.kind = CellKind::Real;
  cell.style = checked_style(style);
  cell.real = value;
  put(row, col, cell);
}

void Worksheet::write_datetime(std::uint32_t row, std::uint32_t col, DateTime value, StyleId style) {
  Stored cell;
  cell.kind = CellKind::DateTime;
  cell.style = checked_style(styles_.for_datetime(style));
  cell.integer = value.micros();
  put(row, col, cell);
}

void Worksheet::write_time(std::uint32_t row, std::uint32_t col, TimeOfDay value, StyleId style) {
  Stored cell;
  cell.kind = CellKind::Time;
  cell.style = checked_style(styles_.for_time(style));
  cell.integer = value.micros();
  put(row, col, cell);
}

void Worksheet::write_bool(std::uint32_t row, std::uint32_t col, bool value, StyleId style) {
  Stored cell;
  cell.kind = CellKind::Bool;
  cell.style = checked_style(style);
  cell.logical = value;
  put(row, col, cell);
}

void Worksheet::write_formula(std::uint32_t row, std::uint32_t col, std::string_view formula, StyleId style) {
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  check_position(row, col);
  Stored cell;
  cell.kind = CellKind::Formula;
  cell.style = checked_style(style);
  has_formulas_ = true;
  if (streaming()) {
    stream_cell(row, col, cell, &formula);
    return;
  }
  cell.string = static_cast<std::uint32_t>(formulas_.size());
  formulas_.emplace_back(formula);
  put(row, col, cell);
}

void Worksheet::write_blank(std::uint32_t row, std::uint32_t col, StyleId style) {
  check_position(row, col);
  if (style == kDefaultStyle) {
    if (streaming()) return;
    const auto r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, std::uint32_t i) { return a.index < i; });
    if (r == rows_.end() || r->index != row) return;
    std::erase_if(r->cells, [col](const Stored& c) { return c.column == col; });
    if (r->cells.empty()) rows_.erase(r);
    return;
  }
  Stored cell;
  cell.kind = CellKind::Blank;
  cell.style = checked_style(style);
  put(row, col, cell);
}

void Worksheet::write(std::uint32_t row, std::uint32_t col, const CellValue& value, StyleId style) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) write_blank(row, col, style);
        else if constexpr (std::is_same_v<T, std::string>) write_text(row, col, v, style);
        else if constexpr (std::is_same_v<T, std::int64_t>) write_integer(row, col, v, style);
        else if constexpr (std::is_same_v<T, double>) write_number(row, col, v, style);
        else if constexpr (std::is_same_v<T, DateTime>) write_datetime(row, col, v, style);
        else if constexpr (std::is_same_v<T, TimeOfDay>) write_time(row, col, v, style);
        else if constexpr (std::is_same_v<T, Formula>) write_formula(row, col, v.text, style);
        else write_bool(row, col, v, style);
      },
      value);
}

void Worksheet::set_style(std::uint32_t row, std::uint32_t col, StyleId style) {
  require_in_memory("restyling a cell");
  Stored* cell = find(row, col);
  if (!cell) {
    if (style != kDefaultStyle) write_blank(row, col, style);
    return;
  }
  switch (cell->kind) {
    case CellKind::DateTime: cell->style = checked_style(styles_.for_datetime(style)); break;
    case CellKind::Time: cell->style = checked_style(styles_.for_time(style)); break;
    default: cell->style = checked_style(style); break;
  }
}

std::optional<CellValue> Worksheet::value(std::uint32_t row, std::uint32_t col) const {
  require_in_memory("reading a cell back");
  const Stored* cell = find(row, col);
  if (!cell) return std::nullopt;
  switch (cell->kind) {
    case CellKind::Blank: return std::nullopt;
    case CellKind::Text: return CellValue(std::string(strings_.text(cell->string)));
    case CellKind::Integer: return CellValue(cell->integer);
    case CellKind::Real: return CellValue(cell->real);
    case CellKind::DateTime: return CellValue(DateTime::from_micros(cell->integer));
    case CellKind::Time: return CellValue(TimeOfDay::from_micros(cell->integer));
    case CellKind::Bool: return CellValue(cell->logical);
    case CellKind::Formula: return CellValue(Formula{formulas_[cell->string]});
  }
  return std::nullopt;
}

StyleId Worksheet::style(std::uint32_t row, std::uint32_t col) const {
  require_in_memory("reading a cell back");
  const Stored* cell = find(row, col);
  return cell ? cell->style : kDefaultStyle;
}

void Worksheet::for_each_text(const std::function<void(std::uint32_t, std::uint32_t, std::string_view)>& visit) const {
  for_each_text_with_id(
      [&](std::uint32_t row, std::uint32_t col, std::string_view text, std::uint32_t) { visit(row, col, text); });
}

void Worksheet::for_each_text_with_id(
    const std::function<void(std::uint32_t, std::uint32_t, std::string_view, std::uint32_t)>& visit) const {
  require_in_memory("reading cells back");
  for (const Row& row : rows_) {
    for (const Stored& cell : row.cells) {
      if (cell.kind == CellKind::Text) visit(row.index, cell.column, strings_.text(cell.string), cell.string);
    }
  }
}

std::size_t Worksheet::distinct_texts() const { return strings_.size(); }

void Worksheet::set_column_width(std::uint32_t col, double width) {
  if (col >= kMaxColumns) throw std::out_of_range("column beyond the sheet's limits");
  if (!(width >= 0 && width <= 255)) throw std::invalid_argument("a column width must be between 0 and 255");
  widths_[col] = width;
}

std::optional<double> Worksheet::column_width(std::uint32_t col) const {
  const auto found = widths_.find(col);
  if (found == widths_.end()) return std::nullopt;
  return found->second;
}

std::optional<CellRef> Worksheet::last_cell() const {
  if (streaming()) return extent_;
  if (rows_.empty()) return std::nullopt;
  std::uint32_t last_col = 0;
  for (const Row& row : rows_) last_col = std::max(last_col, static_cast<std::uint32_t>(row.cells.back().column));
  return CellRef{rows_.back().index, last_col};
}

std::optional<std::uint32_t> Worksheet::last_value_column() const {
  if (streaming()) return last_value_col_;
  std::optional<std::uint32_t> last;
  for (const Row& row : rows_) {
    for (auto c = row.cells.rbegin(); c != row.cells.rend(); ++c) {
      if (c->kind == CellKind::Blank) continue;
      if (!last || c->column > *last) last = c->column;
      break;
    }
  }
  return last;
}

void Worksheet::compress_rows() {
  rows_file_ = std::make_unique<DeflatedFile>();
  RowsWriter rows(*rows_file_);
  for (const Row& row : rows_) {
    rows.open_row(row.index);
    for (const Stored& cell : row.cells) {
      const bool formula = cell.kind == CellKind::Formula;
      const std::string_view text = formula ? std::string_view(formulas_[cell.string]) : std::string_view();
      write_cell(rows, cell, formula ? &text : nullptr);
    }
    rows.close_row();
  }
  rows.hand_over();
}

Worksheet::Part Worksheet::finish_part(bool selected) {
  if (streaming()) {
    streamed_rows().hand_over();
  } else {
    compress_rows();
  }

  Part part;
  std::string& head = part.head;
  head += kXmlDeclaration;
  head += "<worksheet xmlns=\"";
  head += kMainNamespace;
  head += "\" xmlns:r=\"";
  head += kRelationshipsNamespace;
  head += "\"><dimension ref=\"";
  if (const auto last = last_cell()) {
    head += "A1:";
    head += cell_ref(last->row, last->column);
  } else {
    head += "A1";
  }
  head += "\"/><sheetViews><sheetView ";
  if (selected) head += "tabSelected=\"1\" ";
  head += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!widths_.empty()) {
    head += "<cols>";
    for (const auto& [col, width] : widths_) {
      head += "<col min=\"";
      append_unsigned(head, col + 1);
      head += "\" max=\"";
      append_unsigned(head, col + 1);
      head += "\" width=\"";
      append_number(head, width);
      head += "\" customWidth=\"1\"/>";
    }
    head += "</cols>";
  }
  head += "<sheetData>";

  // A streaming sheet's open row is closed here, not in its file, so that rows may follow.
  part.tail = streaming() && open_row_ ? "</row></sheetData>" : "</sheetData>";
  part.tail += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
  part.tail += "</worksheet>";
  part.rows = rows_file_->piece();
  return part;
}

}  // namespace tarvena::xlsx
