// The duplicates and mixing workbooks. They repeat whole rows of the source table once per
// column, so their sheets are written row by row (streaming) and memory stays flat.
#include <algorithm>

#include "base/paths.h"
#include "registers/check_workbooks.h"
#include "registers/check_workbooks_cells.h"
#include "rules/cells/error_text.h"

namespace tarvena::registers {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// A streaming workbook without the default sheet: saved without any sheet of findings, it
// holds the single empty sheet a workbook must have.
xlsx::Workbook new_streaming_workbook() {
  xlsx::Workbook workbook;
  workbook.remove_sheet(xlsx::kDefaultSheetName);
  return workbook;
}

// Stable order of the rows by the column's value: texts by code point, numbers before texts,
// empty cells last.
void sort_by_value(std::vector<std::size_t>& rows, const std::vector<Cell>& cells) {
  std::stable_sort(rows.begin(), rows.end(),
                   [&](std::size_t a, std::size_t b) { return compare_cells(cells[a], cells[b]) < 0; });
}

// The rows whose value occurs at least twice, sorted by the value.
std::vector<std::size_t> duplicated_rows(const std::vector<Cell>& cells) {
  std::vector<std::size_t> order(cells.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = r;
  sort_by_value(order, cells);
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i + 1;
    while (j < order.size() && compare_cells(cells[order[i]], cells[order[j]]) == 0) ++j;
    if (j - i >= 2) rows.insert(rows.end(), order.begin() + static_cast<std::ptrdiff_t>(i),
                                order.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return rows;
}

// Writes whole source rows, after a first column of their source row numbers, into the
// sheets of one workbook. These workbooks repeat the same rows in many sheets: each text is
// looked up among the workbook's shared strings once, and its cells then refer to it.
class SourceRowWriter {
 public:
  explicit SourceRowWriter(const Table& source) : source_(source), shared_(source.column_count()) {}

  void write_sheet(xlsx::Workbook& workbook, const std::string& name, std::string_view number_column,
                   const std::vector<std::size_t>& rows) {
    xlsx::Worksheet& sheet = workbook.add_sheet(name, xlsx::SheetMode::Streaming);
    sheet.write_text(0, 0, number_column);
    for (std::size_t c = 0; c < source_.column_count(); ++c) {
      sheet.write_text(0, static_cast<std::uint32_t>(c + 1), source_.column_name(c));
    }
    std::uint32_t row = 1;
    for (const std::size_t r : rows) write_row(sheet, row++, r);
  }

 private:
  static constexpr std::uint32_t kNotShared = UINT32_MAX;

  void write_row(xlsx::Worksheet& sheet, std::uint32_t row, std::size_t source_row) {
    sheet.write_integer(row, 0, source_row_number(source_, source_row));
    for (std::size_t c = 0; c < source_.column_count(); ++c) {
      const Cell& cell = source_.column(c).cells[source_row];
      const auto col = static_cast<std::uint32_t>(c + 1);
      if (!cell.is_text()) {
        write_value(sheet, row, col, cell);
        continue;
      }
      std::vector<std::uint32_t>& indexes = shared_[c];
      if (indexes.empty()) indexes.assign(source_.row_count(), kNotShared);
      std::uint32_t& index = indexes[source_row];
      if (index == kNotShared) index = sheet.share_text(cell.as_text());
      sheet.write_shared_text(row, col, index);
    }
  }

  const Table& source_;
  std::vector<std::vector<std::uint32_t>> shared_;  // per column and source row, once looked up
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::filesystem::path write_duplicates_workbook(const Table& source, const std::vector<std::string>& columns,
                                                const SheetNamer& naming, const std::filesystem::path& folder,
                                                std::string_view stamp) {
  xlsx::Workbook workbook = new_streaming_workbook();
  SourceRowWriter writer(source);
  SheetNameBook names;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::vector<std::size_t> rows = duplicated_rows(source.cells(columns[i]));
    if (rows.empty()) continue;
    writer.write_sheet(workbook, names.take(naming(columns[i], i), i), kDuplicateRowColumn, rows);
  }
  const std::filesystem::path file = folder / to_path("Дубликаты в каждой колонке " + std::string(stamp) + ".xlsx");
  workbook.save(file);
  return file;
}

std::filesystem::path write_mixing_workbook(const Table& source, const std::filesystem::path& folder,
                                            std::string_view stamp) {
  xlsx::Workbook workbook = new_streaming_workbook();
  SourceRowWriter writer(source);
  SheetNameBook names;
  for (std::size_t c = 0; c < source.column_count(); ++c) {
    const auto& cells = source.column(c).cells;
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < cells.size(); ++r) {
      if (rules::is_mixing_report(cells[r])) rows.push_back(r);
    }
    if (rows.empty()) continue;
    sort_by_value(rows, cells);
    const std::string name = names.take(shorten_sheet_name(source.column_name(c), kShortNameLength, NameChars::Streaming), c);
    writer.write_sheet(workbook, name, kMixingRowColumn, rows);
  }
  const std::filesystem::path file =
      folder / to_path("Смешения русских и английских букв в словах " + std::string(stamp) + ".xlsx");
  workbook.save(file);
  return file;
}

}  // namespace tarvena::registers
