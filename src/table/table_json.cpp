/*
 * Turns a table into JSON text row by row, although the cells are stored by column. Each cell is
 * dispatched on its kind to a small function that appends to one shared string, and that string
 * goes to the sink whenever it has grown past a block. Numbers and dates are built in fixed local
 * buffers, while texts are copied in runs between the bytes that need escaping.
 */
#include "table/table_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace tarvena {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

// A threshold, not a limit: it is tested after whole rows, so a piece can be larger.
constexpr std::size_t kBlock = 1 << 20;

// Bytes that a JSON string cannot hold as they are.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  // Bytes from 0x80 up stay false, so multi-byte UTF-8 characters pass through unchanged.
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = table['\\'] = true;
  return table;
}();

void append_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out.append(escape, sizeof escape);
    }
  }
}

// Two digits of a number below 100 at `p`.
char* two_digits(char* p, int value) {
  // Works for 0 to 99 only: 7 gives "07". The returned pointer is where the next character goes.
  p[0] = static_cast<char>('0' + value / 10);
  p[1] = static_cast<char>('0' + value % 10);
  return p + 2;
}

// "HH:MM:SS" and ".ffffff" when the microseconds are not zero.
char* clock_text(char* p, int hour, int minute, int second, int microsecond) {
  p = two_digits(p, hour);
  *p++ = ':';
  p = two_digits(p, minute);
  *p++ = ':';
  p = two_digits(p, second);
  if (microsecond != 0) {
    *p++ = '.';
    // Takes the digits from the highest down and keeps leading zeros: 1500 microseconds give
    // ".001500".
    for (int scale = 100000; scale > 0; scale /= 10) *p++ = static_cast<char>('0' + microsecond / scale % 10);
  }
  return p;
}

void append_datetime(std::string& out, const DateTime& value) {
  const DateParts parts = value.parts();
  // Enough for the longest text: 13 characters of opening, up to 12 of year, 7 for month and day
  // with their marks, 15 of clock time and 2 to close make 49.
  char buffer[64];
  char* p = buffer;
  for (const char ch : std::string_view("{\"datetime\":\"")) *p++ = ch;
  // Two pairs give four padded digits, so 987 becomes "0987". Other years do not fit two pairs and
  // are written without padding.
  if (parts.year >= 0 && parts.year <= 9999) {
    p = two_digits(p, parts.year / 100);
    p = two_digits(p, parts.year % 100);
  } else {
    p = std::to_chars(p, p + 12, parts.year).ptr;
  }
  *p++ = '-';
  p = two_digits(p, parts.month);
  *p++ = '-';
  p = two_digits(p, parts.day);
  *p++ = 'T';
  p = clock_text(p, parts.hour, parts.minute, parts.second, parts.microsecond);
  *p++ = '"';
  *p++ = '}';
  out.append(buffer, p);
}

void append_time(std::string& out, const TimeOfDay& value) {
  const std::int64_t micros = value.micros();
  const auto seconds = static_cast<int>(micros / kMicrosPerSecond);
  char buffer[40];
  char* p = buffer;
  for (const char ch : std::string_view("{\"time\":\"")) *p++ = ch;
  // For 45296 seconds this gives 12 hours, 754 % 60 = 34 minutes and 56 seconds.
  p = clock_text(p, seconds / 3600, seconds / 60 % 60, seconds % 60, static_cast<int>(micros % kMicrosPerSecond));
  *p++ = '"';
  *p++ = '}';
  out.append(buffer, p);
}

// The shortest form that reads back as the same double, always marked as a real.
void append_real(std::string& out, double value) {
  // JSON has no form for infinities or NaN, so they read the same as empty cells.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[40];
  char* const end = std::to_chars(buffer, buffer + 32, value).ptr;
  out.append(buffer, end);
  // The shortest form of 3.0 is "3", which would read as an integer, so it becomes "3.0"; "1e+30"
  // already shows that it is a real.
  if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find_first_of(".e") == std::string_view::npos) {
    out += ".0";
  }
}

void append_int(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void append_cell(std::string& out, const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: out += "null"; return;
    case Cell::Kind::Text: append_json_string(out, cell.as_text()); return;
    case Cell::Kind::Integer: append_int(out, cell.as_int()); return;
    case Cell::Kind::Real: append_real(out, cell.as_real()); return;
    case Cell::Kind::DateTime: append_datetime(out, cell.as_datetime()); return;
    case Cell::Kind::Time: append_time(out, cell.as_time()); return;
    case Cell::Kind::Bool: out += cell.as_bool() ? "true" : "false"; return;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  // As plain char, a byte above 0x7F could be negative and index before the escape table.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!kNeedsEscape[bytes[i]]) continue;
    // For a"b this copies a, the escape follows, and the next run starts at b.
    out.append(text.data() + run, i - run);
    append_escape(out, bytes[i]);
    run = i + 1;
  }
  // Copies what follows the last escape, or the whole text when there was none.
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

void write_table_json(const Table& table, const std::function<void(std::string_view)>& sink) {
  std::string out;
  out.reserve(kBlock + 4096);
  out += "{\"columns\":[";
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    if (c > 0) out += ',';
    if (table.positional_names()) {
      out += table.column_name(c);
    } else {
      append_json_string(out, table.column_name(c));
    }
  }
  out += "],\"rows\":[";
  // These pointers are held across calls to the sink, so the sink must not change the table.
  std::vector<const Cell*> columns;
  for (std::size_t c = 0; c < table.column_count(); ++c) columns.push_back(table.column(c).cells.data());
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    out += r > 0 ? ",[" : "[";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += ',';
      append_cell(out, columns[c][r]);
    }
    out += ']';
    if (out.size() >= kBlock) {
      sink(out);
      // The buffer is reused, so the sink has to use or copy its view before it returns.
      out.clear();
    }
  }
  // Added after the last possible flush in the loop, so the final call has text to pass even for
  // an empty table.
  out += "]}\n";
  sink(out);
}

}  // namespace tarvena
