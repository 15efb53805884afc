/*
 * Collects the tab's inputs into one GenerateDocsParams and hands it to the document generator.
 * The three selections are checked before any is read, and only the generation itself runs inside
 * run_operation.
 */
#include "run/make_documents_tab.h"

#include "documents/make_documents.h"
#include "run/conventions.h"
#include "run/failures.h"

namespace tarvena::run {

// The initialisers are positional, so their order must follow the fields of TabFailures. The last
// two entries deliberately share the long-path text.
const TabFailures kMakeDocumentsFailures{documents::kMakeDocumentsModule,
                                         {documents::messages::kLocked, true},
                                         {documents::messages::kPathNotFound, false},
                                         {documents::messages::kGeneral, true},
                                         {documents::messages::kLongPath, false},
                                         {documents::messages::kLongPath, false}};

void processing_make_documents(const TabInput& input, Reporter& reporter) {
  if (!require_selections(input, {"name_file_template_doc", "name_file_data_doc", "path_to_end_folder_doc"},
                          documents::messages::kMissingSelection, reporter, true)) {
    return;
  }
  documents::GenerateDocsParams params;
  // The three selections are dereferenced without a test here, which holds because the check above
  // returns early when one is missing.
  params.name_file_template_doc = *input.selection("name_file_template_doc");
  params.name_file_data_doc = *input.selection("name_file_data_doc");
  params.name_column = input.entry("name_column");
  params.name_type_file = input.entry("name_type_file");
  params.path_to_end_folder_doc = *input.selection("path_to_end_folder_doc");
  params.name_value_column = input.entry("name_value_column");
  params.mode_pdf = input.check("mode_pdf");
  params.mode_combine = input.check("mode_combine");
  params.mode_group = input.check("mode_group");
  params.mode_structure_folder = input.check("mode_structure_folder");
  // Kept as entered and copied whether or not mode_structure_folder is ticked; the number is not
  // parsed here.
  params.number_structure_folder = input.entry("number_structure_folder");
  params.mode_full = input.check("mode_full");
  // The lambda refers to the local params, so it is valid only during this call.
  run_operation(kMakeDocumentsFailures, reporter, [&] { documents::generate_docs_from_template(params, reporter); });
}

}  // namespace tarvena::run
