// How a run that ends on a failure of its files is reported. A failure is a result file held
// open (or not writable), a path problem (a file or folder not found, a path too long) or
// anything else; each tab states once, beside its handler, which message and whether a
// failure record each of them gives (TabFailures), and its handler calls the operation
// through run_operation, so that every tab answers the same failure in one way.
#pragma once

#include <exception>
#include <source_location>
#include <string_view>

#include "base/reporter.h"
#include "registers/check_run.h"

namespace tarvena::run {

enum class FailureClass { HeldOpen, PathProblem, PathTooLong, OtherFile, Other };

// SaveLocked and a file-system call refused (access denied, read-only, busy) are a file held
// open; FileNotFound, SavePathError and a file-system call that finds no file or meets a
// path too long are path problems; any other failure of a file (FileError) or of a
// file-system call is OtherFile. Of the path problems, a name or path longer than the system
// takes is PathTooLong.
FailureClass classify_failure(const std::exception& failure);

struct FailureReply {
  // The error message; empty: the failure is not the tab's to word and goes on to
  // run_handler (the unexpected-failure message and its record).
  std::string_view text;
  bool record = false;  // whether the failure record is written (before the message)
  // The message is "Ошибка ", the system's text, then `text`.
  bool quote_system_text = false;
};

struct TabFailures {
  std::string_view module;  // the module of the failure record
  FailureReply held_open{};
  FailureReply path_problem{};
  FailureReply other{};
  // Any other failure of a file; when not given, `other`.
  FailureReply other_file{};
  // A name or path longer than the system takes; when not given, `path_problem`.
  FailureReply path_too_long{};
};

// The three register tabs (EGISSO and GIR VU files, EGISSO reconciliation): no failure record.
inline constexpr TabFailures kRegisterCheckFailures{{},
                                                    {registers::kCloseTarvenaFiles, false},
                                                    {registers::kPathTooLong, false},
                                                    {},
                                                    {}};

// Call inside a catch block: the tab's message and record for the failure being handled;
// the record names `where` (the handler).
void report_failure(const TabFailures& tab, Reporter& reporter,
                    std::source_location where = std::source_location::current());

// Calls `operation`; a failure escaping it is reported by report_failure.
template <class Operation>
void run_operation(const TabFailures& tab, Reporter& reporter, Operation&& operation,
                   std::source_location where = std::source_location::current()) {
  try {
    operation();
  } catch (...) {
    report_failure(tab, reporter, where);
  }
}

}  // namespace tarvena::run
