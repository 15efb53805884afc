#include "documents/make_documents.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>

#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "docx/pdf_converter.h"
#include "documents/arrangements.h"
#include "documents/doc_run.h"
#include "documents/errors.h"
#include "documents/prepare.h"
#include "table/sheet_reading.h"

namespace tarvena::documents {
namespace {

constexpr std::string_view kModule = "tarvena_generate_docs";

// The arrangement the check boxes choose; the single-value option with combining stops the
// run before anything is written.
void make_documents(DocRun& run, Table table) {
  const auto& params = run.params;
  const std::size_t name_column = table.column_index(params.name_column);
  if (params.mode_structure_folder) {
    folder_tree(run, std::move(table), name_column);
  } else if (params.mode_full) {
    if (params.mode_combine) {
      short_combine_all_docx(run, row_mappings(table), run.out);
    } else {
      one_pdf_per_row(run, table, name_column);
    }
  } else if (params.mode_combine) {
    if (params.mode_group) throw CheckBoxException();
    combine_all_docx(run, row_mappings(table), run.out);
  } else if (params.mode_group) {
    single_value_documents(run, table, name_column);
  } else {
    one_docx_per_row(run, table, name_column);
  }
}

void report_system_failure(const std::error_code& code, const std::exception& failure, Reporter& reporter) {
  switch (code.value()) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
      reporter.error(messages::kLocked);
      log::failure(kModule, failure);
      return;
    case ENOENT:
    case ENOTDIR: reporter.error(messages::kPathNotFound); return;
    default: reporter.error(messages::kLongPath);
  }
}

// The template message, followed by what makes the file unusable as a template.
std::string unusable_template_text(const std::string& template_path, std::string_view reason) {
  return fmt::format("{}\n\nФайл шаблона «{}» не подходит: {}", messages::kTemplate,
                     to_utf8(to_path(template_path).filename()), reason);
}

// Turns the failure being handled into its one message (and the failure record where
// the message refers to the log).
void report_failure(const GenerateDocsParams& params, Reporter& reporter) {
  try {
    throw;
  } catch (const PdfLinux&) {
    reporter.error(messages::kPdfLinux);
  } catch (const NotColumn& failure) {
    reporter.error(failure.what());
  } catch (const CheckBoxException&) {
    reporter.error(messages::kCheckBox);
  } catch (const NotFoundValue&) {
    reporter.error(messages::kNotFoundValue);
  } catch (const NotNumberColumn&) {
    reporter.error(messages::kNotNumberColumn);
  } catch (const NoMoreNumberColumn&) {
    reporter.error(messages::kNoMoreNumberColumn);
  } catch (const TemplateError&) {
    reporter.error(messages::kTemplate);
  } catch (const docx::DamagedDocument& failure) {
    // No Word document, damaged, or past the limits (hostile or absurdly large).
    reporter.error(unusable_template_text(params.name_file_template_doc, failure.what()));
  } catch (const SaveLocked& failure) {
    reporter.error(messages::kLocked);
    log::failure(kModule, failure);
  } catch (const FileNotFound&) {
    reporter.error(messages::kPathNotFound);
  } catch (const SavePathError&) {
    reporter.error(messages::kPathNotFound);
  } catch (const FileError&) {
    reporter.error(messages::kLongPath);
  } catch (const std::filesystem::filesystem_error& failure) {
    report_system_failure(failure.code(), failure, reporter);
  } catch (const std::exception& failure) {
    reporter.error(messages::kGeneral);
    log::failure(kModule, failure);
  } catch (...) {
    reporter.error(messages::kGeneral);
    log::current_failure(kModule);
  }
}

}  // namespace

void generate_docs_from_template(const GenerateDocsParams& params, Reporter& reporter) {
  try {
    if ((params.mode_pdf || params.mode_full) && !docx::find_office_program()) throw PdfLinux();
    Table read;
    try {
      read = read_sheet(to_path(params.name_file_data_doc), ReadOptions{});
    } catch (const std::exception&) {
      reporter.error(messages::kUnreadableData);
      return;
    }
    DocRun run(params, reporter);
    make_documents(run, prepare_table(std::move(read), params.name_column));
    reporter.info(messages::kDone);
  } catch (...) {
    report_failure(params, reporter);
  }
}

}  // namespace tarvena::documents
