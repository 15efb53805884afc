// The arrangements without folders or combining: a file per row, the single-value
// documents, a PDF per row.
#include <fmt/format.h>

#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "documents/arrangements.h"
#include "documents/errors.h"
#include "documents/names.h"
#include "documents/prepare.h"

namespace tarvena::documents {
namespace {

constexpr std::size_t kLongestPdfPath = 255;

// Saves a document as "<type> <name>.docx" (a repeated name numbered) in the output folder,
// queueing its PDF copy under the same name.
void save_with_copy(DocRun& run, FolderFileNames& names, const docx::Package& document, const std::string& name,
                    std::size_t index) {
  const std::string file = names.claim(fmt::format("{} {}", run.type, name), index, ".docx");
  const auto docx_path = run.out / to_path(file);
  document.save(docx_path);
  if (run.params.mode_pdf) {
    const std::string stem = file.substr(0, file.size() - std::string_view(".docx").size());
    run.queue_pdf(docx_path, run.out / to_path(stem + ".pdf"), false);
  }
  run.document_done();
}

}  // namespace

void one_docx_per_row(DocRun& run, const Table& table, std::size_t name_column) {
  const auto rows = row_mappings(table);
  run.check_documents(rows);
  FolderFileNames names;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const docx::Package document = run.document_template().render(rows[i]);
    save_with_copy(run, names, document, row_file_name(text_at(table, i, name_column)), i);
  }
  run.make_queued_pdfs();
}

void single_value_documents(DocRun& run, const Table& table, std::size_t name_column) {
  const auto rows = row_mappings(table);
  std::vector<std::size_t> selected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (text_at(table, i, name_column) == run.params.name_value_column) selected.push_back(i);
  }
  const std::string name = row_file_name(run.params.name_value_column);
  if (selected.empty()) throw NotFoundValue();
  std::vector<docx::Values> chosen;
  for (const std::size_t row : selected) chosen.push_back(rows[row]);
  run.check_documents(chosen);
  FolderFileNames names;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    const docx::Package document = run.document_template().render(chosen[k]);
    save_with_copy(run, names, document, chosen.size() == 1 ? name : fmt::format("{}_{}", name, k), k);
  }
  run.make_queued_pdfs();
}

void one_pdf_per_row(DocRun& run, const Table& table, std::size_t name_column) {
  const auto rows = row_mappings(table);
  run.check_documents(rows);
  FolderFileNames names;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const docx::Package document = run.document_template().render(rows[i]);
    second_short_version_save_result_file(run, names, row_file_name(text_at(table, i, name_column)), document, i);
  }
  run.make_queued_pdfs();
}

void second_short_version_save_result_file(DocRun& run, FolderFileNames& names, std::string name,
                                           const docx::Package& document, std::size_t index) {
  if (is_blank(name)) name = fmt::format("{}_{}", kNotFilled, index);
  if (std::filesystem::exists(run.out / to_path(safe_file_name(name + ".docx")))) name += fmt::format("_{}", index);
  const std::string file = names.claim(fmt::format("{} {}", run.type, name), index, ".pdf");
  const std::string pdf = fmt::format("{}/{}", to_utf8(run.out), file);
  if (text::length(pdf) > kLongestPdfPath) throw PdfPathTooLong(fmt::format("Слишком длинный путь: {}", pdf));
  // The .docx exists only to be converted: it is kept out of the user's folder, under a
  // name of its own, so that no file of the user's is replaced or removed.
  const auto docx_path = run.intermediate_file();
  document.save(docx_path);
  run.queue_pdf(docx_path, to_path(pdf), true);
  run.document_done();
}

}  // namespace tarvena::documents
