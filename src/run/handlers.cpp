#include "run/handlers.h"

#include <utility>

#include "run/documents_tab.h"
#include "run/egisso_files_tab.h"
#include "run/girvu_files_tab.h"
#include "run/reconciliation_tab.h"
#include "run/social_report_tab.h"

namespace tarvena::run {
namespace {

// One line per tab whose operation exists: {tab key, handler}.
constexpr std::pair<std::string_view, TabHandler> kHandlers[] = {
    {"social_report", processing_social_report},
    {"generate_docs", processing_generate_docs},
    {"egisso_files", processing_fix_files_egisso},
    {"egisso_reconciliation", processing_final_checking_egisso},
    {"girvu_files", processing_fix_files_girvu},
};

}  // namespace

TabHandler find_handler(std::string_view tab_key) {
  for (const auto& [key, handler] : kHandlers) {
    if (key == tab_key) return handler;
  }
  return nullptr;
}

}  // namespace tarvena::run
