// A streaming scanner for worksheet parts, in place of a general XML parser: the part is
// read in chunks and scanned by hand, which is several times faster on a big sheet. It
// checks well-formedness as strictly as the rest of the package's reading (matching tags,
// attribute syntax, references, UTF-8, no DOCTYPE), so a damaged part still fails, and it
// delivers names without their namespace prefix, like the general reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

struct WorksheetContext;
class SheetVisitor;

// Not well-formed XML, or a construct a worksheet part must not have (DOCTYPE).
class SheetScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScanAttribute {
  std::string_view name;   // without prefix
  std::string_view value;  // references resolved, blanks normalised
};

class ScanAttributes {
 public:
  ScanAttributes(const ScanAttribute* begin, const ScanAttribute* end) : begin_(begin), end_(end) {}
  const ScanAttribute* begin() const { return begin_; }
  const ScanAttribute* end() const { return end_; }
  // The attribute with this local name; nullptr when absent.
  const std::string_view* find(std::string_view name) const {
    for (const ScanAttribute* a = begin_; a != end_; ++a) {
      if (a->name == name) return &a->value;
    }
    return nullptr;
  }

 private:
  const ScanAttribute* begin_;
  const ScanAttribute* end_;
};

class SheetScanHandler {
 public:
  virtual ~SheetScanHandler() = default;
  virtual void start_element(std::string_view name, const ScanAttributes& attributes) = 0;
  virtual void end_element(std::string_view name) = 0;
  // Character data (CDATA included), only while the scanner collects text; may come in pieces.
  virtual void text(std::string_view data) {}
};

class SheetScanner {
 public:
  // Fills the buffer with up to `size` bytes; 0 at the end.
  using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

  // `chunk` is the most read at once (tests use 1 to put every boundary everywhere).
  explicit SheetScanner(std::size_t chunk = 256 * 1024) : chunk_(chunk == 0 ? 1 : chunk) {}

  // Scans a whole part. Throws SheetScanError; rethrows what the handler or source throws.
  void scan(const Source& source, SheetScanHandler& handler);

  void collect_text(bool on) { collecting_ = on; }
  // Called from start_element: when the element just opened is, whole in the buffer,
  // "<child>plain ASCII text</child></element>", consumes all of it, closes the element
  // without an end_element call and gives the text. False, with nothing consumed, for any
  // other content (the scan then goes on as usual). The text is valid until the handler
  // returns.
  bool take_simple_value(std::string_view child, std::string_view& value);
  // Ends the scan after the current element, without error.
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }

 private:
  bool more();
  bool ensure(std::size_t offset);
  [[noreturn]] void fail(std::string_view what) const;
  std::size_t name_end(std::size_t offset);
  std::size_t skip_blanks(std::size_t offset);
  void scan_text();
  void scan_markup();
  bool try_fast_start_tag();
  bool try_fast_end_tag();
  void scan_start_tag();
  void scan_end_tag();
  void scan_bang();
  void scan_pi();
  std::size_t find(std::string_view pattern, std::size_t from);
  void resolve(std::string_view raw, std::string& out, bool attribute);
  void deliver_text(std::string_view raw);

  std::size_t chunk_;
  const Source* source_ = nullptr;
  SheetScanHandler* handler_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;  // start of the unit being scanned
  std::size_t end_ = 0;  // end of the bytes read
  std::uint64_t consumed_ = 0;  // bytes dropped before the buffer's start (for messages)
  bool eof_ = false;
  bool collecting_ = false;
  bool stopped_ = false;
  bool root_seen_ = false;
  bool at_start_ = true;
  bool just_opened_ = false;      // inside start_element of a non-empty element …
  std::string_view opened_name_;  // … of this name, not yet on the stack of open elements
  std::string open_names_;            // full names of open elements, back to back
  std::vector<std::size_t> name_starts_;
  std::vector<ScanAttribute> attributes_;
  std::array<ScanAttribute, 8> fast_attributes_;
  std::vector<std::pair<std::size_t, std::size_t>> raw_values_;
  std::string values_;  // resolved attribute values
  std::string text_;    // resolved character data
};

// The worksheet reader with a given chunk size (tests put chunk boundaries everywhere).
void read_worksheet_in_chunks(ZipReader& zip, std::string_view part, const WorksheetContext& context,
                              SheetVisitor& visitor, std::size_t chunk);

}  // namespace tarvena::xlsx
