#include "reports/report_messages.h"

#include <filesystem>
#include <system_error>

#include "base/errors.h"
#include "base/log.h"

namespace tarvena::report_messages {

bool is_path_problem(const std::exception& failure) {
  if (dynamic_cast<const FileNotFound*>(&failure) || dynamic_cast<const SavePathError*>(&failure)) return true;
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    return fs->code() == std::errc::no_such_file_or_directory || fs->code() == std::errc::filename_too_long ||
           fs->code() == std::errc::not_a_directory;
  }
  return false;
}

void report_unexpected(Reporter& reporter, std::string_view module) {
  try {
    throw;
  } catch (const SaveLocked&) {
    reporter.error(kCloseFiles);
  } catch (const std::exception& e) {
    if (is_path_problem(e)) {
      reporter.error(kPathProblem);
      return;
    }
    log::failure(module, e);
    reporter.error(kGeneralFailure);
  } catch (...) {
    log::current_failure(module);
    reporter.error(kGeneralFailure);
  }
}

}  // namespace tarvena::report_messages
