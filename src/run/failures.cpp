/*
 * Turns an exception that ended a run into the message and record its tab has chosen.
 * report_failure rethrows the exception in flight to get at its type, classify_failure sorts it
 * into a class, and reply_for picks the tab's reply for that class. An empty reply sends the
 * exception on to the caller.
 */
#include "run/failures.h"

#include <string>
#include <system_error>

#include "base/errors.h"
#include "base/log.h"

namespace tarvena::run {
namespace {

bool is_refused(const std::error_code& code) {
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::read_only_file_system || code == std::errc::device_or_resource_busy ||
         code == std::errc::text_file_busy;
}

const FailureReply& reply_for(const TabFailures& tab, FailureClass kind) {
  switch (kind) {
    case FailureClass::HeldOpen: return tab.held_open;
    case FailureClass::PathTooLong:
      if (!tab.path_too_long.text.empty()) return tab.path_too_long;
      return tab.path_problem;
    case FailureClass::PathProblem: return tab.path_problem;
    case FailureClass::OtherFile:
      if (!tab.other_file.text.empty()) return tab.other_file;
      break;
    case FailureClass::Other: break;
  }
  return tab.other;
}

}  // namespace

FailureClass classify_failure(const std::exception& failure) {
  if (dynamic_cast<const SaveLocked*>(&failure) != nullptr) return FailureClass::HeldOpen;
  // Tested before is_path_problem, which covers long paths too and would hide the separate class.
  if (is_path_too_long(failure)) return FailureClass::PathTooLong;
  if (is_path_problem(failure)) return FailureClass::PathProblem;
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) {
    // For example, permission_denied counts as a file held open, while no_space_on_device is
    // OtherFile.
    return is_refused(system->code()) ? FailureClass::HeldOpen : FailureClass::OtherFile;
  }
  if (dynamic_cast<const FileError*>(&failure) != nullptr) return FailureClass::OtherFile;
  return FailureClass::Other;
}

void report_failure(const TabFailures& tab, Reporter& reporter, std::source_location where) {
  try {
    throw;
  } catch (const std::exception& failure) {
    const FailureReply& reply = reply_for(tab, classify_failure(failure));
    // Leaves before anything is recorded or shown, so run_handler can do both once.
    if (reply.text.empty()) throw;
    if (reply.record) log::failure(tab.module, failure, where);
    reporter.error(reply.quote_system_text ? "Ошибка " + std::string(failure.what()) + std::string(reply.text)
                                         : std::string(reply.text));
  }
}

}  // namespace tarvena::run
