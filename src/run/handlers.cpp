#include "run/handlers.h"

#include <utility>

#include "run/birth_dates_tab.h"
#include "run/diff_tables_tab.h"
#include "run/documents_tab.h"
#include "run/egisso_files_tab.h"
#include "run/expired_docs_tab.h"
#include "run/girvu_files_tab.h"
#include "run/join_tables_tab.h"
#include "run/local_report_tab.h"
#include "run/merge_report_tab.h"
#include "run/prepare_list_tab.h"
#include "run/reconciliation_tab.h"
#include "run/social_report_tab.h"
#include "run/split_table_tab.h"
#include "run/structuring_tab.h"

namespace tarvena::run {
namespace {

// One line per tab, in the notebook's order: {tab key, handler}.
constexpr std::pair<std::string_view, TabHandler> kHandlers[] = {
    {"social_report", processing_social_report},
    {"local_report", processing_local_report},
    {"merge_report", processing_merge_report},
    {"expired_docs", processing_check_expired_docs},
    {"egisso_files", processing_fix_files_egisso},
    {"egisso_reconciliation", processing_final_checking_egisso},
    {"girvu_files", processing_fix_files_girvu},
    {"join_tables", processing_merging_two_tables},
    {"birth_dates", processing_birth_dates},
    {"structuring", processing_structuring},
    {"diff_tables", processing_find_diffrence},
    {"generate_docs", processing_generate_docs},
    {"prepare_list", processing_prepare_list},
    {"split_table", processing_split_table},
};

}  // namespace

TabHandler find_handler(std::string_view tab_key) {
  for (const auto& [key, handler] : kHandlers) {
    if (key == tab_key) return handler;
  }
  return nullptr;
}

}  // namespace tarvena::run
