/*
 * Inflates one package part chunk by chunk into expat and passes elements, and text while it is
 * collected, to an XmlHandler. Expat hands back the reader as user data; a callback that must end
 * the parse records why in the reader and stops the parser. After each chunk, parse() turns that
 * record into a rethrow, a package failure or a quiet return. Neither the parser nor these flags
 * are reset, so a reader serves one parse() call.
 */
#include "xlsx/read_xml.h"

#include <algorithm>

#include <expat.h>

#include <cstring>
#include <string>

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {
constexpr int kChunk = 256 * 1024;
XML_Parser as_parser(void* p) { return static_cast<XML_Parser>(p); }
}  // namespace

// Expat calls plain C functions; a C++ exception must not unwind through them, so the
// first one is kept and the parse stopped.
struct XmlReader::Callbacks {
  static XmlReader& self(void* data) { return *static_cast<XmlReader*>(data); }

  // Call only inside a catch block: elsewhere std::current_exception() is null and the cause would
  // be lost.
  static void fail_with_current(XmlReader& reader) {
    if (!reader.failure_) reader.failure_ = std::current_exception();
    XML_StopParser(as_parser(reader.parser_), XML_FALSE);
  }

  static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlReader& reader = self(data);
    // Expat may still deliver a callback after XML_StopParser, such as the end of an empty
    // element; the handler must not see it.
    if (reader.failure_ || reader.stopped_) return;
    try {
      reader.handler_->start_element(local_name(name), XmlAttributes(attributes));
    } catch (...) {
      fail_with_current(reader);
    }
  }

  static void end(void* data, const XML_Char* name) {
    XmlReader& reader = self(data);
    if (reader.failure_ || reader.stopped_) return;
    try {
      reader.handler_->end_element(local_name(name));
    } catch (...) {
      fail_with_current(reader);
    }
  }

  static void text(void* data, const XML_Char* chars, int length) {
    XmlReader& reader = self(data);
    if (reader.failure_ || reader.stopped_) return;
    try {
      reader.handler_->text(std::string_view(chars, static_cast<std::size_t>(length)));
    } catch (...) {
      fail_with_current(reader);
    }
  }

  static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XmlReader& reader = self(data);
    reader.refused_doctype_ = true;
    XML_StopParser(as_parser(reader.parser_), XML_FALSE);
  }

  static void entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                     const XML_Char*, const XML_Char*) {
    doctype(data, nullptr, nullptr, nullptr, 0);
  }
};

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string_view local_name(const char* name) {
  // The last colon wins, so "a:b:c" gives "c". The view points into `name` and lives no longer
  // than it.
  const char* start = name;
  const char* p = name;
  for (; *p; ++p) {
    if (*p == ':') start = p + 1;
  }
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

const char* XmlAttributes::find(std::string_view name) const {
  // Prefixes are ignored, so with both "x:r" and "r" present the first one written is returned.
  for (const char** a = attributes_; a && *a; a += 2) {
    if (local_name(a[0]) == name) return a[1];
  }
  return nullptr;
}

XmlReader::XmlReader() : parser_(XML_ParserCreate(nullptr)) {
  if (!parser_) throw std::bad_alloc();
  XML_Parser p = as_parser(parser_);
  // Expat keeps this address, so the reader must stay where it was constructed.
  XML_SetUserData(p, this);
  XML_SetElementHandler(p, &Callbacks::start, &Callbacks::end);
  XML_SetStartDoctypeDeclHandler(p, &Callbacks::doctype);
  XML_SetEntityDeclHandler(p, &Callbacks::entity);
}

XmlReader::~XmlReader() { XML_ParserFree(as_parser(parser_)); }

void XmlReader::collect_text(bool on) {
  if (on == collecting_) return;
  collecting_ = on;
  XML_SetCharacterDataHandler(as_parser(parser_), on ? &Callbacks::text : nullptr);
}

void XmlReader::stop() {
  stopped_ = true;
  XML_StopParser(as_parser(parser_), XML_FALSE);
}

void XmlReader::parse(ZipReader& zip, std::string_view part, XmlHandler& handler) {
  handler_ = &handler;
  XML_Parser p = as_parser(parser_);
  ZipEntryStream stream = zip.open(part);
  // A small part (most of them) is read with a buffer of its size.
  const std::uint64_t declared = stream.size_hint();
  // A declared 100 gives 4096 bytes, 10000 gives 10001, and a megabyte is capped at 262144. The
  // size affects only the buffer: reading goes on until the stream returns 0.
  const int chunk = declared > 0 ? static_cast<int>(std::clamp<std::uint64_t>(declared + 1, 4096, kChunk)) : kChunk;
  for (;;) {
    void* buffer = XML_GetBuffer(p, chunk);
    if (!buffer) throw std::bad_alloc();
    const std::size_t n = stream.read(static_cast<char*>(buffer), static_cast<std::size_t>(chunk));
    // The empty last read tells expat the input is over, which is how a truncated or empty part is
    // detected.
    const XML_Status status = XML_ParseBuffer(p, static_cast<int>(n), n == 0);
    // A stopped parser also returns an error status, so the recorded reasons are checked before
    // `status`; otherwise each would be reported as malformed XML.
    if (failure_) std::rethrow_exception(failure_);
    if (refused_doctype_) zip.fail("часть " + std::string(part) + " содержит объявление DOCTYPE");
    if (stopped_) return;
    if (status != XML_STATUS_OK) {
      zip.fail("часть " + std::string(part) + " повреждена (ошибка XML в строке " +
               std::to_string(XML_GetCurrentLineNumber(p)) + ")");
    }
    if (n == 0) return;
  }
}

}  // namespace tarvena::xlsx
