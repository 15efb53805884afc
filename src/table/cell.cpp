/*
 * Turns cells into text and defines how two cells compare. `Cell::to_text` switches on the kind
 * and hands reals to `real_to_text`, whose result has a point, an exponent or a word such as
 * "nan", so a real never reads like an integer. Equality and order are separate: `==` wants equal
 * kinds except among numbers, while `compare_cells` ranks the kinds first and looks at values only
 * within one rank.
 */
#include "table/cell.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvena {

std::string real_to_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Zero is settled here because -0.0 == 0 holds, so only `signbit` can still tell the two apart.
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // The usual case, a fraction such as 17.25: when the shortest form has a point and no
  // exponent it is already the text wanted (that form is only chosen for points above -4,
  // and a number with a fraction has fewer than 17 digits before its point).
  char shortest[32];
  const auto quick = std::to_chars(shortest, shortest + sizeof shortest, value);
  const std::string_view plain(shortest, static_cast<std::size_t>(quick.ptr - shortest));
  if (plain.find('.') != std::string_view::npos && plain.find('e') == std::string_view::npos) {
    return std::string(plain);
  }

  // Shortest round-trip digits in scientific form: "-d.ddde±XX".
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char ch : sci.substr(0, e)) {
    if (ch != '.') digits.push_back(ch);
  }
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  // 17.0 has digits "17" and exponent 1, so `point` is 2 and the result "17.0"; 0.0001 has digits
  // "1" and exponent -4, so `point` is -3 and three zeros go before the digit.
  const int point = exponent + 1;  // position of the decimal point in `digits`

  std::string out = negative ? "-" : "";
  // 1e-05 gives -4 and 1.5e+16 gives 17, so both keep an exponent; 1e15 gives 16 and is still
  // written out.
  if (point > -4 && point <= 16) {
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
      out += digits;
      out.append(static_cast<std::size_t>(point) - digits.size(), '0');
      out += ".0";
    } else {
      out += digits.substr(0, static_cast<std::size_t>(point));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char exp_buf[16];
  const int shown = point - 1;
  std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
  out += exp_buf;
  return out;
}

std::string Cell::to_text() const {
  switch (kind()) {
    case Kind::Empty: return "nan";
    case Kind::Text: return as_text();
    case Kind::Integer: return std::to_string(as_int());
    case Kind::Real: return real_to_text(as_real());
    case Kind::DateTime: return as_datetime().iso_text();
    case Kind::Time: return as_time().text();
    case Kind::Bool: return as_bool() ? "True" : "False";
  }
  return {};
}

bool operator==(const Cell& a, const Cell& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_int() && b.is_int()) return a.as_int() == b.as_int();
    // A mixed pair meets as doubles, so an integer beyond 2^53 may be rounded first; two integers
    // are compared exactly above.
    return a.as_number() == b.as_number();
  }
  // The variant compares the kind before the value: text "1" differs from integer 1, and two empty
  // cells are equal.
  return a.value_ == b.value_;
}

namespace {
// Integers and reals share a rank so that 1.5 sorts between 1 and 2. `compare_cells` switches on
// these numbers, so the two must change together.
int kind_rank(const Cell& c) {
  switch (c.kind()) {
    case Cell::Kind::Integer:
    case Cell::Kind::Real: return 0;
    case Cell::Kind::DateTime: return 1;
    case Cell::Kind::Time: return 2;
    case Cell::Kind::Bool: return 3;
    case Cell::Kind::Text: return 4;
    case Cell::Kind::Empty: return 5;
  }
  return 5;
}
template <class T>
int three_way(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int compare_cells(const Cell& a, const Cell& b) {
  const int ra = kind_rank(a);
  const int rb = kind_rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0:
      if (a.is_int() && b.is_int()) return three_way(a.as_int(), b.as_int());
      return three_way(a.as_number(), b.as_number());
    case 1: return three_way(a.as_datetime(), b.as_datetime());
    case 2: return three_way(a.as_time(), b.as_time());
    case 3: return three_way(a.as_bool(), b.as_bool());
    case 4: {
      const int c = a.as_text().compare(b.as_text());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: return 0;
  }
}

}  // namespace tarvena
