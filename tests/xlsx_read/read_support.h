// Helpers of the reader tests: a cell described as one short string, so that whole columns
// compare at once with their kinds, and small packages written by hand.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "table/table.h"
#include "xlsx/zip_writer.h"

namespace tarvena::testing {

// "<empty>", the text itself, "int:17", "real:17.0", "dt:2005-03-14 00:00:00",
// "time:08:30:00", "bool:True".
inline std::string describe(const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: return "<empty>";
    case Cell::Kind::Text: return cell.as_text();
    case Cell::Kind::Integer: return "int:" + cell.to_text();
    case Cell::Kind::Real: return "real:" + cell.to_text();
    case Cell::Kind::DateTime: return "dt:" + cell.to_text();
    case Cell::Kind::Time: return "time:" + cell.to_text();
    case Cell::Kind::Bool: return "bool:" + cell.to_text();
  }
  return {};
}

inline std::vector<std::string> describe_column(const Table& table, std::size_t column) {
  std::vector<std::string> out;
  for (const auto& cell : table.column(column).cells) out.push_back(describe(cell));
  return out;
}

inline std::vector<std::string> describe_row(const Table& table, std::size_t row) {
  std::vector<std::string> out;
  for (const auto& cell : table.row(row)) out.push_back(describe(cell));
  return out;
}

// A package with one sheet made of `sheet_data` (rows), with or without a declared size,
// and with a shared strings part when `shared_strings` (its <si> items) is given.
inline std::filesystem::path write_plain_workbook(const std::filesystem::path& path, const std::string& dimension,
                                           const std::string& sheet_data, const std::string& shared_strings = "") {
  const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string package_rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  xlsx::ZipWriter zip(path);
  zip.add("[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
  zip.add("_rels/.rels", "<Relationships xmlns=\"" + package_rels + "\"><Relationship Id=\"rId1\" Type=\"" + rel_ns +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  zip.add("xl/workbook.xml", "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns +
                                 "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  const std::string strings_relationship =
      shared_strings.empty()
          ? ""
          : "<Relationship Id=\"rId2\" Type=\"" + rel_ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  zip.add("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + package_rels + "\"><Relationship Id=\"rId1\" Type=\"" +
                                            rel_ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" +
                                            strings_relationship + "</Relationships>");
  if (!shared_strings.empty()) zip.add("xl/sharedStrings.xml", "<sst xmlns=\"" + main_ns + "\">" + shared_strings + "</sst>");
  const std::string declared = dimension.empty() ? "" : "<dimension ref=\"" + dimension + "\"/>";
  zip.add("xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + main_ns + "\">" + declared + "<sheetData>" + sheet_data + "</sheetData></worksheet>");
  zip.close();
  return path;
}

}  // namespace tarvena::testing
