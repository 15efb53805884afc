// The output arrangements of a document run, chosen by its check boxes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "docx/package.h"
#include "docx/template.h"
#include "documents/doc_run.h"
#include "documents/names.h"
#include "table/table.h"

namespace tarvena::documents {

// One .docx per row in the output folder, optionally with its PDF beside it.
void one_docx_per_row(DocRun& run, const Table& table, std::size_t name_column);
// The documents of the rows whose name equals the chosen value (NotFoundValue when none).
void single_value_documents(DocRun& run, const Table& table, std::size_t name_column);
// One PDF per row in the output folder.
void one_pdf_per_row(DocRun& run, const Table& table, std::size_t name_column);
// Saves one document of the PDF-only mode without folders; the PDF is made with the others.
void second_short_version_save_result_file(DocRun& run, FolderFileNames& names, std::string name,
                                           const docx::Package& document, std::size_t index);

// The combined .docx "Объединенный файл от HH_MM_SS.docx" of the rows in `target`, with its
// PDF when asked for. Combining no rows is a general failure.
void combine_all_docx(DocRun& run, const std::vector<docx::Values>& rows, const std::filesystem::path& target);
// The combined "Объединенный файл.pdf" of the rows in `target`.
void short_combine_all_docx(DocRun& run, const std::vector<docx::Values>& rows, const std::filesystem::path& target);

// The folder tree: groups of rows by up to three columns, each written into its leaf folder
// by the mode.
void folder_tree(DocRun& run, Table table, std::size_t name_column);
// Saves one .docx of a folder mode (and queues its PDF copy in the subfolder "PDF").
void save_result_file(DocRun& run, const std::filesystem::path& leaf, FolderFileNames& names, const std::string& name,
                      const docx::Package& document, std::size_t index);
// Saves one document of the PDF-only folder mode; the PDF is made with the group's others.
void short_version_save_result_file(DocRun& run, const std::filesystem::path& leaf, FolderFileNames& names,
                                    std::string name, const docx::Package& document, std::size_t index);

}  // namespace tarvena::documents
