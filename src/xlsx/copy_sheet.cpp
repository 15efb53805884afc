/*
 * Streams the cells of one worksheet part into a new part while the source is being parsed. The
 * handler gathers a cell's type, style, value and formula from the events between its start and
 * end, and decides at the end whether and how to write it. Output collects in a buffer that goes
 * to the deflated file in blocks, so begin must run before the parse and finish after it. A bad
 * reference, cells out of order or an unknown shared string end in zip.fail.
 */
#include "xlsx/copy_sheet.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "xlsx/cell_ref.h"
#include "xlsx/read_xml.h"
#include "xlsx/write_worksheet.h"
#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::size_t kFlushSize = 1 << 18;

// The whole text has to be a decimal number: empty text, a sign, trailing characters as in "12a"
// or a value beyond 32 bits give nothing.
std::optional<std::uint32_t> parse_unsigned(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Row and column count from zero. Letters come out lowest first and are then added in reverse:
// column 27 starts with c = 28, gives B, then c = 1 gives A, so row 4 yields "AB5". Three letters
// reach column index 18277, the highest this may be given.
void append_ref(std::string& out, std::uint32_t row, std::uint32_t column) {
  char letters[3];
  int n = 0;
  for (std::uint32_t c = column + 1; c > 0; c = (c - 1) / 26) letters[n++] = static_cast<char>('A' + (c - 1) % 26);
  while (n > 0) out += letters[--n];
  append_unsigned(out, row + 1);
}

class CopyHandler : public XmlHandler {
 public:
  CopyHandler(XmlReader& reader, ZipReader& zip, const SharedStrings& strings, StyleSource& styles,
              DeflatedFile& out)
      : reader_(reader), zip_(zip), strings_(strings), styles_(styles), out_(out) {}

  void start_element(std::string_view name, const XmlAttributes& attributes) override {
    if (!in_sheet_data_) {
      if (name == "sheetData") in_sheet_data_ = true;
      return;
    }
    if (in_cell_) {
      start_in_cell(name, attributes);
    } else if (name == "row") {
      start_row(attributes);
    } else if (name == "c") {
      start_cell(attributes);
    }
  }

  void end_element(std::string_view name) override {
    if (!in_sheet_data_) return;
    // The end of a row writes nothing here: place_cell closes it when the next row opens, or
    // finish does for the last one.
    if (!in_cell_) {
      if (name == "sheetData") in_sheet_data_ = false;
      return;
    }
    if (name == "c") {
      finish_cell();
    } else if (name == "rPh") {
      --phonetic_depth_;
    } else if (collecting_ && (name == "v" || name == "f" || name == "t")) {
      collecting_ = nullptr;
      reader_.collect_text(false);
    }
  }

  void text(std::string_view data) override {
    // Appending joins text that comes in pieces, including the several t runs of a rich inline
    // string.
    if (collecting_) collecting_->append(data);
  }

  CopiedSheet finish() {
    if (open_row_) buffer_ += "</row>";
    buffer_ += "</sheetData></worksheet>";
    out_.write(buffer_);
    buffer_.clear();
    return result_;
  }

  void begin() {
    buffer_ = kXmlDeclaration;
    buffer_ += "<worksheet xmlns=\"";
    buffer_ += kMainNamespace;
    buffer_ += "\" xmlns:r=\"";
    buffer_ += kRelationshipsNamespace;
    buffer_ += "\"><sheetData>";
  }

 private:
  void start_row(const XmlAttributes& attributes) {
    const char* r = attributes.find("r");
    std::optional<std::uint32_t> number = r ? parse_unsigned(r) : std::nullopt;
    if (r && (!number || *number == 0 || *number > kMaxRows)) zip_.fail("неверный номер строки листа");
    // A row without a number follows the one before it: after r="5" row_ is 4, and the next
    // unnumbered row gets 5. The first one gets 0.
    row_ = number ? *number - 1 : (row_started_ ? row_ + 1 : 0);
    row_started_ = true;
    next_column_ = 0;
  }

  void start_cell(const XmlAttributes& attributes) {
    in_cell_ = true;
    type_.clear();
    value_.clear();
    formula_.clear();
    formula_attributes_.clear();
    has_value_ = has_formula_ = false;
    style_ = 0;
    // Position for a cell without a reference: right after the previous cell, so one following C3
    // lands in D3. A reference below overrides both parts.
    cell_row_ = row_;
    cell_column_ = next_column_;
    attributes.for_each([&](std::string_view name, const char* value) {
      if (name == "r") {
        const auto ref = parse_cell_ref(value);
        if (!ref) zip_.fail("неверная ссылка на ячейку листа");
        cell_row_ = ref->row;
        cell_column_ = ref->column;
      } else if (name == "s") {
        style_ = parse_unsigned(value).value_or(0);
      } else if (name == "t") {
        type_ = value;
      }
    });
    // Needed also for cells without a reference, whose counted column can run past the limit.
    if (cell_column_ >= kMaxColumns) zip_.fail("неверная ссылка на ячейку листа");
    next_column_ = cell_column_ + 1;
  }

  void start_in_cell(std::string_view name, const XmlAttributes& attributes) {
    // Phonetic hints hold t elements of their own; counting the depth keeps their text out of the
    // value.
    if (name == "rPh") {
      ++phonetic_depth_;
    } else if (name == "v") {
      has_value_ = true;
      collect(value_);
    } else if (name == "f") {
      has_formula_ = true;
      attributes.for_each([&](std::string_view attribute, const char* value) {
        formula_attributes_.emplace_back(std::string(attribute), value);
      });
      collect(formula_);
    } else if (name == "is") {
      // Marks the value even when no text follows, so an empty inlineStr cell is still written as
      // a string.
      has_value_ = true;
    } else if (name == "t" && phonetic_depth_ == 0) {
      collect(value_);
    }
  }

  void collect(std::string& target) {
    collecting_ = &target;
    reader_.collect_text(true);
  }

  void finish_cell() {
    in_cell_ = false;
    if (collecting_) {
      collecting_ = nullptr;
      reader_.collect_text(false);
    }
    const bool number_type = type_.empty() || type_ == "n";
    // An empty number is no value at all; a cell with a format is then written without one.
    if (has_value_ && number_type && value_.empty()) has_value_ = false;
    // Returns before place_cell, so blank cells open no row and are not checked for order.
    if (!has_formula_ && !has_value_ && style_ == 0) return;
    place_cell();

    buffer_ += "<c r=\"";
    append_ref(buffer_, cell_row_, cell_column_);
    buffer_ += '"';
    if (const std::uint32_t style = style_ ? styles_.map(style_) : 0) {
      buffer_ += " s=\"";
      append_unsigned(buffer_, style);
      buffer_ += '"';
    }
    if (has_formula_) {
      write_formula();
    } else if (!has_value_) {
      buffer_ += "/>";
    } else if (type_ == "s") {
      const auto index = parse_unsigned(value_);
      if (!index || *index >= strings_.size()) zip_.fail("ссылка на несуществующую строку");
      write_inline(strings_.at(*index));
    } else if (type_ == "inlineStr" || type_ == "str") {
      decode_escapes(value_);
      write_inline(value_);
    } else {
      // Plain numbers carry no type, since n is the default; b, e and d are kept, so a stored true
      // becomes t="b" with 1 in v.
      if (type_ == "b" || type_ == "e" || type_ == "d") {
        buffer_ += " t=\"";
        buffer_ += type_;
        buffer_ += '"';
      }
      buffer_ += "><v>";
      append_attribute(buffer_, value_);
      buffer_ += "</v></c>";
    }
    ++result_.cells;
    if (buffer_.size() >= kFlushSize) {
      out_.write(buffer_);
      buffer_.clear();
    }
  }

  // Opens the cell's row; rows and the cells of a row must come in order, as the format
  // requires, since they are written as they come.
  void place_cell() {
    if (open_row_ && *open_row_ == cell_row_) {
      if (last_column_ && cell_column_ <= *last_column_) zip_.fail("ячейки строки листа не по порядку");
    } else {
      if (open_row_ && cell_row_ < *open_row_) zip_.fail("строки листа не по порядку");
      if (open_row_) buffer_ += "</row>";
      buffer_ += "<row r=\"";
      append_unsigned(buffer_, cell_row_ + 1);
      buffer_ += "\">";
      open_row_ = cell_row_;
    }
    last_column_ = cell_column_;
  }

  // The stored result of the formula and its type are not written; the formulas flag tells the
  // caller that results are missing.
  void write_formula() {
    result_.formulas = true;
    buffer_ += "><f";
    for (const auto& [name, value] : formula_attributes_) {
      buffer_ += ' ';
      buffer_ += name;
      buffer_ += "=\"";
      append_attribute(buffer_, value);
      buffer_ += '"';
    }
    // A dependent cell of a shared formula can have attributes but no text, and they alone link it
    // to its group.
    if (formula_.empty()) {
      buffer_ += "/></c>";
      return;
    }
    buffer_ += '>';
    append_attribute(buffer_, formula_);
    buffer_ += "</f></c>";
  }

  void write_inline(std::string_view text) {
    std::string room;
    text = fit_cell_text(text, room);
    buffer_ += " t=\"inlineStr\"><is><t";
    if (needs_preserve(text)) buffer_ += " xml:space=\"preserve\"";
    buffer_ += '>';
    append_cell_text(buffer_, text);
    buffer_ += "</t></is></c>";
  }

  XmlReader& reader_;
  ZipReader& zip_;
  const SharedStrings& strings_;
  StyleSource& styles_;
  DeflatedFile& out_;
  std::string buffer_;
  CopiedSheet result_;

  bool in_sheet_data_ = false;
  bool row_started_ = false;
  std::uint32_t row_ = 0;
  std::uint32_t next_column_ = 0;

  bool in_cell_ = false;
  std::uint32_t cell_row_ = 0;
  std::uint32_t cell_column_ = 0;
  std::uint32_t style_ = 0;
  std::string type_;
  std::string value_;
  std::string formula_;
  std::vector<std::pair<std::string, std::string>> formula_attributes_;
  bool has_value_ = false;
  bool has_formula_ = false;
  int phonetic_depth_ = 0;
  // Points at value_ or formula_ of this same object while their text is wanted, otherwise null.
  std::string* collecting_ = nullptr;

  // The row opened in the output, which differs from row_ while source rows have had nothing to
  // write.
  std::optional<std::uint32_t> open_row_;
  std::optional<std::uint32_t> last_column_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

CopiedSheet copy_sheet_cells(ZipReader& zip, std::string_view part, const SharedStrings& strings, StyleSource& styles,
                             DeflatedFile& out) {
  XmlReader reader;
  CopyHandler handler(reader, zip, strings, styles, out);
  handler.begin();
  reader.parse(zip, part, handler);
  return handler.finish();
}

}  // namespace tarvena::xlsx
