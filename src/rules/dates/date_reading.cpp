/*
 * Recognises dates in text by trying strict shapes in turn and then falling back to the digits
 * alone. Scanner does the character work for the shapes, the parsers fix the order of fields and
 * separators, and make_date refuses impossible calendar days before a DateTime is built. The
 * parsers report failure as an empty optional; read_date, the entry point for cells, turns that
 * into an error text.
 */
#include "rules/dates/date_reading.h"

#include "base/clock.h"
#include "base/utf8.h"
#include "rules/cells/error_text.h"

namespace tarvena::rules {
namespace {

// A cursor over ASCII text that reads fixed-width and short numbers.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool at_end() const { return pos_ == text_.size(); }
  // The cursor moves on a match alone, so a failed take can serve as a test for an optional
  // character.
  bool take(char expected) {
    if (pos_ < text_.size() && text_[pos_] == expected) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Between `min` and `max` ASCII digits as a number.
  std::optional<int> number(std::size_t min, std::size_t max) {
    std::size_t count = 0;
    int value = 0;
    // Stopping at max leaves extra digits for the caller's next check: in «20245-01-01» number(4,
    // 4) reads 2024 and the following take('-') meets the 5. The cap also keeps value from
    // overflowing at the widths used here.
    while (count < max && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    // Digits already read stay consumed on failure, so a caller must give up on the text instead
    // of trying another form with the same scanner.
    if (count < min) return std::nullopt;
    return value;
  }

 private:
  // A view without ownership: the text must outlive the scanner.
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<DateTime> make_date(int year, int month, int day) {
  if (!is_valid_date(year, month, day)) return std::nullopt;
  return DateTime::from_date(year, month, day);
}

std::optional<DateTime> parse_year_first(std::string_view text) {
  Scanner s(text);
  const auto year = s.number(4, 4);
  if (!year || !s.take('-')) return std::nullopt;
  const auto month = s.number(2, 2);
  if (!month || !s.take('-')) return std::nullopt;
  const auto day = s.number(2, 2);
  if (!day || !s.at_end()) return std::nullopt;
  return make_date(*year, *month, *day);
}

// The decimal digits of the text (any script's), read as DDMMYYYY when there are exactly 8.
std::optional<DateTime> parse_eight_digits(std::string_view text) {
  int digits[8];
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = text::next_code_point(text, pos);
    const int value = c < 0x80 ? (c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : -1) : text::digit_value(c);
    if (value < 0) continue;
    // A ninth digit rejects the whole text and also keeps the write below inside the array.
    if (count == 8) return std::nullopt;
    digits[count++] = value;
  }
  if (count != 8) return std::nullopt;
  // «12/03 1985» collects 1 2 0 3 1 9 8 5, which gives day 12, month 3 and year 1985.
  const int day = digits[0] * 10 + digits[1];
  const int month = digits[2] * 10 + digits[3];
  const int year = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
  return make_date(year, month, day);
}

bool has_day_first_shape(std::string_view text) {
  Scanner s(text);
  return s.number(2, 2) && s.take('.') && s.number(2, 2) && s.take('.') && s.number(4, 4) && s.at_end();
}

bool has_year_first_shape(std::string_view text) {
  Scanner s(text);
  return s.number(4, 4) && s.take('-') && s.number(2, 2) && s.take('-') && s.number(2, 2) && s.at_end();
}

}  // namespace

DateTime today() { return now().date_only(); }

int full_years(DateTime earlier, DateTime later) {
  const DateParts a = earlier.parts();
  const DateParts b = later.parts();
  int years = b.year - a.year;
  // From 20.05.2000 to 19.05.2020 the years differ by 20, but the anniversary is a day away, so
  // the result is 19.
  if (b.month < a.month || (b.month == a.month && b.day < a.day)) --years;
  return years;
}

std::optional<DateTime> parse_iso_date_time(std::string_view text) {
  Scanner s(text);
  const auto year = s.number(4, 4);
  if (!year || !s.take('-')) return std::nullopt;
  const auto month = s.number(1, 2);
  if (!month || !s.take('-')) return std::nullopt;
  const auto day = s.number(1, 2);
  if (!day || !s.take(' ')) return std::nullopt;
  const auto hour = s.number(1, 2);
  if (!hour || !s.take(':')) return std::nullopt;
  const auto minute = s.number(1, 2);
  if (!minute || !s.take(':')) return std::nullopt;
  const auto second = s.number(1, 2);
  if (!second) return std::nullopt;
  // A dot commits the text to a fraction: «12:00:00.5» passes, «12:00:00.» does not.
  if (s.take('.') && !s.number(1, 6)) return std::nullopt;
  if (!s.at_end() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  // The time had to be in range for the text to count, but it is dropped here.
  return make_date(*year, *month, *day);
}

std::optional<DateTime> parse_day_first(std::string_view text) {
  // The shape check guarantees ten ASCII bytes with digits in place, so the fixed offsets 6, 3 and
  // 0 below need no bounds checks.
  if (!has_day_first_shape(text)) return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  return make_date(number(6, 4), number(3, 2), number(0, 2));
}

std::optional<DateTime> parse_document_date(std::string_view text) {
  if (auto date = parse_iso_date_time(text)) return date->date_only();
  if (auto date = parse_day_first(text)) return date;
  return parse_eight_digits(text);
}

std::string invalid_date_message(std::string_view value) {
  return "Ошибка: " + std::string(value) + ", проверьте  правильность даты";
}

Cell read_date(const Cell& cell, DateForms forms) {
  if (cell.is_datetime()) return Cell(cell.as_datetime().date_only());
  // A named local, so that it outlives the view taken from it, which is used down to the error
  // message.
  const CellText cell_text(cell);
  const std::string_view text = cell_text.view();
  // Must come before the parsers: a message such as «Ошибка: 01.02.2030, превышает текущую дату»
  // holds exactly eight digits and would be read back as a date.
  if (is_error_text(text)) return cell;
  std::optional<DateTime> date = parse_iso_date_time(text);
  if (!date) {
    if (has_day_first_shape(text)) {
      date = parse_day_first(text);
    } else if (forms == DateForms::WithYearFirst && has_year_first_shape(text)) {
      date = parse_year_first(text);
    } else {
      date = parse_eight_digits(text);
    }
  }
  if (!date) return Cell(invalid_date_message(text));
  return Cell(*date);
}

}  // namespace tarvena::rules
