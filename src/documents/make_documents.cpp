#include "documents/make_documents.h"

#include <fmt/format.h>

#include <filesystem>

#include "base/errors.h"
#include "base/paths.h"
#include "base/system.h"
#include "documents/arrangements.h"
#include "documents/doc_run.h"
#include "documents/errors.h"
#include "documents/prepare.h"
#include "docx/pdf_converter.h"
#include "table/sheet_reading.h"

namespace tarvena::documents {
namespace {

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

// The template message, followed by what makes the file unusable as a template.
std::string unusable_template_text(const std::string& template_path, std::string_view reason) {
  return fmt::format("{}\n\nФайл шаблона «{}» не подходит: {}", messages::kTemplate,
                     to_utf8(to_path(template_path).filename()), reason);
}

// Turns the failure being handled into its one message when it is one of the run's error
// kinds; a failure of the files goes on to the caller.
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
  }
}

}  // namespace

void generate_docs_from_template(const GenerateDocsParams& requested, Reporter& reporter) {
  GenerateDocsParams params = requested;
  // PDF copies asked for where no office program converts them. On Windows the user can
  // install one later: the documents are made as .docx now, and the message says what to
  // install. Elsewhere the run stops before anything is read.
  const bool no_converter = (params.mode_pdf || params.mode_full) && !docx::pdf_conversion_available();
  try {
    if (no_converter && !kBuiltForWindows) throw PdfLinux();
    if (no_converter) params.mode_pdf = params.mode_full = false;
    Table read;
    try {
      read = read_sheet(to_path(params.name_file_data_doc), ReadOptions{});
    } catch (const std::exception&) {
      reporter.error(messages::kUnreadableData);
      return;
    }
    // Combining an empty table keeps its own general failure.
    if (read.row_count() == 0 && !params.mode_combine) {
      reporter.warning(messages::kNoRows);
      return;
    }
    DocRun run(params, reporter);
    make_documents(run, prepare_table(std::move(read), params.name_column));
    if (no_converter) {
      reporter.error(docx::kNoConverterText);
      return;
    }
    reporter.info(messages::kDone);
  } catch (...) {
    report_failure(params, reporter);
  }
}

}  // namespace tarvena::documents
