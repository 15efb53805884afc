// Pieces of XML the writer's parts share: escaping of any text into valid XML 1.0, and the
// number forms of cell values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace tarvena::xlsx {

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The most characters a cell holds, counted as Excel counts them (UTF-16 code units);
// Excel refuses or "repairs" a workbook with a longer cell text.
inline constexpr std::size_t kMaxCellTextLength = 32767;
// The one rule every writer applies to a cell text: `text` itself when it fits a cell,
// otherwise its beginning followed by "…", so that the cut shows, 32 767 characters in all
// (kept in `room`).
std::string_view fit_cell_text(std::string_view text, std::string& room);

// Appends a cell text as element content: & < > escaped; characters XML 1.0 forbids, and a
// carriage return (which XML readers would turn into a line feed), as Excel's "_xHHHH_"
// escapes; an underscore that starts a literal "_xHHHH_" as "_x005F_" so that the text reads
// back unchanged; bytes that are not UTF-8 as U+FFFD.
void append_cell_text(std::string& out, std::string_view text);

// Appends an attribute value: & < > " escaped, tab and line breaks as character references,
// characters XML 1.0 forbids dropped, bytes that are not UTF-8 as U+FFFD.
void append_attribute(std::string& out, std::string_view text);
std::string attribute(std::string_view text);

// The same two escapings into memory the caller has made room for: at most
// max_escaped_size(text) bytes. They return the end of what they wrote.
constexpr std::size_t max_escaped_size(std::string_view text) { return text.size() * 7; }
char* write_cell_text(char* out, std::string_view text);
char* write_attribute(char* out, std::string_view text);

// Whether a text element needs xml:space="preserve" (blank at either end, or a line break).
bool needs_preserve(std::string_view text);

// Shortest decimal form that reads back as the same double ("7", "0.1", "1e+16").
void append_number(std::string& out, double value);
void append_integer(std::string& out, std::int64_t value);
void append_unsigned(std::string& out, std::uint64_t value);
// The same forms into memory with room for kMaxNumberSize bytes; they return the end.
inline constexpr std::size_t kMaxNumberSize = 32;
char* print_number(char* out, double value);
char* print_integer(char* out, std::int64_t value);
char* print_unsigned(char* out, std::uint64_t value);

// Spreadsheet serial numbers in the 1900 date system (days since 1899-12-30, with Excel's
// phantom 29 February 1900 counted, so dates before March 1900 are one lower).
double excel_serial(DateTime value);
double excel_serial(TimeOfDay value);

}  // namespace tarvena::xlsx
