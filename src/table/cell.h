// One cell of a table: empty, text, integer, real, date-time, time of day or logical.
// A cell costs no heap allocation of its own; a text cell owns only its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/datetime.h"

namespace tarvena {

class Cell {
 public:
  enum class Kind : std::uint8_t { Empty, Text, Integer, Real, DateTime, Time, Bool };

  Cell() = default;
  Cell(std::string text) : value_(std::move(text)) {}
  Cell(std::string_view text) : value_(std::string(text)) {}
  Cell(const char* text) : value_(std::string(text)) {}
  Cell(DateTime value) : value_(value) {}
  Cell(TimeOfDay value) : value_(value) {}

  static Cell of_int(std::int64_t value) { return Cell(Value(std::in_place_index<2>, value)); }
  static Cell of_real(double value) { return Cell(Value(std::in_place_index<3>, value)); }
  static Cell of_bool(bool value) { return Cell(Value(std::in_place_index<6>, value)); }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool is_empty() const { return kind() == Kind::Empty; }
  bool is_text() const { return kind() == Kind::Text; }
  bool is_int() const { return kind() == Kind::Integer; }
  bool is_real() const { return kind() == Kind::Real; }
  bool is_number() const { return is_int() || is_real(); }
  bool is_datetime() const { return kind() == Kind::DateTime; }
  bool is_time() const { return kind() == Kind::Time; }
  bool is_bool() const { return kind() == Kind::Bool; }

  // Accessors; calling one of the wrong kind is a programming error (std::bad_variant_access).
  const std::string& as_text() const { return std::get<1>(value_); }
  std::string& as_text() { return std::get<1>(value_); }
  std::int64_t as_int() const { return std::get<2>(value_); }
  double as_real() const { return std::get<3>(value_); }
  DateTime as_datetime() const { return std::get<4>(value_); }
  TimeOfDay as_time() const { return std::get<5>(value_); }
  bool as_bool() const { return std::get<6>(value_); }
  // An integer or real as a double.
  double as_number() const { return is_int() ? static_cast<double>(as_int()) : as_real(); }

  // The text form: "nan" for empty, digits for integers, the shortest round-trip form of a
  // real with a fractional part, «YYYY-MM-DD HH:MM:SS[.ffffff]», «HH:MM:SS», "True"/"False".
  std::string to_text() const;

  // A text cell's text, or nothing for any other kind (no conversion).
  std::string_view text_or_empty() const { return is_text() ? std::string_view(as_text()) : std::string_view(); }

  // Equal kinds and values; integers and reals compare by value (1 equals 1.0).
  friend bool operator==(const Cell& a, const Cell& b);

 private:
  using Value = std::variant<std::monostate, std::string, std::int64_t, double, DateTime, TimeOfDay, bool>;
  explicit Cell(Value value) : value_(std::move(value)) {}
  Value value_;
};

// Text form of a real number (17.0, 0.1, 1e-05, 1.5e+16, nan, inf).
std::string real_to_text(double value);

// Order used for keys that may mix kinds: numbers ascending first, then date-times, times,
// logical values, and texts by code point; empty last. Returns <0, 0, >0.
int compare_cells(const Cell& a, const Cell& b);

}  // namespace tarvena
