// A workbook package opened once for reading: its sheets (names in workbook order, hidden ones too,
// and the part each one lives in), its date system, and reading one sheet at a time.
// Shared strings and styles are loaded on the first sheet read and kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/read_shared_strings.h"
#include "xlsx/read_styles.h"
#include "xlsx/read_worksheet.h"
#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

enum class SheetState { Visible, Hidden, VeryHidden };

struct SheetInfo {
  std::string name;
  SheetState state = SheetState::Visible;
  std::string part;  // empty when the workbook names no part for it
};

class WorkbookReader {
 public:
  // Throws FileNotFound, or NotAWorkbook when the file is no workbook package.
  explicit WorkbookReader(const std::filesystem::path& path, ZipLimits limits = {});

  const std::vector<SheetInfo>& sheets() const { return sheets_; }
  std::vector<std::string> sheet_names() const;
  // The index of the sheet with exactly this name.
  std::optional<std::size_t> find_sheet(std::string_view name) const;
  bool date1904() const { return date1904_; }

  // Streams the cells of one sheet to the visitor. Throws NotAWorkbook when it is damaged.
  void read_sheet(std::size_t index, SheetVisitor& visitor);

  // The package underneath, for copying parts of it: its main part, its styles part (empty
  // when it has none) and its shared strings (loaded on first use).
  ZipReader& zip() { return zip_; }
  const std::string& workbook_part() const { return workbook_part_; }
  const std::string& styles_part() const { return styles_part_; }
  const SharedStrings& shared_strings() {
    load_shared_parts();
    return shared_strings_;
  }

 private:
  void read_workbook_part(const std::string& part);
  void load_shared_parts();

  ZipReader zip_;
  std::string workbook_part_;
  std::vector<SheetInfo> sheets_;
  bool date1904_ = false;
  std::string shared_strings_part_;
  std::string styles_part_;
  bool shared_parts_loaded_ = false;
  SharedStrings shared_strings_;
  Styles styles_;
};

}  // namespace tarvena::xlsx
