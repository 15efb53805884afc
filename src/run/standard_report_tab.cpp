#include "run/standard_report_tab.h"

#include "base/paths.h"
#include "reports/standard_report.h"
#include "run/conventions.h"

namespace tarvena::run {

void processing_standard_report(const TabInput& input, Reporter& reporter) {
  const auto reference = read_report_date(input.entry("date"), reporter);
  if (!reference) return;
  if (!require_selections(input, {"data_folder", "out_folder"}, kSocialReportMissingText, reporter)) return;
  try {
    ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder&) {
    reporter.error(kSameFolderText);
    return;
  }
  const int option = input.radio("option", 0);
  if (!require_selections(input, {"template"}, kSocialReportMissingText, reporter)) return;
  const std::string* egisso = input.selection("egisso_params");
  create_social_report(to_path(*input.selection("template")), to_path(*input.selection("data_folder")),
                       egisso ? *egisso : std::string("Не выбрано"), to_path(*input.selection("out_folder")), option,
                       *reference, reporter);
}

}  // namespace tarvena::run
