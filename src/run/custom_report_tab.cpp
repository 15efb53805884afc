#include "run/custom_report_tab.h"

#include "base/paths.h"
#include "reports/custom_report.h"
#include "run/conventions.h"
#include "run/standard_report_tab.h"

namespace tarvena::run {

void processing_custom_report(const TabInput& input, Reporter& reporter) {
  const auto reference = read_report_date(input.entry("date"), reporter);
  if (!reference) return;
  // Both report tabs word a missing selection alike; an empty path counts as missing.
  if (!require_selections(input, {"template", "params", "data_folder", "out_folder"}, kSocialReportMissingText,
                          reporter)) {
    return;
  }
  try {
    ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder&) {
    reporter.error(kSameFolderText);
    return;
  }
  const int option = input.radio("option", 0);
  // A cancelled EGISSO dialog leaves an empty path: no EGISSO files, as with none chosen.
  const std::string* egisso = input.selection("egisso_params");
  const std::string egisso_path = egisso && !egisso->empty() ? *egisso : std::string("Не выбрано");
  create_local_report(to_path(*input.selection("template")), to_path(*input.selection("data_folder")),
                      to_path(*input.selection("out_folder")), to_path(*input.selection("params")), egisso_path,
                      option, *reference, reporter);
}

}  // namespace tarvena::run
