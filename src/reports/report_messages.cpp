#include "reports/report_messages.h"

#include "base/errors.h"
#include "base/log.h"

namespace tarvena::report_messages {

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
