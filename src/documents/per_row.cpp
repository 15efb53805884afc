// The arrangements without folders or combining: a file per row, the single-value
// documents, a PDF per row.
#include <fmt/format.h>

#include <set>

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

// A name not used before in this run: the row's index is appended to a repeated one.
std::string unique_name(std::set<std::string>& used, std::string name, std::size_t index) {
  if (used.contains(name)) name += fmt::format("_{}", index);
  used.insert(name);
  return name;
}

// Saves a document as "<type> <stem>.docx" in the output folder, queueing its PDF copy.
void save_with_copy(DocRun& run, const docx::Package& document, const std::string& stem) {
  const auto docx_path = run.out / to_path(fmt::format("{} {}.docx", run.type, stem));
  document.save(docx_path);
  if (run.params.mode_pdf) run.queue_pdf(docx_path, run.out / to_path(fmt::format("{} {}.pdf", run.type, stem)), false);
  run.document_done();
}

}  // namespace

void one_docx_per_row(DocRun& run, const Table& table, std::size_t name_column) {
  const auto rows = row_mappings(table);
  std::set<std::string> used;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const docx::Package document = run.document_template().render(rows[i]);
    save_with_copy(run, document, unique_name(used, row_file_name(text_at(table, i, name_column)), i));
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
  for (std::size_t k = 0; k < selected.size(); ++k) {
    const docx::Package document = run.document_template().render(rows[selected[k]]);
    save_with_copy(run, document, selected.size() == 1 ? name : fmt::format("{}_{}", name, k));
  }
  run.make_queued_pdfs();
}

void one_pdf_per_row(DocRun& run, const Table& table, std::size_t name_column) {
  const auto rows = row_mappings(table);
  std::set<std::string> used;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const docx::Package document = run.document_template().render(rows[i]);
    second_short_version_save_result_file(run, unique_name(used, row_file_name(text_at(table, i, name_column)), i),
                                          document, i);
  }
  run.make_queued_pdfs();
}

void second_short_version_save_result_file(DocRun& run, std::string name, const docx::Package& document,
                                           std::size_t index) {
  if (is_blank(name)) name = fmt::format("{}_{}", kNotFilled, index);
  if (std::filesystem::exists(run.out / to_path(name + ".docx"))) name += fmt::format("_{}", index);
  const std::string pdf = fmt::format("{}/{} {}.pdf", to_utf8(run.out), run.type, name);
  if (text::length(pdf) > kLongestPdfPath) throw PdfPathTooLong(fmt::format("Слишком длинный путь: {}", pdf));
  const auto docx_path = run.out / to_path(name + ".docx");
  document.save(docx_path);
  run.queue_pdf(docx_path, to_path(pdf), true);
  run.document_done();
}

}  // namespace tarvena::documents
