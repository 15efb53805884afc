#include "reports/report_messages.h"

#include <string>

#include "base/errors.h"
#include "base/log.h"

namespace tarvena::report_messages {

void report_unexpected(Reporter& reporter, std::string_view module, std::string_view path_text) {
  try {
    throw;
  } catch (const SaveLocked&) {
    reporter.error(kCloseFiles);
  } catch (const std::exception& e) {
    if (is_path_problem(e)) {
      reporter.error(path_text);
      return;
    }
    log::failure(module, e);
    reporter.error(kGeneralFailure);
  } catch (...) {
    log::current_failure(module);
    reporter.error(kGeneralFailure);
  }
}

void report_run_failure(Reporter& reporter, const RunMessages& messages) {
  try {
    throw;
  } catch (const NotColumn& e) {
    reporter.error(std::string(messages.template_columns) + e.what());
  } catch (const NotGoodSheet&) {
    reporter.error(kNoGoodSheet);
  } catch (const BadEtalonFile&) {
    reporter.error(kBadTemplate);
  } catch (...) {
    report_unexpected(reporter, messages.module, messages.path_problem);
  }
}

}  // namespace tarvena::report_messages
