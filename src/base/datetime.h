// Calendar date-times without a time zone, as spreadsheets store them, with microseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvena {

struct DateParts {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t days_from_civil(int year, int month, int day);
void civil_from_days(std::int64_t days, int& year, int& month, int& day);

bool is_leap_year(int year);
int days_in_month(int year, int month);
bool is_valid_date(int year, int month, int day);

// A point in local (naive) time: microseconds since 1970-01-01 00:00:00.
class DateTime {
 public:
  constexpr DateTime() = default;
  static constexpr DateTime from_micros(std::int64_t micros) {
    DateTime d;
    d.micros_ = micros;
    return d;
  }
  // Throws std::invalid_argument when the parts do not form a valid date-time.
  static DateTime from_parts(const DateParts& parts);
  static DateTime from_date(int year, int month, int day) { return from_parts({year, month, day}); }
  // Nothing when the parts are not a valid date-time.
  static std::optional<DateTime> make(const DateParts& parts);

  std::int64_t micros() const { return micros_; }
  DateParts parts() const;
  bool is_midnight() const;
  DateTime date_only() const;

  // «YYYY-MM-DD HH:MM:SS», with ".ffffff" when microseconds are not zero.
  std::string iso_text() const;
  // «YYYY-MM-DD».
  std::string date_text() const;
  // «DD.MM.YYYY».
  std::string dotted_date_text() const;

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  std::int64_t micros_ = 0;
};

// A time of day: microseconds since midnight.
class TimeOfDay {
 public:
  constexpr TimeOfDay() = default;
  static constexpr TimeOfDay from_micros(std::int64_t micros) {
    TimeOfDay t;
    t.micros_ = micros;
    return t;
  }
  static TimeOfDay from_parts(int hour, int minute, int second, int microsecond = 0);
  std::int64_t micros() const { return micros_; }
  // «HH:MM:SS», with ".ffffff" when microseconds are not zero.
  std::string text() const;
  friend constexpr auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;

 private:
  std::int64_t micros_ = 0;
};

inline constexpr std::int64_t kMicrosPerSecond = 1'000'000;
inline constexpr std::int64_t kMicrosPerDay = 86'400LL * kMicrosPerSecond;

}  // namespace tarvena
