// Reading a sheet of an .xlsx/.xlsm workbook into a Table, by the program's reading rules:
// extent, cell values, skipped rows, header naming, as-text and typed modes, missing
// markers, header-less reads, header-only reads and column ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/table.h"

namespace tarvena {

enum class ReadMode { Text, Typed };

struct ReadOptions {
  std::optional<std::string> sheet = std::nullopt;  // the first sheet when absent
  ReadMode mode = ReadMode::Text;
  bool missing_markers = true;
  bool header = true;  // false: header-less, columns named "0", "1", … (positional names)
  std::size_t skip_rows = 0;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> columns = std::nullopt;  // zero-based inclusive column range
  bool header_only = false;
  // What one sheet may expand to; a sheet beyond either bound is refused as damaged. Far
  // above any real sheet; fuzzing lowers them so that hostile files fail fast.
  std::size_t max_cells = 20'000'000;                   // rows × columns, empty cells included
  std::size_t max_text_bytes = std::size_t{256} << 20;  // text beyond what cells hold inline
};

// The texts that read as an empty cell while the missing markers apply (whole text,
// case-sensitive).
bool is_missing_marker(std::string_view text);

// The column names a header row gives: "Unnamed: N" for an empty name, N counting from
// `first_position` (the sheet column of the first name), ".1", ".2", … appended to
// repeats (and again when such a name is already taken).
std::vector<std::string> dedupe_header(std::vector<std::optional<std::string>> names, std::size_t first_position = 0);

// An opened workbook: the file is opened and its sheet list read once, so that callers that
// read every sheet do not reopen it. Throws FileNotFound or NotAWorkbook.
class WorkbookFile {
 public:
  explicit WorkbookFile(const std::filesystem::path& path);
  ~WorkbookFile();
  WorkbookFile(WorkbookFile&&) noexcept;
  WorkbookFile& operator=(WorkbookFile&&) noexcept;

  // Sheet names in workbook order, hidden sheets included.
  const std::vector<std::string>& sheet_names() const;
  bool has_sheet(std::string_view name) const;
  // Throws SheetNotFound when the named sheet is missing, NotAWorkbook when it is damaged.
  Table read(const ReadOptions& options = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sheet names of a workbook in workbook order. Throws NotAWorkbook / FileNotFound.
std::vector<std::string> list_sheets(const std::filesystem::path& workbook);
// Reads one sheet. Throws FileNotFound / NotAWorkbook / SheetNotFound.
Table read_sheet(const std::filesystem::path& workbook, const ReadOptions& options = {});

}  // namespace tarvena
