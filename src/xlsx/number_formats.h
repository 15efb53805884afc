// Number formats of a workbook: which formats show a number as a date (with or without a
// time) or as a time of day, and the conversion of serial numbers to dates and times in the
// 1900 and 1904 date systems.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/datetime.h"

namespace tarvena::xlsx {

enum class NumberFormatKind : std::uint8_t { Number, DateTime, Time };

// The kind of a built-in format (ids below 164 that a workbook need not spell out).
NumberFormatKind builtin_format_kind(std::uint32_t id);

// The kind of a format code such as "dd.mm.yyyy", "[h]:mm" or "#,##0.00\" руб.\"". Quoted
// text, escaped characters and bracketed colours, conditions and locales do not count;
// elapsed-time brackets ([h], [mm], [ss]) count as time. Only the first section is looked at.
NumberFormatKind format_code_kind(std::string_view code);

// The date-time a serial number stands for; nothing when negative, not finite or past the
// year 9999. The 1900 system keeps the spreadsheet's fictitious 1900-02-29 (serial 60),
// which is read as 1900-02-28. Fractions of a day are rounded to the millisecond, the
// precision spreadsheets keep.
std::optional<DateTime> serial_to_datetime(double serial, bool date1904);

// The time of day a serial stands for (its fraction of a day, to the millisecond); nothing
// for a negative serial or one beyond the last date.
std::optional<TimeOfDay> serial_to_time(double serial);

}  // namespace tarvena::xlsx
