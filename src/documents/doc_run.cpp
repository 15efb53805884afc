/*
 * Holds what the output arrangements of one document run share: templates loaded on first use, the
 * queue of PDF conversions, files to delete and the count of finished documents. Callers save a
 * .docx, queue it, then have the whole queue converted in one batch, after which the files marked
 * for removal are deleted.
 */
#include "documents/doc_run.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "base/paths.h"
#include "base/temporary_folder.h"
#include "docx/library.h"
#include "documents/names.h"

namespace tarvena::documents {

TemporaryFolder::TemporaryFolder() {
  std::error_code ec;
  path_ = make_temporary_folder("tarvena-docs-", ec);
  if (ec) throw FileError(fmt::format("Не удалось создать временную папку: {}", ec.message()));
}

TemporaryFolder::~TemporaryFolder() {
  // The overload with an error code does not throw on a file system error; an exception leaving a
  // destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

DocRun::DocRun(const GenerateDocsParams& run_params, Reporter& reporter)
    : params(run_params), out(to_path(run_params.path_to_end_folder_doc)), type(run_params.name_type_file),
      reporter_(reporter) {}

// Covers a run that stops before its queue is finished, for example when a conversion throws: the
// files still marked for removal are deleted here.
DocRun::~DocRun() {
  std::error_code ec;
  for (const auto& path : to_remove_) std::filesystem::remove(path, ec);
}

const docx::Template& DocRun::document_template() {
  if (!template_) template_ = docx::Template::load(to_path(params.name_file_template_doc), params.template_limits);
  return *template_;
}

const docx::Template& DocRun::page_break_template() {
  if (!page_break_template_) {
    // The break is added to a local package, so document_template keeps serving documents without
    // it.
    docx::Package package = document_template().package();
    docx::append_page_break(package);
    page_break_template_ = docx::Template::from_package(std::move(package), params.template_limits);
  }
  return *page_break_template_;
}

void DocRun::check_documents(const std::vector<docx::Values>& rows) {
  if (rows.empty()) return;
  const docx::Template& filled = document_template();
  for (const auto& row : rows) {
    if (filled.rendered_size(row) > filled.limits().max_document_size) {
      throw docx::document_too_large(filled.limits().max_document_size);
    }
  }
}

// Limits the sum, where check_documents limits each row alone. With a limit of 100, two rows of 60
// pass there but fail here at 120.
void DocRun::check_combined(const std::vector<docx::Values>& rows) {
  if (rows.empty()) return;
  const docx::Template& filled = page_break_template();
  std::size_t total = 0;
  for (const auto& row : rows) {
    total += filled.rendered_size(row);
    if (total > filled.limits().max_document_size) throw docx::document_too_large(filled.limits().max_document_size);
  }
}

std::filesystem::path DocRun::intermediate_file() {
  if (!intermediates_) intermediates_.emplace();
  return intermediates_->path() / fmt::format("{}.docx", intermediate_count_++);
}

void DocRun::queue_pdf(const std::filesystem::path& docx, const std::filesystem::path& pdf, bool remove_docx) {
  queued_.push_back({docx, pdf});
  // Deletion is only noted, since the converter still has to read the file.
  if (remove_docx) to_remove_.push_back(docx);
}

void DocRun::make_queued_pdfs() {
  if (!queued_.empty()) {
    // The queue is emptied before converting, so a failed batch is not converted again by a later
    // call.
    const auto conversions = std::move(queued_);
    queued_.clear();
    reporter_.progress(fmt::format("Создание PDF: {} файл(ов)", conversions.size()));
    if (!converter_) converter_ = std::make_unique<docx::PdfConverter>();
    converter_->convert(conversions);
  }
  std::error_code ec;
  for (const auto& path : to_remove_) std::filesystem::remove(path, ec);
  to_remove_.clear();
}

void DocRun::document_done() {
  ++done_;
  if (done_ % 50 == 0) reporter_.progress(fmt::format("Создано документов: {}", done_));
}

const std::string& text_at(const Table& table, std::size_t row, std::size_t column) {
  return table.at(row, column).as_text();
}

}  // namespace tarvena::documents
