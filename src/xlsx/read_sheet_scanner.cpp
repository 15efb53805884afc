/*
 * Scans a sheet's XML in one pass, pulling bytes from a source into a sliding buffer and passing
 * elements and text to a handler. scan() dispatches each unit, either a run of text or one piece
 * of markup; tags are first tried on a fast path that works on bytes already buffered and
 * otherwise go to a careful path that can read more and reports errors. The unit being scanned
 * starts at pos_ and positions within it are offsets from there, because reading more may move or
 * reallocate the buffer. Open elements are kept as one string of joined names plus their start
 * offsets.
 */
#include "xlsx/read_sheet_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ASCII bytes that may continue a name, as a table for the fast path (non-ASCII names take
// the careful path, which checks their UTF-8).
constexpr auto kAsciiNameChar = [] {
  // Has 256 entries so that an unsigned char can index it unchecked; those from 128 on stay false.
  std::array<bool, 256> table{};
  for (int c = 0; c < 128; ++c) {
    table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
               c == '.' || c == '-';
  }
  return table;
}();

// Attribute value bytes the fast path takes as they stand: printable ASCII without
// references, '<' or blanks that would need normalising.
constexpr auto kPlainValueChar = [] {
  std::array<bool, 256> table{};
  // Both quote characters stay allowed: the fast path tests for the closing quote before it looks
  // here, so the other kind may stand inside a value.
  for (int c = 0x20; c < 0x7F; ++c) table[c] = c != '&' && c != '<';
  return table;
}();

// Text bytes the simple-value path takes as they stand: also no ']' (for "]]>").
constexpr auto kPlainTextChar = [] {
  std::array<bool, 256> table = kPlainValueChar;
  table[']'] = false;
  return table;
}();

bool is_name_char(unsigned char c) {
  // Bytes from 0x80 on are let through unchecked here; name_end validates their sequences once the
  // name is complete.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '.' || c == '-' || c >= 0x80;
}

bool is_name_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool is_xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the UTF-8 character at s[i] when it is a valid XML character; 0 otherwise.
std::size_t utf8_char(std::string_view s, std::size_t i) {
  const auto c0 = static_cast<unsigned char>(s[i]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (c0 < 0x80) return is_xml_char(c0) ? 1 : 0;
  // C0 and C1 could only begin overlong forms, and F5 upwards only code points past U+10FFFF, so
  // none of them counts as a lead byte.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    length = 2, code = c0 & 0x1F;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    length = 3, code = c0 & 0x0F;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    length = 4, code = c0 & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the view is invalid, so callers must pass complete pieces.
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || !is_xml_char(code)) return 0;
  return length;
}

// Does not check its argument; the caller has to rule out surrogates and values past U+10FFFF.
// U+044F becomes 0xC0 | 0x11 and 0x80 | 0x0F, the bytes D1 8F.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Plain ASCII without references, line ends or blanks to normalise: used as it stands.
bool plain(std::string_view s, bool attribute) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x80 || c == '&' || c == ']' || c == '<') {
      // A line feed may stay in text but becomes a space in an attribute; "]" matters only in
      // text, where it may begin "]]>". Tabs and carriage returns are not plain in either case.
      if (!(c == '\n' && !attribute) && !(c == ']' && attribute)) return false;
    }
  }
  return true;
}

// A name without its namespace prefix ("x:c" -> "c"), as handlers receive names.
std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first byte of a name the fast path takes (ASCII only).
bool is_ascii_name_start(unsigned char c) { return c < 0x80 && is_name_start(c); }

// `text` at `at`, compared byte by byte: the names compared here are a few bytes long,
// shorter than a call to memcmp costs.
bool matches(const char* at, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (at[i] != text[i]) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

void SheetScanner::fail(std::string_view what) const {
  // The position is the total already shifted out of the buffer plus pos_, so it usually names the
  // start of the unit and not the exact bad byte. Callers rely on the throw and do not guard the
  // code that follows.
  throw SheetScanError("повреждена (ошибка XML около байта " + std::to_string(consumed_ + pos_) + ": " + std::string(what) + ")");
}

// Reads more of the part, keeping the unit being scanned; false at the end.
bool SheetScanner::more() {
  if (eof_) return false;
  if (pos_ > 0) {
    // Moving the unread bytes to the front keeps offsets from pos_ correct, but pointers and views
    // into the buffer no longer hold.
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    consumed_ += pos_;
    end_ -= pos_;
    pos_ = 0;
  }
  // After the move the buffer can be full only if a single unit fills it; doubling lets a tag or
  // text of any length be held whole.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t n = (*source_)(buffer_.data() + end_, std::min(chunk_, buffer_.size() - end_));
  // A read of zero bytes is final: eof_ keeps the source from being asked again.
  if (n == 0) {
    eof_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool SheetScanner::ensure(std::size_t offset) {
  // Loops because one read may bring fewer bytes than needed. On true, the byte at pos_ + offset
  // can be read; on false, the part ended before it.
  while (pos_ + offset >= end_) {
    if (!more()) return false;
  }
  return true;
}

std::size_t SheetScanner::find(std::string_view pattern, std::size_t from) {
  for (;;) {
    const std::string_view window(buffer_.data() + pos_, end_ - pos_);
    const std::size_t found = window.find(pattern, from);
    if (found != std::string_view::npos) return found;
    // Restarts just early enough to catch a pattern cut by the buffer's end: with "]]>" and a
    // window of 10 bytes the search resumes at 8, since a match from 7 or earlier would have been
    // found.
    if (window.size() >= pattern.size()) from = std::max(from, window.size() - pattern.size() + 1);
    if (!more()) fail("неожиданный конец части");
  }
}

std::size_t SheetScanner::name_end(std::size_t offset) {
  if (!ensure(offset)) fail("неожиданный конец части");
  if (!is_name_start(static_cast<unsigned char>(buffer_[pos_ + offset]))) fail("ожидалось имя");
  std::size_t i = offset + 1;
  while (ensure(i) && is_name_char(static_cast<unsigned char>(buffer_[pos_ + i]))) ++i;
  const std::string_view name(buffer_.data() + pos_ + offset, i - offset);
  // Done only when the whole name is buffered, because a multi-byte character may arrive in two
  // reads.
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (static_cast<unsigned char>(name[k]) >= 0x80) {
      const std::size_t n = utf8_char(name, k);
      if (n == 0) fail("неверный UTF-8 в имени");
      k += n - 1;
    }
  }
  return i;
}

std::size_t SheetScanner::skip_blanks(std::size_t offset) {
  while (ensure(offset) && is_blank(static_cast<unsigned char>(buffer_[pos_ + offset]))) ++offset;
  return offset;
}

// Character data or an attribute value with references resolved, line ends normalised
// (and blanks in attribute values turned into spaces), every character checked.
void SheetScanner::resolve(std::string_view raw, std::string& out, bool attribute) {
  out.clear();
  for (std::size_t i = 0; i < raw.size();) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c == '&') {
      const std::size_t semicolon = raw.find(';', i + 1);
      // The raw piece is complete, so a missing semicolon is an error and not a matter of reading
      // more.
      if (semicolon == std::string_view::npos) fail("незакрытая ссылка");
      const std::string_view ref = raw.substr(i + 1, semicolon - i - 1);
      if (!ref.empty() && ref[0] == '#') {
        const bool hex = ref.size() > 1 && ref[1] == 'x';
        // "&#x44F;" leaves "44F", which builds up as 0x4, 0x44, 0x44F. The result is appended
        // directly, so a line feed written as "&#10;" survives even in an attribute, where a raw
        // one becomes a space.
        const std::string_view number = ref.substr(hex ? 2 : 1);
        if (number.empty()) fail("неверная ссылка на символ");
        std::uint32_t code = 0;
        for (const char d : number) {
          int digit = -1;
          if (d >= '0' && d <= '9') digit = d - '0';
          else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
          else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
          if (digit < 0) fail("неверная ссылка на символ");
          code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
          // Checked after each digit, so the value stays far below the 32-bit limit however long
          // the number is.
          if (code > 0x10FFFF) fail("неверная ссылка на символ");
        }
        if (!is_xml_char(code)) fail("ссылка на недопустимый символ");
        append_utf8(out, code);
      } else if (ref == "amp") {
        out += '&';
      } else if (ref == "lt") {
        out += '<';
      } else if (ref == "gt") {
        out += '>';
      } else if (ref == "quot") {
        out += '"';
      } else if (ref == "apos") {
        out += '\'';
      } else {
        // Only the five predefined names are known; others would have to be declared in a DOCTYPE,
        // which scan_bang refuses.
        fail("неизвестная сущность");
      }
      i = semicolon + 1;
    } else if (c == '\r') {
      out += attribute ? ' ' : '\n';
      // A carriage return and line feed together give one character, as does a lone carriage
      // return.
      i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
    } else if (attribute && (c == '\n' || c == '\t')) {
      out += ' ';
      ++i;
    } else if (c == '<') {
      // Reached only for attribute values, because scan_text ends a text before "<".
      fail("знак < в значении атрибута");
    } else if (!attribute && c == ']' && raw.substr(i, 3) == "]]>") {
      fail("]]> в тексте");
    } else {
      const std::size_t n = utf8_char(raw, i);
      if (n == 0) fail("недопустимый символ");
      out.append(raw.data() + i, n);
      i += n;
    }
  }
}

void SheetScanner::deliver_text(std::string_view raw) {
  // Outside the root only blanks may stand, and they are not reported to the handler.
  if (name_starts_.empty()) {
    for (const char c : raw) {
      if (!is_blank(static_cast<unsigned char>(c))) fail("текст вне корневого элемента");
    }
    return;
  }
  if (plain(raw, false)) {
    if (collecting_) handler_->text(raw);
    return;
  }
  // Runs even when the handler is not collecting, so malformed text fails the scan whether or not
  // anyone wants it.
  resolve(raw, text_, false);
  if (collecting_) handler_->text(text_);
}

void SheetScanner::scan_text() {
  std::size_t from = 0;
  for (;;) {
    const void* lt = std::memchr(buffer_.data() + pos_ + from, '<', end_ - pos_ - from);
    if (lt) {
      const std::size_t n = static_cast<const char*>(lt) - (buffer_.data() + pos_);
      deliver_text(std::string_view(buffer_.data() + pos_, n));
      pos_ += n;
      return;
    }
    // The bytes searched so far hold no "<", so the search resumes behind them. The offset counts
    // from pos_ and remains right after more() moves the data.
    from = end_ - pos_;
    if (!more()) {
      // The part ended inside text. Trailing blanks after the root are fine here, and scan()
      // reports elements that are still open.
      deliver_text(std::string_view(buffer_.data() + pos_, end_ - pos_));
      pos_ = end_;
      return;
    }
  }
}

void SheetScanner::scan_markup() {
  if (!ensure(1)) fail("неожиданный конец части");
  const char c = buffer_[pos_ + 1];
  if (c == '/') {
    scan_end_tag();
  } else if (c == '!') {
    scan_bang();
  } else if (c == '?') {
    scan_pi();
  } else {
    scan_start_tag();
  }
}

// The common start tag, whole in the buffer, with ASCII names and plain values of a few
// attributes: parsed straight from the buffer. Anything else (a tag cut by the buffer's
// end, references, non-ASCII, many attributes, and every malformed tag) returns false
// before any effect, and the careful path takes the tag from its start.
bool SheetScanner::try_fast_start_tag() {
  // Raw pointers are usable here because nothing on this path calls more() while they are in use.
  const char* const base = buffer_.data() + pos_;
  const char* const limit = buffer_.data() + end_;
  const char* p = base + 1;
  if (p >= limit || !is_ascii_name_start(static_cast<unsigned char>(*p))) return false;
  while (++p < limit && kAsciiNameChar[static_cast<unsigned char>(*p)]) {
  }
  const std::string_view name(base + 1, static_cast<std::size_t>(p - base - 1));
  auto& found = fast_attributes_;  // a member: zeroing a local array each time costs more than the parse
  std::size_t count = 0;
  bool empty = false;
  for (;;) {
    const char* const before_blanks = p;
    while (p < limit && is_blank(static_cast<unsigned char>(*p))) ++p;
    // The tag may simply be cut by the buffer's end; the careful path can read the rest.
    if (p >= limit) return false;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p + 1 >= limit || p[1] != '>') return false;
      p += 2;
      empty = true;
      break;
    }
    // Two attributes without a blank between them are malformed, and more attributes than the
    // fixed array holds do not fit; both are left to the careful path.
    if (p == before_blanks || count == found.size()) return false;
    const char* const attr_start = p;
    if (!is_ascii_name_start(static_cast<unsigned char>(*p))) return false;
    while (++p < limit && kAsciiNameChar[static_cast<unsigned char>(*p)]) {
    }
    const std::string_view full(attr_start, static_cast<std::size_t>(p - attr_start));
    if (p >= limit || *p != '=') return false;  // blanks around '=' are rare: the careful path
    if (++p >= limit || (*p != '"' && *p != '\'')) return false;
    const char quote = *p++;
    const char* const value_start = p;
    while (p < limit && *p != quote) {
      // A reference, blank control or non-ASCII byte needs resolving or checking, which this path
      // does not do.
      if (!kPlainValueChar[static_cast<unsigned char>(*p)]) return false;
      ++p;
    }
    if (p >= limit) return false;
    found[count++] = {full, std::string_view(value_start, static_cast<std::size_t>(p - value_start))};
    ++p;
  }
  // A repeated attribute is an error: the careful path reports it.
  for (std::size_t a = 1; a < count; ++a) {
    // Compared with their prefixes, before these are stripped below, so "id" and "r:id" may stand
    // side by side.
    for (std::size_t b = 0; b < a; ++b) {
      if (found[a].name == found[b].name) return false;
    }
  }
  // The last test before any state changes: a second root element is left for the careful path to
  // report.
  if (root_seen_ && name_starts_.empty()) return false;
  for (std::size_t a = 0; a < count; ++a) found[a].name = local_name(found[a].name);
  const std::string_view local = local_name(name);
  root_seen_ = true;
  // Past the tag before the handler runs, so that it may take the element's value at once
  // (take_simple_value); the views stay valid, the buffer is not touched meanwhile.
  pos_ += static_cast<std::size_t>(p - base);
  if (empty) {
    handler_->start_element(local, ScanAttributes(found.data(), found.data() + count));
    // The handler may have stopped the scan in start_element, and must then get no further events.
    if (!stopped_) handler_->end_element(local);
  } else {
    // Pushed on the stack of open elements only if the handler did not take it whole.
    opened_name_ = name;
    // Tells take_simple_value that the handler is running directly behind an opening tag. If it
    // takes the value it clears the flag, and the element is then never put on the stack.
    just_opened_ = true;
    handler_->start_element(local, ScanAttributes(found.data(), found.data() + count));
    if (just_opened_) {
      name_starts_.push_back(open_names_.size());
      open_names_ += name;
      just_opened_ = false;
    }
  }
  return true;
}

bool SheetScanner::take_simple_value(std::string_view child, std::string_view& value) {
  // Works only while the handler is inside start_element for a non-empty element from the fast
  // path. On false nothing is consumed, so the child still arrives through the normal events.
  if (!just_opened_) return false;
  const std::string_view open = opened_name_;
  const char* const base = buffer_.data() + pos_;
  const char* const limit = buffer_.data() + end_;
  // "<child>"
  if (static_cast<std::size_t>(limit - base) < child.size() + 2 || base[0] != '<' || !matches(base + 1, child) ||
      base[child.size() + 1] != '>') {
    return false;
  }
  // child is compared with the raw tag, so a prefixed child such as "x:v" does not match "v" and
  // comes through the normal events.
  const char* const text = base + child.size() + 2;
  const char* p = text;
  while (p < limit && kPlainTextChar[static_cast<unsigned char>(*p)]) ++p;
  // "</child></open>"
  const std::size_t tail = child.size() + open.size() + 6;
  // The length is checked before any index is used. For child "v" in element "c" the tail is
  // "</v></c>", 1 + 1 + 6 = 8 bytes, and a value cut by the buffer's end is refused as well.
  if (static_cast<std::size_t>(limit - p) < tail || p[0] != '<' || p[1] != '/' || !matches(p + 2, child) ||
      p[child.size() + 2] != '>' || p[child.size() + 3] != '<' || p[child.size() + 4] != '/' ||
      !matches(p + child.size() + 5, open) || p[tail - 1] != '>') {
    return false;
  }
  // Points into the buffer, so the handler has to use or copy it before scanning goes on.
  value = std::string_view(text, static_cast<std::size_t>(p - text));
  // Passes both closing tags at once; the handler gets no end_element for the child or for the
  // element itself.
  pos_ += static_cast<std::size_t>(p + tail - base);
  just_opened_ = false;
  return true;
}

// "</name>" closing the open element, whole in the buffer; false for anything else.
bool SheetScanner::try_fast_end_tag() {
  if (name_starts_.empty()) return false;
  const std::string_view open = std::string_view(open_names_).substr(name_starts_.back());
  // Three more bytes than the name: "</" in front and ">" behind. A closing tag with blanks before
  // ">" does not match and takes the careful path.
  const std::size_t length = open.size() + 3;
  if (end_ - pos_ < length) return false;
  const char* const base = buffer_.data() + pos_;
  if (base[length - 1] != '>' || !matches(base + 2, open)) return false;
  // The view points into open_names_, which the handler does not touch.
  handler_->end_element(local_name(open));
  // Truncating removes the last name: for worksheet, sheetData and row the starts are 0, 9 and 18,
  // and cutting at 18 drops "row".
  open_names_.resize(name_starts_.back());
  name_starts_.pop_back();
  pos_ += length;
  return true;
}

void SheetScanner::scan_start_tag() {
  if (try_fast_start_tag()) return;
  if (root_seen_ && name_starts_.empty()) fail("второй корневой элемент");
  const std::size_t name_stop = name_end(1);
  // Holds offsets instead of views, because each step of the loop below may read more and move the
  // buffer.
  raw_values_.clear();
  std::size_t i = name_stop;
  bool empty = false;
  for (;;) {
    const std::size_t after = skip_blanks(i);
    if (!ensure(after)) fail("неожиданный конец части");
    const char c = buffer_[pos_ + after];
    if (c == '>') {
      i = after + 1;
      break;
    }
    if (c == '/') {
      if (!ensure(after + 1) || buffer_[pos_ + after + 1] != '>') fail("ожидалось />");
      i = after + 2;
      empty = true;
      break;
    }
    // The position did not move, so no blank separates this attribute from what stands before it.
    if (after == i) fail("нет пробела перед атрибутом");
    const std::size_t attr_stop = name_end(after);
    std::size_t eq = skip_blanks(attr_stop);
    if (!ensure(eq) || buffer_[pos_ + eq] != '=') fail("ожидался знак =");
    const std::size_t quote_at = skip_blanks(eq + 1);
    if (!ensure(quote_at)) fail("неожиданный конец части");
    const char quote = buffer_[pos_ + quote_at];
    if (quote != '"' && quote != '\'') fail("значение атрибута без кавычек");
    // Only the same quote ends the value, so a ">" or the other quote inside it does not cut the
    // tag short.
    const std::size_t close = find(std::string_view(&quote, 1), quote_at + 1);
    // Two entries are stored per attribute: at 2a the span of the name, at 2a + 1 the span of the
    // raw value.
    raw_values_.emplace_back(after, attr_stop);
    raw_values_.emplace_back(quote_at + 1, close);
    i = close + 1;
  }
  // The whole tag is in the buffer now: views into it stay valid until it is consumed.
  const char* base = buffer_.data() + pos_;
  const std::string_view name(base + 1, name_stop - 1);
  const std::size_t count = raw_values_.size() / 2;
  for (std::size_t a = 0; a < count; ++a) {
    const std::string_view full(base + raw_values_[2 * a].first, raw_values_[2 * a].second - raw_values_[2 * a].first);
    // Comparing in pairs costs at most 64 * 63 / 2 = 2016 comparisons; tags with more attributes
    // are sorted below, so that the work does not grow with the square of their number.
    for (std::size_t b = 0; b < a && count <= 64; ++b) {
      if (full == std::string_view(base + raw_values_[2 * b].first,
                                   raw_values_[2 * b].second - raw_values_[2 * b].first)) {
        fail("повторный атрибут");
      }
    }
  }
  if (count > 64) {
    std::vector<std::string_view> names;
    for (std::size_t a = 0; a < count; ++a) {
      names.emplace_back(base + raw_values_[2 * a].first, raw_values_[2 * a].second - raw_values_[2 * a].first);
    }
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) fail("повторный атрибут");
  }
  // Resolved values go into one string, so views are made once it stops growing.
  values_.clear();
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  attributes_.clear();
  bool all_plain = true;
  for (std::size_t a = 0; a < count; ++a) {
    const std::string_view raw(base + raw_values_[2 * a + 1].first,
                               raw_values_[2 * a + 1].second - raw_values_[2 * a + 1].first);
    // One value that is not plain sends them all through resolve, so each attribute then has a
    // span in values_.
    if (!plain(raw, true)) all_plain = false;
  }
  for (std::size_t a = 0; a < count; ++a) {
    const std::string_view full(base + raw_values_[2 * a].first, raw_values_[2 * a].second - raw_values_[2 * a].first);
    const std::string_view local = local_name(full);
    const std::string_view raw(base + raw_values_[2 * a + 1].first,
                               raw_values_[2 * a + 1].second - raw_values_[2 * a + 1].first);
    if (all_plain) {
      attributes_.push_back({local, raw});
    } else {
      resolve(raw, text_, true);
      // Kept as offset and length, since appending to values_ may reallocate it.
      spans.emplace_back(values_.size(), text_.size());
      values_ += text_;
      attributes_.push_back({local, {}});
    }
  }
  if (!all_plain) {
    for (std::size_t a = 0; a < count; ++a) attributes_[a].value = std::string_view(values_).substr(spans[a].first, spans[a].second);
  }
  const std::string_view local = local_name(name);
  root_seen_ = true;
  name_starts_.push_back(open_names_.size());
  open_names_ += name;
  // This path does not set just_opened_, so a handler that tries take_simple_value must also be
  // ready to receive the child as ordinary events.
  handler_->start_element(local, ScanAttributes(attributes_.data(), attributes_.data() + attributes_.size()));
  if (empty && !stopped_) {
    // An empty tag is taken off the stack here, as no closing tag will follow to do it.
    open_names_.resize(name_starts_.back());
    name_starts_.pop_back();
    handler_->end_element(local);
  }
  // Consumed only after both handler calls, whose names and plain values are views into this tag.
  pos_ += i;
}

void SheetScanner::scan_end_tag() {
  if (try_fast_end_tag()) return;
  const std::size_t name_stop = name_end(2);
  const std::size_t gt = skip_blanks(name_stop);
  if (!ensure(gt) || buffer_[pos_ + gt] != '>') fail("ожидался знак >");
  const std::string_view name(buffer_.data() + pos_ + 2, name_stop - 2);
  // The full names are compared, prefix included, so "<x:c>" is not closed by "</c>" even though
  // handlers see the same name for both.
  if (name_starts_.empty() || std::string_view(open_names_).substr(name_starts_.back()) != name) {
    fail("закрывающий тег не совпадает с открывающим");
  }
  open_names_.resize(name_starts_.back());
  name_starts_.pop_back();
  handler_->end_element(local_name(name));
  pos_ += gt + 1;
}

void SheetScanner::scan_bang() {
  if (!ensure(3)) fail("неожиданный конец части");
  if (buffer_[pos_ + 2] == '-') {
    if (buffer_[pos_ + 3] != '-') fail("неверный комментарий");
    // The search starts behind "<!--". For "<!--a-->" it finds 5, the ">" stands at 7, and 5 + 3 =
    // 8 bytes are consumed.
    const std::size_t dashes = find("--", 4);
    if (!ensure(dashes + 2) || buffer_[pos_ + dashes + 2] != '>') fail("-- внутри комментария");
    std::string_view body(buffer_.data() + pos_ + 4, dashes - 4);
    for (std::size_t k = 0; k < body.size();) {
      const std::size_t n = utf8_char(body, k);
      if (n == 0) fail("недопустимый символ");
      k += n;
    }
    pos_ += dashes + 3;
    return;
  }
  // Both "<![CDATA[" and "<!DOCTYPE" are nine bytes long, so offset 8 must be available before
  // they are compared.
  if (!ensure(8)) fail("неожиданный конец части");
  const std::string_view head(buffer_.data() + pos_, 9);
  if (head == "<![CDATA[") {
    if (name_starts_.empty()) fail("CDATA вне корневого элемента");
    const std::size_t close = find("]]>", 9);
    const std::string_view body(buffer_.data() + pos_ + 9, close - 9);
    // Inside CDATA "&" and "<" are ordinary characters, so resolve is not used; line ends are
    // still normalised and characters checked.
    text_.clear();
    for (std::size_t k = 0; k < body.size();) {
      if (body[k] == '\r') {
        text_ += '\n';
        k += k + 1 < body.size() && body[k + 1] == '\n' ? 2 : 1;
        continue;
      }
      const std::size_t n = utf8_char(body, k);
      if (n == 0) fail("недопустимый символ");
      text_.append(body.data() + k, n);
      k += n;
    }
    if (collecting_) handler_->text(text_);
    pos_ += close + 3;
    return;
  }
  if (head.substr(0, 9) == "<!DOCTYPE") throw SheetScanError("содержит объявление DOCTYPE");
  fail("неизвестная разметка <!");
}

void SheetScanner::scan_pi() {
  const std::size_t target_stop = name_end(2);
  const std::string_view target(buffer_.data() + pos_ + 2, target_stop - 2);
  // Setting bit 0x20 folds ASCII case, so "XML" is caught too. The next line then refuses it,
  // because only the lower-case form is a declaration.
  const bool declaration = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
                           (target[2] | 0x20) == 'l';
  // at_start_ holds only for the first unit, so even a blank before the declaration is an error.
  // This is also the last use of target, whose view may not survive the reads below.
  if (declaration && (!at_start_ || target != "xml")) fail("объявление XML не в начале");
  if (!ensure(target_stop)) fail("неожиданный конец части");
  const std::size_t close = find("?>", target_stop);
  // "<?a?>" has nothing after its target; otherwise a blank must separate the two.
  if (close != target_stop && !is_blank(static_cast<unsigned char>(buffer_[pos_ + target_stop]))) {
    fail("неверная инструкция обработки");
  }
  const std::string_view body(buffer_.data() + pos_ + target_stop, close - target_stop);
  for (std::size_t k = 0; k < body.size();) {
    const std::size_t n = utf8_char(body, k);
    if (n == 0) fail("недопустимый символ");
    k += n;
  }
  if (declaration) {
    // Only UTF-8 (and its ASCII subset) is read; a sheet part is never anything else.
    const std::size_t at = body.find("encoding");
    // A declaration without an encoding passes, since XML then defaults to UTF-8.
    if (at != std::string_view::npos) {
      std::size_t q = body.find_first_of("\"'", at);
      if (q == std::string_view::npos) fail("неверное объявление XML");
      // The closing quote must be of the same kind as the opening one.
      const std::size_t q2 = body.find(body[q], q + 1);
      if (q2 == std::string_view::npos) fail("неверное объявление XML");
      std::string encoding(body.substr(q + 1, q2 - q - 1));
      // Encoding names are compared without regard to case, so "UTF-8" is accepted.
      for (char& ch : encoding) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
      if (encoding != "utf-8" && encoding != "us-ascii") fail("кодировка " + encoding + " не поддерживается");
    }
  }
  pos_ += close + 2;
}

void SheetScanner::scan(const Source& source, SheetScanHandler& handler) {
  // Only the addresses are kept: source and handler must live until the scan returns.
  source_ = &source;
  handler_ = &handler;
  // Twice the chunk leaves room for a new read beside an unfinished unit.
  buffer_.assign(std::max<std::size_t>(chunk_ * 2, 4096), '\0');
  pos_ = end_ = 0;
  consumed_ = 0;
  eof_ = stopped_ = root_seen_ = false;
  at_start_ = true;
  open_names_.clear();
  name_starts_.clear();
  if (ensure(0)) {
    const auto first = static_cast<unsigned char>(buffer_[0]);
    // FE and FF begin the UTF-16 byte order marks, and a zero byte begins big-endian UTF-16
    // without one.
    if (first == 0xFE || first == 0xFF || first == 0) fail("кодировка UTF-16 не поддерживается");
    if (first == 0xEF) {
      // pos_ is still 0, so the plain indexes 1 and 2 are the bytes that ensure(2) made available.
      if (!ensure(2) || static_cast<unsigned char>(buffer_[1]) != 0xBB || static_cast<unsigned char>(buffer_[2]) != 0xBF) {
        fail("неверная метка порядка байтов");
      }
      // Skipping the mark leaves at_start_ set, so an XML declaration may follow it.
      pos_ = 3;
    }
  }
  while (!stopped_ && ensure(0)) {
    if (buffer_[pos_] == '<') {
      scan_markup();
    } else {
      scan_text();
    }
    at_start_ = false;
  }
  // A handler that stopped early has what it wanted; the rest is neither read nor checked, and
  // open elements are no error.
  if (stopped_) return;
  // Also the outcome for an empty part, for which the loop does not run.
  if (!root_seen_) fail("нет корневого элемента");
  if (!name_starts_.empty()) fail("неожиданный конец части");
}

}  // namespace tarvena::xlsx
