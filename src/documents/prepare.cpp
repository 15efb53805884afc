/*
 * Turns a sheet as read into the all-text table the documents are made from, and that table into
 * one set of template values per row. prepare_table comes first: it drops empty rows, finds the
 * name column and rewrites the cells by the kind of their column. row_mappings then pairs each
 * header with the row's text. Row numbers used later in the run count the kept rows, not those of
 * the sheet.
 */
#include "documents/prepare.h"

#include <fmt/format.h>

#include "base/errors.h"
#include "base/utf8.h"
#include "rules/dates/date_reading.h"

namespace tarvena::documents {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// A text as a one-element list of the scripting language the messages were first written
// in shows it: quotes chosen by content, backslashes and control characters escaped.
std::string quoted_list_item(std::string_view text) {
  // Double quotes are used only for a text with an apostrophe and no double quote. With both
  // present, single quotes stay and the apostrophe is escaped.
  const bool double_quotes = text.find('\'') != std::string_view::npos && text.find('"') == std::string_view::npos;
  const char quote = double_quotes ? '"' : '\'';
  std::string out(1, quote);
  for (const char c : text) {
    // Unsigned, so the bytes of Cyrillic letters are 0x80 or more and pass unchanged; as negative
    // numbers they would count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  out += quote;
  return out;
}

bool row_is_empty(const Table& table, std::size_t row) {
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    if (!table.at(row, col).is_empty()) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::optional<DateTime> convert_to_date_generate_docs(std::string_view text) { return rules::parse_document_date(text); }

// A text that can't be read as a date gives an empty text, not the original.
std::string create_doc_convert_date_generate_docs(std::string_view text) {
  const auto date = convert_to_date_generate_docs(text);
  return date ? date->dotted_date_text() : std::string();
}

// Matches anywhere in the header and in any case, so "Дата_рождения" counts.
bool is_date_column(std::string_view name) { return text::contains(text::to_lower(name), "дата"); }

std::string missing_column_text(std::string_view column) {
  return fmt::format("В таблице не найдена указанная колонка ({},)", quoted_list_item(column));
}

Table prepare_table(Table read, const std::string& name_column) {
  std::vector<std::size_t> kept;
  for (std::size_t row = 0; row < read.row_count(); ++row) {
    if (!row_is_empty(read, row)) kept.push_back(row);
  }
  Table table = read.take_rows(kept);
  table.reset_labels();
  const auto name_index = table.find_column(name_column);
  // Thrown before any cell is rewritten, with the column name as typed in the message.
  if (!name_index) throw NotColumn(missing_column_text(name_column));
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    auto& column = table.column(col);
    const bool names = col == *name_index;
    const bool dates = is_date_column(column.name);
    for (Cell& cell : column.cells) {
      // Elsewhere than in the name column an empty cell becomes one blank, the mark folder_tree
      // looks for in its level columns.
      std::string value = names ? clean_value(cell) : (cell.is_empty() ? " " : cell.to_text());
      // Applies to the name column as well when its header marks dates, after the cleaning.
      if (dates) value = create_doc_convert_date_generate_docs(value);
      cell = Cell(std::move(value));
    }
  }
  return table;
}

// Element i belongs to table row i. Callers rely on this when they take the file name from the
// table by the same index.
std::vector<docx::Values> row_mappings(const Table& table) {
  std::vector<docx::Values> rows(table.row_count());
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    const auto& column = table.column(col);
    for (std::size_t row = 0; row < table.row_count(); ++row) {
      rows[row].emplace(column.name, column.cells[row].is_text() ? column.cells[row].as_text() : column.cells[row].to_text());
    }
  }
  return rows;
}

}  // namespace tarvena::documents
