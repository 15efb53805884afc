// One combined document of many rows, each row starting on a new page.
#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/paths.h"
#include "docx/composer.h"
#include "documents/arrangements.h"

namespace tarvena::documents {
namespace {

// The rows rendered from the page-break template and joined in order.
docx::Package compose_rows(DocRun& run, const std::vector<docx::Values>& rows) {
  if (rows.empty()) throw Error("Нет ни одной строки для объединения в один документ");
  run.check_combined(rows);
  const docx::Template& page_break = run.page_break_template();
  docx::Composer composer(page_break.render(rows.front()));
  run.document_done();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    composer.append(page_break.render(rows[i]));
    run.document_done();
  }
  return composer.result();
}

}  // namespace

void combine_all_docx(DocRun& run, const std::vector<docx::Values>& rows, const std::filesystem::path& target) {
  const docx::Package combined = compose_rows(run, rows);
  const std::string stem = fmt::format("Объединенный файл от {}", current_time());
  const auto docx_path = target / to_path(stem + ".docx");
  combined.save(docx_path);
  if (run.params.mode_pdf) {
    run.queue_pdf(docx_path, target / to_path(stem + ".pdf"), false);
    run.make_queued_pdfs();
  }
}

void short_combine_all_docx(DocRun& run, const std::vector<docx::Values>& rows, const std::filesystem::path& target) {
  const docx::Package combined = compose_rows(run, rows);
  // The .docx exists only to be converted: it is kept out of the user's folder.
  TemporaryFolder temporary;
  const auto docx_path = temporary.path() / "combined.docx";
  combined.save(docx_path);
  run.queue_pdf(docx_path, target / to_path("Объединенный файл.pdf"), true);
  run.make_queued_pdfs();
}

}  // namespace tarvena::documents
