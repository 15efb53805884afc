// The duplicates and mixing workbooks. They repeat whole rows of the source table once per
// column, so their sheets are written row by row (streaming) and memory stays flat.
#include <algorithm>

#include "base/paths.h"
#include "rules/cells/error_text.h"
#include "steps/check_workbooks.h"
#include "steps/check_workbooks_cells.h"
#include "steps/value_groups.h"

namespace tarvena::check_workbooks {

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
  const ValueGroups groups = group_by_value(cells);
  std::vector<std::size_t> rows;
  for (std::size_t g = 0; g < groups.count(); ++g) {
    if (groups.size(g) < 2) continue;
    const auto first = groups.rows.begin() + static_cast<std::ptrdiff_t>(groups.begin(g));
    rows.insert(rows.end(), first, first + static_cast<std::ptrdiff_t>(groups.size(g)));
  }
  return rows;
}

// Writes whole source rows, after a first column of their source row numbers, into the
// sheets of one workbook. These workbooks repeat the same rows in many sheets, in the order
// of a column's values: a row's texts are looked up among the workbook's shared strings the
// first time it is written, and kept side by side, so that writing it again reads one short
// run of memory instead of one cell in every column.
class SourceRowWriter {
 public:
  explicit SourceRowWriter(const Table& source) : source_(source), width_(source.column_count()) {}

  void write_sheet(xlsx::Workbook& workbook, const std::string& name, std::string_view number_column,
                   const std::vector<std::size_t>& rows) {
    xlsx::Worksheet& sheet = workbook.add_sheet(name, xlsx::SheetMode::Streaming);
    sheet.write_text(0, 0, number_column);
    for (std::size_t c = 0; c < width_; ++c) {
      sheet.write_text(0, static_cast<std::uint32_t>(c + 1), source_.column_name(c));
    }
    std::uint32_t row = 1;
    for (const std::size_t r : rows) write_row(sheet, row++, r);
  }

 private:
  // A row's slot per column: the shared string of its text, or one of these.
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::uint32_t kNotText = UINT32_MAX - 1;

  const std::uint32_t* slots_of(xlsx::Worksheet& sheet, std::size_t source_row) {
    if (prepared_.empty()) {
      prepared_.assign(source_.row_count(), false);
      slots_.resize(source_.row_count() * width_);
    }
    std::uint32_t* slots = slots_.data() + source_row * width_;
    if (prepared_[source_row]) return slots;
    for (std::size_t c = 0; c < width_; ++c) {
      const Cell& cell = source_.column(c).cells[source_row];
      slots[c] = cell.is_text() ? sheet.share_text(cell.as_text()) : cell.is_empty() ? kEmpty : kNotText;
    }
    prepared_[source_row] = true;
    return slots;
  }

  void write_row(xlsx::Worksheet& sheet, std::uint32_t row, std::size_t source_row) {
    sheet.write_integer(row, 0, source_row_number(source_, source_row));
    const std::uint32_t* slots = slots_of(sheet, source_row);
    for (std::size_t c = 0; c < width_; ++c) {
      const auto col = static_cast<std::uint32_t>(c + 1);
      if (slots[c] == kNotText) {
        write_value(sheet, row, col, source_.column(c).cells[source_row]);
      } else if (slots[c] != kEmpty) {
        sheet.write_shared_text(row, col, slots[c]);
      }
    }
  }

  const Table& source_;
  std::size_t width_;
  std::vector<bool> prepared_;        // per source row: its slots are filled
  std::vector<std::uint32_t> slots_;  // row by row, `width_` slots each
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

}  // namespace tarvena::check_workbooks
