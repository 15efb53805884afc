#include "xlsx/read_worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "xlsx/cell_ref.h"
#include "xlsx/prefetched_stream.h"
#include "xlsx/read_sheet_scanner.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kMaxRows = 1'048'576;
constexpr std::uint32_t kMaxColumns = 16'384;
// More merged areas than any real sheet has; a hostile file's further ones are not kept.
constexpr std::size_t kMaxMergedAreas = 1'000'000;
// Sheet parts declared at least this large are inflated on a second thread.
constexpr std::uint64_t kPrefetchFrom = 1 << 20;

enum class CellType : std::uint8_t { Number, SharedString, InlineString, FormulaString, Bool, Error, IsoDate };

CellType cell_type(const std::string_view* t) {
  if (!t) return CellType::Number;
  const std::string_view type(*t);
  if (type == "s") return CellType::SharedString;
  if (type == "str") return CellType::FormulaString;
  if (type == "inlineStr") return CellType::InlineString;
  if (type == "b") return CellType::Bool;
  if (type == "e") return CellType::Error;
  if (type == "d") return CellType::IsoDate;
  return CellType::Number;
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Up to 15 digits: the whole number they spell, exactly; nothing for anything else.
std::optional<std::uint64_t> plain_digits(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::uint64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return value;
}

std::optional<double> parse_number(std::string_view text) {
  // Most stored numbers are plain whole numbers (serial dates, codes, counts).
  if (const auto whole = plain_digits(text)) return static_cast<double>(*whole);
  text = trim_ascii(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

template <typename Int>
std::optional<Int> parse_unsigned(std::string_view text) {
  if (const auto whole = plain_digits(text); whole && *whole <= std::numeric_limits<Int>::max()) {
    return static_cast<Int>(*whole);
  }
  text = trim_ascii(text);
  Int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Fixed-width digits of an ISO date-time; -1 when not digits.
int digits(std::string_view s, std::size_t pos, std::size_t count) {
  if (pos + count > s.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// "HH:MM[:SS[.ffffff]]" at `pos` into the parts' time fields.
bool parse_iso_time(std::string_view s, std::size_t pos, DateParts& parts) {
  parts.hour = digits(s, pos, 2);
  parts.minute = s.size() > pos + 2 && s[pos + 2] == ':' ? digits(s, pos + 3, 2) : -1;
  if (parts.hour < 0 || parts.minute < 0) return false;
  pos += 5;
  if (pos < s.size() && s[pos] == ':') {
    parts.second = digits(s, pos + 1, 2);
    if (parts.second < 0) return false;
    pos += 3;
    if (pos < s.size() && s[pos] == '.') {
      int scale = 100000;
      for (++pos; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10) {
        parts.microsecond += (s[pos] - '0') * scale;
      }
    }
  }
  return pos == s.size() || s[pos] == 'Z' || s[pos] == '+' || s[pos] == '-';
}

// The value of a cell of type "d": an ISO 8601 date, date-time or time.
bool parse_iso_value(std::string_view s, RawCell& cell) {
  s = trim_ascii(s);
  DateParts parts;
  if (s.size() >= 3 && s[2] == ':') {
    if (!parse_iso_time(s, 0, parts) || parts.hour > 23 || parts.minute > 59 || parts.second > 59) return false;
    cell.kind = ValueKind::Time;
    cell.time = TimeOfDay::from_parts(parts.hour, parts.minute, parts.second, parts.microsecond);
    return true;
  }
  parts.year = digits(s, 0, 4);
  parts.month = s.size() > 4 && s[4] == '-' ? digits(s, 5, 2) : -1;
  parts.day = s.size() > 7 && s[7] == '-' ? digits(s, 8, 2) : -1;
  if (parts.year < 0 || parts.month < 0 || parts.day < 0) return false;
  if (s.size() > 10 && !((s[10] == 'T' || s[10] == ' ') && parse_iso_time(s, 11, parts))) return false;
  const auto made = DateTime::make(parts);
  if (!made) return false;
  cell.kind = ValueKind::DateTime;
  cell.datetime = *made;
  return true;
}

// Streams <sheetData> (rows and cells) and <mergeCells>.
class WorksheetHandler : public SheetScanHandler {
 public:
  WorksheetHandler(ZipReader& zip, std::string_view part, const WorksheetContext& context, SheetVisitor& visitor,
                   SheetScanner& reader, std::uint64_t part_size)
      : zip_(zip), part_(part), context_(context), visitor_(visitor), reader_(reader), part_size_(part_size) {}

  void start_element(std::string_view name, const ScanAttributes& attributes) override {
    if (name.size() == 1 && name[0] == 'c' && in_data_) {
      start_cell(attributes);
      // Most cells are "<v>value</v></c>": taken whole, without the callbacks of each tag.
      if (std::string_view value; reader_.take_simple_value("v", value)) {
        value_seen_ = true;
        value_view_ = value;
        finish_cell();
      }
    } else if (name.size() == 1 && name[0] == 'v' && in_cell_) {
      // An inline string's own text is its value; a <v> beside it is ignored.
      if (type_ == CellType::InlineString && inline_seen_) return;
      value_seen_ = true;
      reader_.collect_text(true);
    } else if (name == "row" && in_data_) {
      start_row(attributes);
    } else if (name == "is" && in_cell_) {
      in_inline_ = true;
    } else if (name.size() == 1 && name[0] == 't' && in_inline_ && phonetic_depth_ == 0) {
      if (!inline_seen_ && value_seen_) {
        value_.clear();  // a <v> before the inline text: the inline text alone is the value
        value_seen_ = false;
      }
      inline_seen_ = true;
      reader_.collect_text(true);
    } else if (name == "rPh" && in_inline_) {
      ++phonetic_depth_;
    } else if (name == "sheetData") {
      in_data_ = true;
    } else if (name == "dimension") {
      CellRange range;
      const std::string_view* ref = attributes.find("ref");
      if (ref && parse_cell_range(*ref, range)) visitor_.dimension(range, cells_at_most());
    } else if (name == "mergeCell") {
      CellRange range;
      const std::string_view* ref = attributes.find("ref");
      if (ref && parse_cell_range(*ref, range) && merged_.size() < kMaxMergedAreas) merged_.push_back(range);
    }
  }

  void end_element(std::string_view name) override {
    if (name.size() == 1 && (name[0] == 'v' || name[0] == 't')) {
      reader_.collect_text(false);
    } else if (name.size() == 1 && name[0] == 'c') {
      if (in_cell_) {
        value_view_ = value_;
        finish_cell();
      }
    } else if (name == "row") {
      last_row_ = current_row_;
    } else if (name == "is") {
      in_inline_ = false;
    } else if (name == "rPh") {
      if (phonetic_depth_ > 0) --phonetic_depth_;
    } else if (name == "sheetData") {
      in_data_ = false;
    }
  }

  void text(std::string_view data) override { value_.append(data); }

  void finish() {
    for (const auto& range : merged_) visitor_.merged_area(range);
  }

 private:
  // The shortest cell with a value, "<c><v>1</v></c>", takes 15 bytes: a part of known size
  // holds at most that many cells, however large an area it declares (its size is checked
  // while it is read).
  std::uint64_t cells_at_most() const {
    constexpr std::uint64_t kShortestCell = 15;
    return part_size_ > 0 ? part_size_ / kShortestCell + 1 : std::numeric_limits<std::uint64_t>::max();
  }

  [[noreturn]] void damaged(const std::string& what) const { zip_.fail("лист " + std::string(part_) + ": " + what); }

  void start_row(const ScanAttributes& attributes) {
    if (const std::string_view* r = attributes.find("r")) {
      const auto number = parse_unsigned<std::uint32_t>(*r);
      if (!number || *number == 0 || *number > kMaxRows) damaged("неверный номер строки " + std::string(*r));
      current_row_ = *number - 1;
    } else {
      current_row_ = last_row_ + 1;
      if (current_row_ >= kMaxRows) damaged("слишком много строк");
    }
    next_column_ = 0;
  }

  void start_cell(const ScanAttributes& attributes) {
    const std::string_view* r = nullptr;
    const std::string_view* t = nullptr;
    const std::string_view* s = nullptr;
    for (const ScanAttribute& a : attributes) {
      if (a.name.size() != 1) continue;
      if (a.name[0] == 'r') r = &a.value;
      if (a.name[0] == 't') t = &a.value;
      if (a.name[0] == 's') s = &a.value;
    }
    if (r) {
      const auto ref = parse_cell_ref(*r);
      if (!ref) damaged("неверный адрес ячейки " + std::string(*r));
      cell_.row = ref->row;
      cell_.column = ref->column;
    } else {
      if (next_column_ >= kMaxColumns) damaged("слишком много столбцов");
      if (current_row_ >= kMaxRows) damaged("ячейка вне строки");
      cell_.row = static_cast<std::uint32_t>(current_row_);
      cell_.column = next_column_;
    }
    next_column_ = cell_.column + 1;
    type_ = cell_type(t);
    style_ = s ? parse_unsigned<std::uint32_t>(*s).value_or(0) : 0;
    value_.clear();
    value_seen_ = inline_seen_ = false;
    in_cell_ = true;
  }

  // The cell's value, collected or taken whole, is in value_view_.
  void finish_cell() {
    in_cell_ = in_inline_ = false;
    phonetic_depth_ = 0;
    if (fill_value()) {
      if (!visitor_.cell(cell_)) reader_.stop();
    }
  }

  // Sets the value of `cell_` from the collected text; false when the cell has none.
  bool fill_value() {
    switch (type_) {
      case CellType::SharedString: {
        // "<v/>": spreadsheet programs write it for an empty cell.
        if (!value_seen_ || trim_ascii(value_view_).empty()) return false;
        const auto index = parse_unsigned<std::size_t>(value_view_);
        if (!index || *index >= context_.strings->size()) {
          damaged("ссылка на несуществующую строку " + std::string(value_view_));
        }
        return set_text_view(context_.strings->at(*index));
      }
      case CellType::InlineString:
      case CellType::FormulaString:
        if (!value_seen_ && !inline_seen_) return false;
        if (value_view_.find("_x") == std::string_view::npos) return set_text_view(value_view_);
        if (value_view_.data() != value_.data()) value_.assign(value_view_);  // taken whole: copy to decode
        decode_escapes(value_);
        return set_text_view(value_);
      case CellType::Bool:
        if (!value_seen_) return false;
        if (trim_ascii(value_view_) == "1" || trim_ascii(value_view_) == "true") return set_bool(true);
        if (trim_ascii(value_view_) == "0" || trim_ascii(value_view_) == "false") return set_bool(false);
        return set_text_view(value_view_);
      case CellType::Error:
        if (!value_seen_) return false;
        cell_.kind = ValueKind::Error;
        cell_.text = value_view_;
        return true;
      case CellType::IsoDate:
        if (!value_seen_ || trim_ascii(value_view_).empty()) return false;
        return parse_iso_value(value_view_, cell_) || set_text_view(value_view_);
      case CellType::Number:
        if (!value_seen_ || trim_ascii(value_view_).empty()) return false;
        return set_number();
    }
    return false;
  }

  bool set_text_view(std::string_view text) {
    cell_.kind = ValueKind::Text;
    cell_.text = text;
    return true;
  }

  bool set_bool(bool value) {
    cell_.kind = ValueKind::Bool;
    cell_.boolean = value;
    return true;
  }

  // A number, or the date or time its number format shows; text when it is no number.
  bool set_number() {
    const auto number = parse_number(value_view_);
    if (!number) return set_text_view(value_view_);
    cell_.kind = ValueKind::Number;
    cell_.number = *number;
    const NumberFormatKind format = context_.styles->kind(style_);
    if (format == NumberFormatKind::Number) return true;
    // A time-only format shows the time of day, also for elapsed times ("[h]:mm:ss") that
    // count whole days.
    if (format == NumberFormatKind::Time) {
      if (const auto time = serial_to_time(*number)) {
        cell_.kind = ValueKind::Time;
        cell_.time = *time;
      }
      return true;
    }
    if (const auto datetime = serial_to_datetime(*number, context_.date1904)) {
      cell_.kind = ValueKind::DateTime;
      cell_.datetime = *datetime;
    }
    return true;
  }

  ZipReader& zip_;
  std::string_view part_;
  const WorksheetContext& context_;
  SheetVisitor& visitor_;
  SheetScanner& reader_;
  std::uint64_t part_size_;  // the size the package declares for the part, 0 when unknown

  RawCell cell_;
  std::string value_;            // text collected from the tags' callbacks
  std::string_view value_view_;  // the value in use: value_, or taken straight from the scanner
  CellType type_ = CellType::Number;
  std::uint32_t style_ = 0;
  std::int64_t current_row_ = 0;
  std::int64_t last_row_ = -1;
  std::uint32_t next_column_ = 0;
  int phonetic_depth_ = 0;
  bool in_data_ = false;
  bool in_cell_ = false;
  bool in_inline_ = false;
  bool value_seen_ = false;
  bool inline_seen_ = false;
  std::vector<CellRange> merged_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

bool parse_cell_range(std::string_view text, CellRange& range) {
  const std::size_t colon = text.find(':');
  const auto first = parse_cell_ref(text.substr(0, colon));
  const auto last = colon == std::string_view::npos ? first : parse_cell_ref(text.substr(colon + 1));
  if (!first || !last) return false;
  range.first_row = std::min(first->row, last->row);
  range.last_row = std::max(first->row, last->row);
  range.first_column = std::min(first->column, last->column);
  range.last_column = std::max(first->column, last->column);
  return true;
}

void read_worksheet_in_chunks(ZipReader& zip, std::string_view part, const WorksheetContext& context,
                              SheetVisitor& visitor, std::size_t chunk) {
  ZipEntryStream entry = zip.open(part);
  const std::uint64_t declared = entry.size_hint();
  // Small parts are read on this thread, with buffers their size: a second thread and its
  // blocks would cost more than they save (a workbook of small sheets is read sheet by sheet).
  std::optional<PrefetchedStream> prefetched;
  if (declared >= kPrefetchFrom) prefetched.emplace(std::move(entry));
  const SheetScanner::Source source = [&](char* buffer, std::size_t size) {
    return prefetched ? prefetched->read(buffer, size) : entry.read(buffer, size);
  };
  SheetScanner scanner(static_cast<std::size_t>(std::min<std::uint64_t>(chunk, std::max<std::uint64_t>(declared, 4096))));
  WorksheetHandler handler(zip, part, context, visitor, scanner, declared);
  try {
    scanner.scan(source, handler);
  } catch (const SheetScanError& error) {
    zip.fail("часть " + std::string(part) + " " + error.what());
  }
  if (!scanner.stopped()) handler.finish();
}

void read_worksheet(ZipReader& zip, std::string_view part, const WorksheetContext& context, SheetVisitor& visitor) {
  read_worksheet_in_chunks(zip, part, context, visitor, 256 * 1024);
}

}  // namespace tarvena::xlsx
