// Streaming XML of the package's parts (expat), the same way for every part: element names
// without their namespace prefix, no document type declarations (so no entity expansion),
// malformed XML reported as a damaged workbook.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

// A name without its namespace prefix ("x:row" -> "row").
std::string_view local_name(const char* name);

// The attributes of an element as expat gives them: name, value, name, value, …, null.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** attributes) : attributes_(attributes) {}
  // The value of the attribute with this local name; nullptr when absent.
  const char* find(std::string_view local_name) const;
  // Calls visit(local name, value) for each attribute: one pass where several are wanted.
  template <typename Visit>
  void for_each(Visit&& visit) const {
    for (const char** a = attributes_; a && *a; a += 2) visit(local_name(a[0]), a[1]);
  }

 private:
  const char** attributes_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void start_element(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void end_element(std::string_view name) = 0;
  // Character data, delivered only while the reader collects text.
  virtual void text(std::string_view data) {}
};

class XmlReader {
 public:
  XmlReader();
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Parses a whole part as it inflates. Throws NotAWorkbook when it is not well-formed XML
  // or declares a document type; rethrows what the handler throws.
  void parse(ZipReader& zip, std::string_view part, XmlHandler& handler);

  // Switches delivery of character data on or off (off by default; skipping the blanks
  // between elements is faster).
  void collect_text(bool on);
  // Ends the parse after the current element, without error.
  void stop();
  bool stopped() const { return stopped_; }

 private:
  struct Callbacks;
  XmlHandler* handler_ = nullptr;
  void* parser_;
  std::exception_ptr failure_;
  bool refused_doctype_ = false;
  bool stopped_ = false;
  bool collecting_ = false;
};

}  // namespace tarvena::xlsx
