/*
 * Converts calendar dates to a count of days from 1 January 1970 and back, and builds date-times
 * on top as one signed count of microseconds. make() checks the fields before packing them;
 * parts() unpacks them, and the text methods format its result. Counts before 1970 are negative,
 * so divisions that must round down are corrected by hand, as C++ rounds towards zero.
 */
#include "base/datetime.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace tarvena {

// Howard Hinnant's civil-date algorithms.
std::int64_t days_from_civil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Eras are 400 years long. Taking off 399 rounds negative years down: year -1 falls in era -1 as
  // its year 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
  // for May.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 14 March 2005 the era is 5 and doe is 1839, so the result is 730485 + 1839 - 719468 =
  // 12856. The last number is the distance from 1 March of year 0 to 1 January 1970.
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On the last day of an era, 146096,
  // they leave 145999, which gives year 399 and not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Reverses the month formula above: day 30 is still March (0), day 31 is April (1).
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table is indexed; 0 days also means that no day fits such a month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool is_valid_date(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

// Returns nothing for any field out of range, including second 60, so a leap second cannot be
// represented.
std::optional<DateTime> DateTime::make(const DateParts& p) {
  if (!is_valid_date(p.year, p.month, p.day) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59 || p.microsecond < 0 || p.microsecond > 999999) {
    return std::nullopt;
  }
  const std::int64_t days = days_from_civil(p.year, p.month, p.day);
  const std::int64_t seconds = p.hour * 3600LL + p.minute * 60LL + p.second;
  return from_micros(days * kMicrosPerDay + seconds * kMicrosPerSecond + p.microsecond);
}

DateTime DateTime::from_parts(const DateParts& parts) {
  auto made = make(parts);
  if (!made) throw std::invalid_argument("invalid date-time");
  return *made;
}

DateParts DateTime::parts() const {
  std::int64_t days = micros_ / kMicrosPerDay;
  std::int64_t rest = micros_ % kMicrosPerDay;
  // One microsecond before 1970 first gives day 0 and rest -1; this turns it into day -1 at
  // 23:59:59.999999.
  if (rest < 0) {
    rest += kMicrosPerDay;
    --days;
  }
  DateParts p;
  civil_from_days(days, p.year, p.month, p.day);
  const std::int64_t seconds = rest / kMicrosPerSecond;
  p.microsecond = static_cast<int>(rest % kMicrosPerSecond);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

bool DateTime::is_midnight() const {
  std::int64_t rest = micros_ % kMicrosPerDay;
  // No correction for negative counts is needed, as a whole number of days leaves 0 on either side
  // of 1970.
  return rest == 0;
}

DateTime DateTime::date_only() const {
  std::int64_t days = micros_ / kMicrosPerDay;
  // Rounds down as parts() does; otherwise a time before 1970 would move to the following day.
  if (micros_ % kMicrosPerDay < 0) --days;
  return from_micros(days * kMicrosPerDay);
}

std::string DateTime::iso_text() const {
  const DateParts p = parts();
  std::string out;
  if (p.year < 0 || p.year > 9999) {
    out = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute, p.second);
  } else {
    // Written by hand: reading a sheet as text formats every date cell this way.
    auto two = [](int n) { return std::array<char, 2>{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    const auto mo = two(p.month), d = two(p.day), h = two(p.hour), mi = two(p.minute), s = two(p.second);
    const char text[19] = {static_cast<char>('0' + p.year / 1000), static_cast<char>('0' + p.year / 100 % 10),
                           static_cast<char>('0' + p.year / 10 % 10), static_cast<char>('0' + p.year % 10), '-',
                           mo[0], mo[1], '-', d[0], d[1], ' ', h[0], h[1], ':', mi[0], mi[1], ':', s[0], s[1]};
    // The array has no closing zero, so its length is passed.
    out.assign(text, sizeof text);
  }
  // The fraction appears only when it is not zero: 250 microseconds add ".000250".
  if (p.microsecond != 0) out += fmt::format(".{:06}", p.microsecond);
  return out;
}

std::string DateTime::date_text() const {
  const DateParts p = parts();
  return fmt::format("{:04}-{:02}-{:02}", p.year, p.month, p.day);
}

std::string DateTime::dotted_date_text() const {
  const DateParts p = parts();
  if (p.year < 0 || p.year > 9999) return fmt::format("{:02}.{:02}.{:04}", p.day, p.month, p.year);
  // Written by hand: the date rules format every date cell of a table this way.
  char out[10] = {static_cast<char>('0' + p.day / 10),    static_cast<char>('0' + p.day % 10),   '.',
                  static_cast<char>('0' + p.month / 10),  static_cast<char>('0' + p.month % 10), '.',
                  static_cast<char>('0' + p.year / 1000), static_cast<char>('0' + p.year / 100 % 10),
                  static_cast<char>('0' + p.year / 10 % 10), static_cast<char>('0' + p.year % 10)};
  return std::string(out, sizeof out);
}

TimeOfDay TimeOfDay::from_parts(int hour, int minute, int second, int microsecond) {
  // Does no range check of its own, unlike DateTime::from_parts.
  return from_micros((hour * 3600LL + minute * 60LL + second) * kMicrosPerSecond + microsecond);
}

std::string TimeOfDay::text() const {
  const std::int64_t seconds = micros_ / kMicrosPerSecond;
  const int micro = static_cast<int>(micros_ % kMicrosPerSecond);
  // Hours are not wrapped at 24: 90000 seconds give "25:00:00".
  std::string out = fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (micro != 0) out += fmt::format(".{:06}", micro);
  return out;
}

}  // namespace tarvena
