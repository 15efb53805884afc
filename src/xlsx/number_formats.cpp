/*
 * Classifies number formats and turns serial day counts into calendar values. Built-in ids are
 * sorted by range, while a format code is reduced by scan_letters to three flags that
 * format_code_kind weighs in a fixed order, because an "m" alone cannot tell months from minutes.
 * Both serial conversions scale the day count to whole milliseconds before splitting it, so a
 * rounding carry reaches the day as well as the time. No state is kept between calls.
 */
#include "xlsx/number_formats.h"

#include <cmath>
#include <string>

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
constexpr double kLastSerial = 2'958'466;  // 10000-01-01 in the 1900 system

char ascii_lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// "[h]", "[mm]", "[ss]": elapsed hours, minutes or seconds.
bool is_elapsed_bracket(std::string_view inside) {
  // front() of an empty view is undefined, so "[]" has to leave here.
  if (inside.empty()) return false;
  const char first = ascii_lower(inside.front());
  if (first != 'h' && first != 'm' && first != 's') return false;
  // One repeated letter is required: "hh" passes, "Red" already failed on its first letter and
  // "hm" fails on its second.
  for (char ch : inside) {
    if (ascii_lower(ch) != first) return false;
  }
  return true;
}

struct FormatLetters {
  bool date = false;     // y, d
  bool month_or_minute = false;  // m, decided by its neighbours
  bool time = false;     // h, s, elapsed brackets, AM/PM
};

// The date and time letters of the first section of a format code, outside quoted text,
// escapes, fill and padding characters and brackets.
FormatLetters scan_letters(std::string_view code) {
  FormatLetters letters;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char ch = code[i];
    // A semicolon inside quotes or brackets, or after a backslash, does not get here, because
    // those branches jump over it.
    if (ch == ';') break;
    if (ch == '"') {
      const std::size_t close = code.find('"', i + 1);
      // An unclosed quote hides the rest of the code; letters found before it still count.
      if (close == std::string_view::npos) break;
      i = close;
    } else if (ch == '\\' || ch == '_' || ch == '*') {
      ++i;  // the next character is shown literally (or only sizes a blank)
    } else if (ch == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      if (is_elapsed_bracket(code.substr(i + 1, close - i - 1))) letters.time = true;
      // Jumping to the closing bracket keeps the "d" of "[Red]" from passing as a day.
      i = close;
    } else {
      const std::string_view rest = code.substr(i);
      auto starts_with_nocase = [&](std::string_view word) {
        if (rest.size() < word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
          if (ascii_lower(rest[k]) != word[k]) return false;
        }
        return true;
      };
      // Tested before the single letters, or the "m" of "AM/PM" would count as a month or minute.
      // Adding 4 here and 1 in the loop passes all five characters.
      if (starts_with_nocase("am/pm")) {
        letters.time = true;
        i += 4;
        continue;
      }
      if (starts_with_nocase("a/p")) {
        letters.time = true;
        i += 2;
        continue;
      }
      switch (ascii_lower(ch)) {
        case 'y':
        case 'd': letters.date = true; break;
        case 'h':
        case 's': letters.time = true; break;
        case 'm': letters.month_or_minute = true; break;
        default: break;
      }
    }
  }
  return letters;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

NumberFormatKind builtin_format_kind(std::uint32_t id) {
  if ((id >= 14 && id <= 17) || id == 22) return NumberFormatKind::DateTime;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberFormatKind::Time;
  // Built-in formats of East Asian locales: dates.
  if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return NumberFormatKind::DateTime;
  // Ids of 164 and above also end here, so they need format_code_kind and the code itself.
  return NumberFormatKind::Number;
}

NumberFormatKind format_code_kind(std::string_view code) {
  // The order decides mixed codes: "dd.mm.yyyy hh:mm" sets all three flags and is a DateTime,
  // "mm:ss" is a Time, and "mmm" alone is a DateTime.
  const FormatLetters letters = scan_letters(code);
  if (letters.date) return NumberFormatKind::DateTime;
  if (letters.time) return NumberFormatKind::Time;  // an "m" beside "h" or "s" is minutes
  if (letters.month_or_minute) return NumberFormatKind::DateTime;
  return NumberFormatKind::Number;
}

std::optional<DateTime> serial_to_datetime(double serial, bool date1904) {
  // Must come before llround, which has no defined result for NaN or infinity. The upper bound
  // also keeps the product near 2.6e14, well inside 64 bits.
  if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial) return std::nullopt;
  const auto millis = static_cast<std::int64_t>(std::llround(serial * static_cast<double>(kMillisPerDay)));
  // Serial 61.5 gives 5,313,600,000 ms, which splits into day 61 and 43,200,000 ms: 1900-03-01
  // 12:00.
  const std::int64_t serial_day = millis / kMillisPerDay;
  const std::int64_t time_of_day = millis % kMillisPerDay;
  std::int64_t day;  // days since 1970-01-01
  if (date1904) {
    day = days_from_civil(1904, 1, 1) + serial_day;
  } else if (serial_day < 60) {
    // Serial 1 is 1900-01-01 on this base. From 61 on the base is one day earlier, which makes up
    // for the day that serial 60 takes without existing.
    day = days_from_civil(1899, 12, 31) + serial_day;
  } else if (serial_day == 60) {
    day = days_from_civil(1900, 2, 28);  // the fictitious 1900-02-29
  } else {
    day = days_from_civil(1899, 12, 30) + serial_day;
  }
  // kLastSerial is counted in the 1900 system, while 1904 dates start later, and rounding may
  // carry past the last midnight, so the finished day is checked again.
  if (day >= days_from_civil(10000, 1, 1)) return std::nullopt;
  return DateTime::from_micros(day * kMicrosPerDay + time_of_day * 1000);
}

std::optional<TimeOfDay> serial_to_time(double serial) {
  if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial) return std::nullopt;
  const auto millis = static_cast<std::int64_t>(std::llround(serial * static_cast<double>(kMillisPerDay)));
  // Whole days drop out: 45000.75 leaves 64,800,000 ms, that is 18:00.
  return TimeOfDay::from_micros(millis % kMillisPerDay * 1000);
}

}  // namespace tarvena::xlsx
