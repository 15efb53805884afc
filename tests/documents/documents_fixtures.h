// Small inputs of the document runs: a data workbook written from a table and a template
// built from paragraphs.
#pragma once

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/paths.h"
#include "documents/make_documents.h"
#include "docx/builder.h"
#include "table/table.h"
#include "table/writers.h"

namespace tarvena::testing {

// A workbook of one sheet: the header row, then the rows.
inline void write_data(const std::filesystem::path& file, const std::vector<std::string>& header,
                       const std::vector<std::vector<Cell>>& rows) {
  Table table(header);
  for (const auto& row : rows) table.append_row(row);
  export_plain(table, file);
}

// A template of one paragraph per line.
inline void write_template(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string body;
  for (const auto& line : lines) body += docx::paragraph_xml({line});
  docx::build_document(body).save(file);
}

// The parameters of a run on the usual fixture names in `dir`.
inline documents::GenerateDocsParams params_in(const std::filesystem::path& dir, const std::string& name_column = "ФИО") {
  documents::GenerateDocsParams params;
  params.name_file_template_doc = to_utf8(dir / "шаблон.docx");
  params.name_file_data_doc = to_utf8(dir / "данные.xlsx");
  params.name_column = name_column;
  params.name_type_file = "Справка";
  params.path_to_end_folder_doc = to_utf8(dir / "out");
  std::filesystem::create_directories(dir / "out");
  return params;
}

}  // namespace tarvena::testing
