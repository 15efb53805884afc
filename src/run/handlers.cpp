/*
 * Maps a tab key to the function that runs the tab, through a table fixed at compile time and a
 * linear scan over it. Nothing registers itself at run time, so a handler can be found only if it
 * has a row in the table.
 */
#include "run/handlers.h"

#include <utility>

#include "run/birth_dates_tab.h"
#include "run/diff_tables_tab.h"
#include "run/make_documents_tab.h"
#include "run/egisso_prepare_tab.h"
#include "run/expiring_documents_tab.h"
#include "run/girvu_prepare_tab.h"
#include "run/join_tables_tab.h"
#include "run/custom_report_tab.h"
#include "run/merge_groups_tab.h"
#include "run/prepare_list_tab.h"
#include "run/egisso_reconcile_tab.h"
#include "run/standard_report_tab.h"
#include "run/split_table_tab.h"
#include "run/structure_data_tab.h"

namespace tarvena::run {
namespace {

// One line per tab, in the notebook's order: {tab key, handler}.
constexpr std::pair<std::string_view, TabHandler> kHandlers[] = {
    {"social_report", processing_standard_report},
    {"local_report", processing_custom_report},
    {"merge_report", processing_merge_groups},
    {"expired_docs", processing_expiring_documents},
    {"egisso_files", processing_egisso_prepare},
    {"egisso_reconciliation", processing_egisso_reconcile},
    {"girvu_files", processing_girvu_prepare},
    {"join_tables", processing_join_tables},
    {"birth_dates", processing_birth_dates},
    {"structuring", processing_structure_data},
    {"diff_tables", processing_diff_tables},
    {"generate_docs", processing_make_documents},
    {"prepare_list", processing_prepare_list},
    {"split_table", processing_split_table},
};

}  // namespace

TabHandler find_handler(std::string_view tab_key) {
  // The comparison is exact, case included: "girvu_files" yields processing_girvu_prepare, while
  // "girvu_prepare" matches no row and ends in nullptr.
  for (const auto& [key, handler] : kHandlers) {
    if (key == tab_key) return handler;
  }
  // An unknown or empty key lands here, so callers must test the result before calling it.
  return nullptr;
}

}  // namespace tarvena::run
