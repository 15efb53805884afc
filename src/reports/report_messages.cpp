/*
 * Rethrows the exception being handled to sort it by type into a reporter message; with no
 * exception active, the bare throw would terminate the program.
 */
#include "reports/report_messages.h"

#include <string>

#include "base/errors.h"

namespace tarvena::report_messages {

void report_run_failure(Reporter& reporter, const RunMessages& messages) {
  try {
    throw;
  } catch (const NotColumn& e) {
    reporter.error(std::string(messages.template_columns) + e.what());
  } catch (const NotGoodSheet&) {
    reporter.error(kNoGoodSheet);
  } catch (const BadEtalonFile&) {
    reporter.error(kBadTemplate);
  }
}

}  // namespace tarvena::report_messages
