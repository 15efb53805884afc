/*
 * Turns cell texts, attribute values, numbers and dates into the forms a sheet's XML holds. Each
 * escaper is a template over its output, so one body serves a growing std::string and raw memory.
 * Both look bytes up in a table built at compile time; cell text also copies whole runs of
 * harmless bytes. The append forms of the number printers go through a local buffer.
 */
#include "xlsx/write_xml.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/utf8.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// The order matters: the escapers test `>= kLeadOfTwo` to catch every byte from 0x80 up, so a new
// ASCII class has to go before it.
enum ByteClass : std::uint8_t { kPlain, kSpecial, kLeadOfTwo, kMultibyte };

// Which bytes can be copied as they are; the others need a look. A byte that starts a
// two-byte UTF-8 sequence (Cyrillic letters among them) is copied with its continuation
// byte when that follows.
constexpr std::array<std::uint8_t, 256> make_byte_classes() {
  std::array<std::uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    // 0xC0 and 0xC1 fall to kMultibyte: they could only start overlong forms, which are not valid
    // UTF-8, so they must go through the decoder.
    if (b >= 0xC2 && b <= 0xDF) {
      classes[b] = kLeadOfTwo;
    } else if (b >= 0x80) {
      classes[b] = kMultibyte;
    } else if (b < 0x20 || b == '&' || b == '<' || b == '>' || b == '"' || b == '_') {
      classes[b] = kSpecial;
    } else {
      classes[b] = kPlain;
    }
  }
  return classes;
}
constexpr auto kByteClasses = make_byte_classes();

// The end of the run from `pos` that is copied unchanged: plain ASCII and well-formed
// two-byte characters.
std::size_t plain_run_end(std::string_view s, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t size = s.size();
  while (pos < size) {
    const std::uint8_t kind = kByteClasses[bytes[pos]];
    if (kind == kPlain) {
      ++pos;
    } else if (kind == kLeadOfTwo && pos + 1 < size && (bytes[pos + 1] & 0xC0) == 0x80) {
      pos += 2;
    } else {
      break;
    }
  }
  return pos;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_xHHHH_" starting at `pos`.
bool starts_escape(std::string_view s, std::size_t pos) {
  // An escape is seven bytes; testing the length first keeps the indexing inside the text. The
  // caller has already seen the underscore.
  if (pos + 7 > s.size() || s[pos + 1] != 'x' || s[pos + 6] != '_') return false;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    if (!is_hex(s[i])) return false;
  }
  return true;
}

bool forbidden_in_xml(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// Escaping writes to a std::string, or to raw memory the caller made room for (Raw).
struct Raw {
  // Next free byte. No bound is checked, so the caller must have reserved max_escaped_size(text)
  // bytes.
  char* at;
  void append(const char* data, std::size_t size) {
    std::memcpy(at, data, size);
    at += size;
  }
  void push_back(char c) { *at++ = c; }
  Raw& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
};

template <class Out>
void append_hex_escape(Out& out, char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "_x";
  // Four digits, highest first: 0x0D gives "_x000D_". Those seven bytes for one input byte are the
  // worst case behind the factor in max_escaped_size.
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(c >> shift) & 0xF]);
  out.push_back('_');
}

// Copies the multibyte character at `pos` (or its replacement) and advances `pos`.
// Returns the character for the caller's own checks.
template <class Out>
char32_t copy_multibyte(Out& out, std::string_view s, std::size_t& pos) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  const std::size_t start = pos;
  const char32_t c = text::next_code_point(s, pos);
  // A real U+FFFD in the text takes three bytes and is copied as it stands by the next branch;
  // only a single consumed byte is replaced.
  if (c == text::kReplacementChar && pos - start == 1) {
    out += kReplacement;
  } else if (c != 0xFFFE && c != 0xFFFF) {
    out.append(s.data() + start, pos - start);
  }
  // For 0xFFFE and 0xFFFF nothing has been written: the cell text caller escapes them from this
  // value, the attribute caller lets them drop.
  return c;
}

template <class Out>
void escape_cell_text(Out& out, std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t run = plain_run_end(s, pos);
    out.append(s.data() + pos, run - pos);
    pos = run;
    if (pos >= s.size()) break;
    const char ch = s[pos];
    if (kByteClasses[static_cast<unsigned char>(ch)] >= kLeadOfTwo) {
      const char32_t c = copy_multibyte(out, s, pos);
      if (c == 0xFFFE || c == 0xFFFF) append_hex_escape(out, c);
      continue;
    }
    ++pos;
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out.push_back('"'); break;
      // `pos` has already moved on, hence `pos - 1`. "_x0041_" becomes "_x005F_x0041_", while the
      // underscore of "a_b" stays as it is.
      case '_': starts_escape(s, pos - 1) ? out += "_x005F_" : out += "_"; break;
      case '\t':
      case '\n': out.push_back(ch); break;
      default: append_hex_escape(out, static_cast<unsigned char>(ch)); break;  // control characters, '\r'
    }
  }
}

// Leaves underscores alone, unlike cell text. Tabs and line breaks need references because XML
// readers turn literal ones in an attribute into spaces.
template <class Out>
void escape_attribute(Out& out, std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const char ch = s[pos];
    if (kByteClasses[static_cast<unsigned char>(ch)] >= kLeadOfTwo) {
      copy_multibyte(out, s, pos);
      continue;
    }
    ++pos;
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (!forbidden_in_xml(static_cast<unsigned char>(ch))) out.push_back(ch);
        break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

void append_cell_text(std::string& out, std::string_view text) { escape_cell_text(out, text); }

char* write_cell_text(char* out, std::string_view text) {
  Raw raw{out};
  escape_cell_text(raw, text);
  return raw.at;
}

void append_attribute(std::string& out, std::string_view text) { escape_attribute(out, text); }

char* write_attribute(char* out, std::string_view text) {
  Raw raw{out};
  escape_attribute(raw, text);
  return raw.at;
}

std::string attribute(std::string_view text) {
  std::string out;
  append_attribute(out, text);
  return out;
}

bool needs_preserve(std::string_view text) {
  if (text.empty()) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return blank(text.front()) || blank(text.back()) || text.find('\n') != std::string_view::npos;
}

// The shortest form of a double takes at most 24 characters and a 64-bit integer at most 20, so
// kMaxNumberSize suffices and the error code is not looked at. No terminating zero is written.
char* print_number(char* out, double value) { return std::to_chars(out, out + kMaxNumberSize, value).ptr; }
char* print_integer(char* out, std::int64_t value) { return std::to_chars(out, out + kMaxNumberSize, value).ptr; }
char* print_unsigned(char* out, std::uint64_t value) { return std::to_chars(out, out + kMaxNumberSize, value).ptr; }

void append_number(std::string& out, double value) {
  char buf[kMaxNumberSize];
  out.append(buf, print_number(buf, value));
}

void append_integer(std::string& out, std::int64_t value) {
  char buf[kMaxNumberSize];
  out.append(buf, print_integer(buf, value));
}

void append_unsigned(std::string& out, std::uint64_t value) {
  char buf[kMaxNumberSize];
  out.append(buf, print_unsigned(buf, value));
}

double excel_serial(DateTime value) {
  constexpr std::int64_t kEpochOffsetDays = 25569;  // 1899-12-30 to 1970-01-01
  const std::int64_t micros = value.micros();
  std::int64_t days = micros / kMicrosPerDay;
  std::int64_t rest = micros % kMicrosPerDay;
  // Division truncates towards zero, so one microsecond before 1970 gives day 0 and rest -1; this
  // makes it day -1 and that day's last microsecond.
  if (rest < 0) {
    rest += kMicrosPerDay;
    --days;
  }
  std::int64_t serial_day = days + kEpochOffsetDays;
  // 1900-02-28 is 60 days after 1899-12-30 and becomes 59; 1900-03-01 is 61 and stays, leaving 60
  // for the phantom day.
  if (serial_day < 61) --serial_day;  // before 1900-03-01: no phantom leap day yet
  return static_cast<double>(serial_day) + static_cast<double>(rest) / static_cast<double>(kMicrosPerDay);
}

double excel_serial(TimeOfDay value) {
  return static_cast<double>(value.micros()) / static_cast<double>(kMicrosPerDay);
}

// The result views either `text` or `room`, so both must outlive it and `room` must stay unchanged
// meanwhile.
std::string_view fit_cell_text(std::string_view text, std::string& room) {
  // A UTF-8 text has at least as many bytes as UTF-16 code units.
  if (text.size() <= kMaxCellTextLength) return text;
  constexpr std::string_view kEllipsis = "…";
  std::size_t units = 0;
  std::size_t pos = 0;
  std::size_t cut = std::string_view::npos;  // where the ellipsis goes if the text is too long
  while (pos < text.size() && units <= kMaxCellTextLength) {
    const std::size_t at = pos;
    const std::size_t width = text::next_code_point(text, pos) > 0xFFFF ? 2 : 1;
    // One unit is kept for the ellipsis. A character above U+FFFF counts as two and is never
    // split: met at 32 765 units it is dropped whole, and the result has 32 766.
    if (cut == std::string_view::npos && units + width > kMaxCellTextLength - 1) cut = at;
    units += width;
  }
  // More bytes than the limit need not mean too long: 20 000 Cyrillic letters are 40 000 bytes but
  // 20 000 units, and come back whole.
  if (units <= kMaxCellTextLength) return text;
  room.assign(text.substr(0, cut));
  room += kEllipsis;
  return room;
}

}  // namespace tarvena::xlsx
