/*
 * Parses the shared strings part into one contiguous pool. The handler switches text collection in
 * the XML reader on and off around the wanted elements, joins the pieces of an item in a buffer,
 * decodes its escapes and adds it to the pool. Items are stored in document order, so the position
 * of an item is the index that cells use.
 */
#include "xlsx/read_shared_strings.h"

#include <algorithm>

#include "base/utf8.h"
#include "xlsx/read_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The code unit of an escape "_xHHHH_" starting at `pos`, or -1.
long escape_at(std::string_view s, std::size_t pos) {
  // The length is checked first, so the fixed positions 1 to 6 can be read; a position at or past
  // the end gives -1.
  if (pos + 7 > s.size() || s[pos] != '_' || s[pos + 1] != 'x' || s[pos + 6] != '_') return -1;
  long value = 0;
  for (std::size_t k = pos + 2; k < pos + 6; ++k) {
    const int digit = hex_value(s[k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool is_high_surrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Collects the texts of <si> items: <t> directly inside, or inside runs <r>, never inside
// phonetic runs <rPh>.
class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(SharedStrings& strings, XmlReader& reader) : strings_(strings), reader_(reader) {}

  void start_element(std::string_view name, const XmlAttributes&) override {
    if (name == "si") {
      in_item_ = true;
      current_.clear();
    } else if (name == "rPh") {
      ++phonetic_depth_;
    } else if (name == "t" && in_item_ && phonetic_depth_ == 0) {
      reader_.collect_text(true);
    }
  }

  void end_element(std::string_view name) override {
    if (name == "t") {
      reader_.collect_text(false);
    } else if (name == "rPh") {
      if (phonetic_depth_ > 0) --phonetic_depth_;
    } else if (name == "si") {
      decode_escapes(current_);
      // An item without text is still added as an empty string, because skipping it would shift
      // the index of each later one.
      strings_.add(current_);
      in_item_ = false;
    }
  }

  void text(std::string_view data) override { current_.append(data); }

 private:
  SharedStrings& strings_;
  XmlReader& reader_;
  std::string current_;
  bool in_item_ = false;
  int phonetic_depth_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string_view SharedStrings::at(std::size_t index) const {
  // ends_ holds the end of each text, so a text begins where the previous one ends: "ab" and "cde"
  // give ends 2 and 5, and text 1 is bytes 2 to 5. The index must be below size(), and the view is
  // good only until the next add(), which may move the pool.
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(pool_).substr(begin, ends_[index] - begin);
}

void SharedStrings::add(std::string_view text) {
  pool_.append(text);
  ends_.push_back(pool_.size());
}

SharedStrings read_shared_strings(ZipReader& zip, std::string_view part) {
  SharedStrings strings;
  XmlReader reader;
  SharedStringsHandler handler(strings, reader);
  reader.parse(zip, part, handler);
  return strings;
}

void decode_escapes(std::string& text) {
  std::size_t pos = text.find("_x");
  // Text without "_x" is left untouched, with no copy made.
  if (pos == std::string::npos) return;
  std::string out(text, 0, pos);
  while (pos < text.size()) {
    const long unit = escape_at(text, pos);
    if (unit < 0) {
      // Not an escape: one byte is copied and the search resumes at the next one.
      out.push_back(text[pos++]);
      continue;
    }
    // Decoded output is not scanned again: "_x005F_x000D_" becomes "_" followed by the plain text
    // "x000D_", which is how a literal "_x000D_" is written.
    pos += 7;
    char32_t code = static_cast<char32_t>(unit);
    if (is_high_surrogate(unit)) {
      const long low = escape_at(text, pos);
      if (is_low_surrogate(low)) {
        // "_xD83D_" followed by "_xDE00_" gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        pos += 7;
      } else {
        // pos stays behind the first escape, so whatever follows is examined on its own.
        code = text::kReplacementChar;
      }
    } else if (is_low_surrogate(unit)) {
      code = text::kReplacementChar;
    }
    text::append_utf8(out, code);
  }
  text = std::move(out);
}

}  // namespace tarvena::xlsx
