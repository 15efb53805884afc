// What the steps of one document run share: its parameters, the loaded templates, the PDF
// converter, PDF conversions waiting for one start of the converter, progress lines.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/reporter.h"
#include "documents/make_documents.h"
#include "docx/pdf_converter.h"
#include "docx/template.h"
#include "table/table.h"

namespace tarvena::documents {

// A folder in the system's temporary folder, removed with everything in it when this
// object ends, also when a step fails.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DocRun {
 public:
  DocRun(const GenerateDocsParams& params, Reporter& reporter);
  ~DocRun();

  const GenerateDocsParams& params;
  std::filesystem::path out;  // the output folder
  std::string type;           // the document type that starts file names, as typed

  // The user's template, read once.
  const docx::Template& document_template();
  // The same with a page break after its last paragraph (the combining modes); the user's
  // file is never written.
  const docx::Template& page_break_template();

  // Refuse (DocumentTooLarge), before anything is written, rows whose documents would pass
  // the template's limits: each row's own document, or their combined document.
  void check_documents(const std::vector<docx::Values>& rows);
  void check_combined(const std::vector<docx::Values>& rows);

  // A file in a temporary folder of the run for the .docx made only to be converted.
  std::filesystem::path intermediate_file();

  // A PDF to make from a saved .docx, after the other documents of the step.
  void queue_pdf(const std::filesystem::path& docx, const std::filesystem::path& pdf, bool remove_docx);
  // Makes the queued PDFs with one start of the converter; the .docx files made only for
  // them are removed also when the conversion fails.
  void make_queued_pdfs();

  // One more document made (a progress line now and then).
  void document_done();

 private:
  Reporter& reporter_;
  std::optional<docx::Template> template_;
  std::optional<docx::Template> page_break_template_;
  std::unique_ptr<docx::PdfConverter> converter_;
  std::optional<TemporaryFolder> intermediates_;
  std::size_t intermediate_count_ = 0;
  std::vector<docx::Conversion> queued_;
  std::vector<std::filesystem::path> to_remove_;
  std::size_t done_ = 0;
};

// The row's text in a column of a prepared table.
const std::string& text_at(const Table& table, std::size_t row, std::size_t column);

}  // namespace tarvena::documents
