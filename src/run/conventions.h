// Rules every tab's handler shares: the report date, missing selections, the same-folder
// check and the failure record of a handler's own messages.
#pragma once

#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/errors.h"
#include "base/reporter.h"
#include "run/tab_input.h"

namespace tarvena::run {

// ---- Report date (the two report tabs) -------------------------------------------------

inline constexpr std::string_view kDateErrorText =
    "Введено некорректное значение даты.\nВведите дату в формате: ДД.ММ.ГГГГ например 14.06.2024";

// The reference date of a report run: now() for an empty entry; otherwise the first
// DD.MM.YYYY run anywhere in the text, read day first (month first when only that reading
// is a valid month). Nothing when the entry holds no such run or it is no valid date.
std::optional<DateTime> parse_report_date(std::string_view entry);

// parse_report_date, showing the date message when the entry is refused.
std::optional<DateTime> read_report_date(std::string_view entry, Reporter& reporter);

// ---- Missing selections ------------------------------------------------------------------

// The keys among `keys` whose selection was never made or is an empty path: an empty path
// never reaches an operation.
std::vector<std::string> missing_selections(const TabInput& input, std::initializer_list<std::string_view> keys);

// A selection the handler needs was never made; carries the missing keys for the log.
class MissingSelection : public Error {
 public:
  explicit MissingSelection(const std::string& text, std::source_location where = std::source_location::current())
      : Error(text, where) {}
  const char* kind() const noexcept override { return "MissingSelection"; }
};

// True when every selection of `keys` is set. Otherwise shows `text` as an error (with the
// common title), writes the failure record when `record_failure`, and returns false.
bool require_selections(const TabInput& input, std::initializer_list<std::string_view> keys, std::string_view text,
                        Reporter& reporter, bool record_failure = false,
                        std::source_location where = std::source_location::current());

// ---- Same folder -------------------------------------------------------------------------

inline constexpr std::string_view kSameFolderText = "Выберите разные папки в качестве исходной и конечной";

// Throws SameFolder (its text the message above) when both folders are set and equal as
// texts.
void ensure_different_folders(const TabInput& input, std::string_view data_key, std::string_view out_key);

// ensure_different_folders as a check: false, with the message shown, when the folders are
// the same.
bool require_different_folders(const TabInput& input, std::string_view data_key, std::string_view out_key,
                               Reporter& reporter);

// ---- Handler messages and the failure record -------------------------------------------

// The module name under which handlers write their failure records.
inline constexpr std::string_view kShellModule = "Tarvena_GUI";

// Writes the failure record of a handler's own message (level ERROR with the failure's
// description).
void record_handler_failure(const std::exception& failure,
                            std::source_location where = std::source_location::current());

// Shows a handler's own error message; on tabs whose handler keeps a failure record, also
// writes one.
void handler_error(Reporter& reporter, std::string_view text, bool record_failure,
                   std::string_view title = kDefaultTitle,
                   std::source_location where = std::source_location::current());

// ---- Calling a handler --------------------------------------------------------------------

// Shown when a failure escapes a handler; the details go to the log.
inline constexpr std::string_view kUnexpectedFailureText =
    "Во время обработки возникла непредвиденная ошибка.\nПодробности записаны в файл error.log";

// Calls the handler; a failure that escapes it becomes the message above and a failure
// record, so that neither front end ever ends a run without a message.
void run_handler(TabHandler handler, const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
