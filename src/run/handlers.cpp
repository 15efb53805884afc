#include "run/handlers.h"

#include <utility>

#include "run/documents_tab.h"
#include "run/expired_docs_tab.h"
#include "run/merge_report_tab.h"
#include "run/social_report_tab.h"

namespace tarvena::run {
namespace {

// One line per tab whose operation exists: {tab key, handler}.
constexpr std::pair<std::string_view, TabHandler> kHandlers[] = {
    {"social_report", processing_social_report},
    {"generate_docs", processing_generate_docs},
    {"expired_docs", processing_check_expired_docs},
    {"merge_report", processing_merge_report},
};

}  // namespace

TabHandler find_handler(std::string_view tab_key) {
  for (const auto& [key, handler] : kHandlers) {
    if (key == tab_key) return handler;
  }
  return nullptr;
}

}  // namespace tarvena::run
