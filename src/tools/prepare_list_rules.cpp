/*
 * Picks the cleaning rules for a column from its header and holds the rules themselves.
 * column_kinds turns a header into a list of kinds, and the check functions each take one cell and
 * return its replacement. A value that fails a rule becomes an error text in the cell, so the row
 * survives and the problem shows where it arose. Most checks ask only whether the cell is empty,
 * so clean_cell has to run first to turn blank-only text into an empty cell.
 */
#include "tools/prepare_list_rules.h"

#include "base/utf8.h"
#include "rules/cells/error_text.h"
#include "rules/cells/letters.h"
#include "rules/cells/snils.h"
#include "rules/cells/tidy.h"
#include "rules/cells/whitespace.h"
#include "rules/dates/list_dates.h"

namespace tarvena::tools {
namespace {

// True when one line of the text holds both words.
bool on_one_line(std::string_view text, std::string_view first, std::string_view second) {
  std::size_t start = 0;
  // The bound is inclusive so that an empty text or an empty last line still gets one pass. For
  // "a\nb" the starts are 0 and 2, then 4, which is past the size 3 and ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (text::contains(line, first) && text::contains(line, second)) return true;
    start = end + 1;
  }
  return false;
}

// True when the general cleaning would leave the text as it is: no white space at either end,
// and inside only single blanks. Most cells are clean, and this spares them a copy.
bool is_clean(std::string_view text) {
  bool after_space = true;  // the start counts as a blank, so a leading one is caught
  for (std::size_t pos = 0; pos < text.size();) {
    // decode moves pos past the character it reads, hence no increment in the loop header.
    const char32_t c = rules::decode(text, pos);
    if (!rules::is_white_space(c)) {
      after_space = false;
    } else if (c != U' ' || after_space) {
      return false;
    } else {
      after_space = true;
    }
  }
  // A trailing blank leaves the flag set, and so does an empty text, which therefore counts as not
  // clean and reaches the branch of clean_cell that empties the cell.
  return !after_space;
}

std::string cell_text(const Cell& cell) { return cell.is_text() ? cell.as_text() : cell.to_text(); }

// Each word of a text split at single blanks, its first character upper-cased and the rest
// lower-cased.
std::string capitalize_words(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    out += text::capitalize(text.substr(start, end - start));
    // Leaving before the blank is appended keeps the result free of a trailing one.
    if (end == text.size()) break;
    out += ' ';
    start = end + 1;
  }
  return out;
}

}  // namespace

// The tests are independent, so a header can yield several kinds or none: "Имя, телефон" gives
// Name and Phone. The pushes must stay in the order of the enum, since the result promises rule
// order.
std::vector<ColumnKind> column_kinds(std::string_view header) {
  const std::string lower = text::to_lower(header);
  const auto has = [&](std::string_view word) { return text::contains(lower, word); };
  std::vector<ColumnKind> kinds;
  if (has("фамилия") || has("имя") || has("отчество") || has("фио")) kinds.push_back(ColumnKind::Name);
  if (has("дата")) kinds.push_back(ColumnKind::Date);
  if (has("снилс")) kinds.push_back(ColumnKind::Snils);
  if (has("инн")) kinds.push_back(ColumnKind::Inn);
  const bool series = on_one_line(lower, "серия", "паспорт");
  const bool number = on_one_line(lower, "номер", "паспорт");
  // The combined case comes first, because a header naming both would otherwise be taken for the
  // series alone.
  if (series && number) {
    kinds.push_back(ColumnKind::PassportSeriesAndNumber);
  } else if (series) {
    kinds.push_back(ColumnKind::PassportSeries);
  } else if (number) {
    kinds.push_back(ColumnKind::PassportNumber);
  }
  if (on_one_line(lower, "код", "подразд")) kinds.push_back(ColumnKind::SubdivisionCode);
  if (has("телефон")) kinds.push_back(ColumnKind::Phone);
  if (on_one_line(lower, "электрон", "почта") || text::contains(header, "e-mail")) kinds.push_back(ColumnKind::Email);
  return kinds;
}

Cell clean_cell(Cell cell) {
  if (!cell.is_text() || is_clean(cell.as_text())) return cell;
  std::string cleaned = rules::collapse_white_space(cell.as_text());
  if (cleaned.empty()) return Cell();
  cell.as_text() = std::move(cleaned);
  return cell;
}

Cell check_name(Cell cell) {
  if (cell.is_empty()) return Cell(rules::kErrorNotFilled);
  const std::string text = rules::collapse_white_space(cell_text(cell));
  // The marks return before capitalisation, which would turn "Не заполнено" into "Не Заполнено"
  // and stop later comparisons with the mark from matching.
  if (text == rules::kNotFilled || text == rules::kErrorNotFilled) return Cell(text);
  return Cell(capitalize_words(text));
}

Cell check_date(Cell cell, DateTime today) {
  // The mark replaces the empty cell but does not end the check: it still passes through the
  // reader and the formatter, which decide the final text.
  if (cell.is_empty()) cell = Cell(rules::kErrorNotFilled);
  return rules::preparation_list::create_doc_convert_date(rules::preparation_list::convert_to_date_prep_list(cell, today));
}

Cell check_inn(Cell cell) {
  if (cell.is_empty()) return Cell(rules::kErrorNotFilled);
  const std::string text = cell_text(cell);
  std::string digits = rules::ascii_digits(text);
  // Only the count of digits is tested, after separators are dropped: "1234-5678-9012" becomes
  // "123456789012", while 11 digits give the error text with the value as it came and the count
  // 11.
  if (digits.size() == 12) return Cell(std::move(digits));
  return Cell("Ошибка: (ИНН физлица состоит из 12 цифр)- " + text + " -" + std::to_string(digits.size()) + " цифр");
}

Cell check_code_passport(Cell cell) {
  if (cell.is_empty()) return Cell(rules::kNotFilled);
  const std::string text = cell_text(cell);
  const std::string digits = rules::ascii_digits(text);
  // Six digits are certain here, so both halves are three long. "123 456" and "123-456" both give
  // "123-456".
  if (digits.size() == 6) return Cell(digits.substr(0, 3) + "-" + digits.substr(3));
  return Cell("Ошибка: в коде подразделения должно быть 6 цифр в формате XXX-XXX - " + text);
}

Cell check_phone_number(Cell cell) {
  if (cell.is_empty()) return Cell(rules::kErrorNotFilled);
  return Cell(rules::ascii_digits(cell_text(cell)));
}

Cell check_email(Cell cell) {
  if (cell.is_empty()) return Cell(rules::kErrorNotFilled);
  return Cell(rules::without_white_space(cell_text(cell)));
}

}  // namespace tarvena::tools
