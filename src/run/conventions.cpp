/*
 * Gives the tab handlers their common checks and the outer call that catches what escapes them.
 * run_handler calls a handler, the handler tests its input with the require_ and read_ functions,
 * and each of these shows its own message, so a handler just has to return when one refuses. No
 * state is kept between calls: input comes from TabInput, messages go to the Reporter and failure
 * records to the log.
 */
#include "run/conventions.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"

namespace tarvena::run {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` at `pos` reads as DD.MM.YYYY (ASCII digits).
bool dotted_date_at(std::string_view text, std::size_t pos) {
  static constexpr std::string_view kShape = "99.99.9999";
  // Keeps text[pos + i] inside the view for the ten characters of the shape.
  if (pos + kShape.size() > text.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char c = text[pos + i];
    if (kShape[i] == '.' ? c != '.' : !is_ascii_digit(c)) return false;
  }
  return true;
}

int number_at(std::string_view text, std::size_t pos, std::size_t length) {
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + (text[pos + i] - '0');
  return value;
}

}  // namespace

std::optional<DateTime> parse_report_date(std::string_view entry) {
  if (entry.empty()) return now();
  // The run may start at any byte and its neighbours are not looked at: in "114.06.2024" position
  // 0 fails and position 1 gives 14.06.2024.
  for (std::size_t pos = 0; pos < entry.size(); ++pos) {
    if (!dotted_date_at(entry, pos)) continue;
    int day = number_at(entry, pos, 2);
    int month = number_at(entry, pos + 3, 2);
    const int year = number_at(entry, pos + 6, 4);
    // Day first, unless only the other reading gives a month (12.25.2024 is 25 December).
    if (month > 12 && day <= 12) std::swap(day, month);
    // The first run decides even if make refuses it: 13.13.2024 is not swapped, as 13 cannot be a
    // month either way, and no later date in the text is tried.
    return DateTime::make({year, month, day});
  }
  return std::nullopt;
}

std::optional<DateTime> read_report_date(std::string_view entry, Reporter& reporter) {
  auto date = parse_report_date(entry);
  if (!date) reporter.error(kDateErrorText);
  return date;
}

std::optional<std::filesystem::path> TabInput::chosen_path(std::string_view key) const {
  // An empty path (an empty command-line value) would otherwise reach the operation as "the
  // current folder" and put its files there.
  const std::string* value = selection(key);
  // Trimming is for the test alone; a value that has other characters is converted as it was
  // given.
  if (value == nullptr || text::trim(*value).empty()) return std::nullopt;
  return to_path(*value);
}

std::vector<std::string> missing_selections(const TabInput& input, std::initializer_list<std::string_view> keys) {
  std::vector<std::string> missing;
  for (auto key : keys) {
    if (!input.chosen_path(key)) missing.emplace_back(key);
  }
  return missing;
}

bool require_selections(const TabInput& input, std::initializer_list<std::string_view> keys, std::string_view text,
                        Reporter& reporter, bool record_failure, std::source_location where) {
  const auto missing = missing_selections(input, keys);
  if (missing.empty()) return true;
  reporter.error(text);
  if (record_failure)
    record_handler_failure(MissingSelection(fmt::format("Не выбрано: {}", fmt::join(missing, ", ")), where), where);
  return false;
}

void ensure_different_folders(const TabInput& input, std::string_view data_key, std::string_view out_key) {
  const std::string* data = input.selection(data_key);
  const std::string* out = input.selection(out_key);
  // Unset folders pass here, so a handler needs require_selections as well.
  if (data != nullptr && out != nullptr && *data == *out) throw SameFolder(std::string(kSameFolderText));
}

bool require_different_folders(const TabInput& input, std::string_view data_key, std::string_view out_key,
                               Reporter& reporter) {
  try {
    ensure_different_folders(input, data_key, out_key);
  } catch (const SameFolder&) {
    reporter.error(kSameFolderText);
    return false;
  }
  return true;
}

void record_handler_failure(const std::exception& failure, std::source_location where) {
  log::failure(kShellModule, failure, where);
}

void handler_error(Reporter& reporter, std::string_view text, bool record_failure, std::string_view title,
                   std::source_location where) {
  reporter.error(text, title);
  if (record_failure) record_handler_failure(Error(std::string(text), where), where);
}

void run_handler(TabHandler handler, const TabInput& input, Reporter& reporter) {
  try {
    handler(input, reporter);
  } catch (...) {
    // Logged first, since the message sends the user to the log; catch (...) also takes exceptions
    // not derived from std::exception.
    log::current_failure(kShellModule);
    reporter.error(kUnexpectedFailureText);
  }
}

}  // namespace tarvena::run
