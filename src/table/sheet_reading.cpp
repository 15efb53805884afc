#include "table/sheet_reading.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "base/errors.h"
#include "base/paths.h"
#include "base/phase_timer.h"
#include "base/prefault.h"
#include "xlsx/read_workbook.h"

namespace tarvena {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 17> kMissingMarkers = {
    "#N/A", "#N/A N/A", "#NA", "-1.#IND", "-1.#QNAN", "-NaN", "-nan", "1.#IND", "1.#QNAN",
    "<NA>", "N/A",      "NA",  "NULL",    "NaN",      "n/a",  "nan",  "null"};
constexpr std::size_t kLongestMarker =
    std::max_element(kMissingMarkers.begin(), kMissingMarkers.end(),
                     [](std::string_view a, std::string_view b) { return a.size() < b.size(); })
        ->size();

// A sheet is bounded (ReadOptions::max_cells) rather than exhausting memory: a stray cell at
// XFD1048576 would otherwise ask for 17 billion cells. The texts of its cells, beyond what
// each cell holds in its own room, are bounded too (ReadOptions::max_text_bytes): many cells
// may repeat one long shared string, so a small file could ask for any amount of it.
const std::size_t kInlineText = std::string().capacity();

// Sheets that declare at least this many cells, in no more than this many columns, have
// their columns' pages faulted in ahead of the rows read, by at most this much memory (a
// declared size is only a hint: a sheet may hold far fewer rows).
constexpr std::size_t kPrefaultCells = 1'000'000;
constexpr std::size_t kPrefaultMaxColumns = 1024;
constexpr std::size_t kPrefaultAheadBytes = 16 << 20;

// Marks, while a sheet is read, a cell that has a value in the file but reads as empty (a
// missing marker): it counts for the table's extent. Never left in a table;
// no file can give a negative time of day.
const Cell kValuedEmpty = Cell(TimeOfDay::from_micros(-1));
bool is_valued_empty(const Cell& cell) { return cell.is_time() && cell.as_time().micros() < 0; }
bool has_value(const Cell& cell) { return !cell.is_empty(); }

bool is_whole(double value) { return std::trunc(value) == value; }
bool fits_int64(double value) { return value >= -9223372036854775808.0 && value < 9223372036854775808.0; }

// The text form of a number as the as-text mode gives it: whole values as their digits,
// however the file stores them; others in the real-number form.
std::string number_text(double value) {
  if (!is_whole(value)) return real_to_text(value);
  if (fits_int64(value)) return std::to_string(static_cast<std::int64_t>(value));
  return fmt::format("{:.0f}", value);
}

Cell typed_number(double value) {
  if (is_whole(value) && fits_int64(value)) return Cell::of_int(static_cast<std::int64_t>(value));
  return Cell::of_real(value);
}

// The text form of a file value, as a header cell gives its name.
std::string raw_text_form(const xlsx::RawCell& raw) {
  switch (raw.kind) {
    case xlsx::ValueKind::Number: return number_text(raw.number);
    case xlsx::ValueKind::Text: return std::string(raw.text);
    case xlsx::ValueKind::Bool: return raw.boolean ? "True" : "False";
    case xlsx::ValueKind::DateTime: return raw.datetime.iso_text();
    case xlsx::ValueKind::Time: return raw.time.text();
    case xlsx::ValueKind::Error: return {};
  }
  return {};
}

// One column of the sheet being read. Its cells are stored in the vector the table will
// own, reserved from the size the sheet declares, so that the finished column is neither
// copied nor grown step by step. Rows may come in any order.
class BuildColumn {
 public:
  bool started() const { return cells_.capacity() > 0; }
  void reserve(std::size_t rows) { cells_.reserve(rows); }

  // The cell of a row; `cells_in_use` counts the cells of all columns.
  Cell& at(std::size_t row, std::size_t& cells_in_use) {
    if (row == cells_.size()) {
      ++cells_in_use;
      cells_.emplace_back();  // the usual case: rows in order
    } else if (row > cells_.size()) {
      cells_in_use += row + 1 - cells_.size();
      cells_.resize(row + 1);
    }
    end_ = std::max(end_, row + 1);
    return cells_[row];
  }

  Cell* find(std::size_t row) { return row < cells_.size() ? &cells_[row] : nullptr; }

  Prefaulter::Array reserved_memory() const { return {cells_.data(), sizeof(Cell), cells_.capacity()}; }

  // One past the last row that holds a value.
  std::size_t end() const { return end_; }

  void recompute_end() {
    end_ = cells_.size();
    while (end_ > 0 && !has_value(cells_[end_ - 1])) --end_;
  }

  // The first `rows` cells, padded with empty cells.
  std::vector<Cell> take(std::size_t rows) {
    cells_.resize(rows);
    // Room reserved for rows a sheet declared but does not have goes back.
    if (cells_.capacity() > 2 * rows + 1024) cells_.shrink_to_fit();
    return std::move(cells_);
  }

 private:
  std::vector<Cell> cells_;
  std::size_t end_ = 0;
};

// Builds a Table from the cells of a sheet by the reading rules: extent, skipped rows,
// header, as-text or typed values, missing markers, column range.
class TableBuilder : public xlsx::SheetVisitor {
 public:
  TableBuilder(const ReadOptions& options, std::string_view file_name, std::string_view sheet_name)
      : options_(options), file_name_(file_name), sheet_name_(sheet_name) {
    if (options.columns) {
      first_column_ = std::min(options.columns->first, options.columns->second);
      last_column_ = std::max(options.columns->first, options.columns->second);
    }
    first_data_row_ = options.skip_rows + (options.header ? 1 : 0);
  }

  bool cell(const xlsx::RawCell& raw) override {
    if (raw.column < first_column_ || raw.column > last_column_) return true;
    if (raw.kind == xlsx::ValueKind::Text && raw.text.empty()) return true;  // an empty text is no value
    if (raw.kind == xlsx::ValueKind::Error) return true;  // an error value reads as empty: no value either
    const std::size_t column = raw.column - first_column_;
    // A header-only read of a header-less sheet still takes its width from the first row.
    if (raw.row < first_data_row_ || (options_.header_only && raw.row == options_.skip_rows)) {
      lead_width_ = std::max(lead_width_, column + 1);
      lead_rows_ = std::max(lead_rows_, std::size_t{raw.row} + 1);
      if (options_.header && raw.row == options_.skip_rows) {
        if (raw.kind == xlsx::ValueKind::Text) count_text(raw.text.size());
        header_[column] = raw_text_form(raw);
      }
      return true;
    }
    if (options_.header_only) return true;
    if (raw.kind == xlsx::ValueKind::Text) count_text(raw.text.size());
    if (prefaulter_ && raw.row >= next_progress_row_) {
      prefaulter_->progress(raw.row - first_data_row_);
      next_progress_row_ = raw.row + prefault_step_;
    }
    if (column >= columns_.size()) columns_.resize(column + 1);
    if (!columns_[column].started()) reserve_declared_rows(column);
    columns_[column].at(raw.row - first_data_row_, cells_in_use_) = convert(raw);
    if (cells_in_use_ > options_.max_cells) too_large();
    return true;
  }

  // The size the sheet declares: the columns reserve room for its rows at once. Only a
  // hint (files may declare more or fewer rows than they hold), bounded so that a hostile
  // declaration reserves no more than the largest table read.
  void dimension(const xlsx::CellRange& range, std::uint64_t cells_at_most) override {
    const std::size_t rows = std::size_t{range.last_row} + 1;
    if (rows <= first_data_row_) return;
    const std::uint32_t first_col = std::max(range.first_column, first_column_);
    const std::uint32_t last_col = std::min(range.last_column, last_column_);
    if (last_col < first_col) return;
    declared_columns_ = last_col - first_column_ + 1;
    reserve_limit_ = static_cast<std::size_t>(std::min<std::uint64_t>(options_.max_cells, cells_at_most));
    declared_rows_ = std::min(rows - first_data_row_, reserve_limit_ / (last_col - first_col + 1));
    if (!options_.header_only && declared_rows_ * declared_columns_ >= kPrefaultCells &&
        declared_columns_ <= kPrefaultMaxColumns) {
      start_prefaulting();
    }
  }

  void merged_area(const xlsx::CellRange& range) override {
    if (merge_budget_ == 0) return;  // overlapping areas, which spreadsheets never write
    const std::uint32_t first_col = std::max(range.first_column, first_column_);
    const std::uint32_t last_col = std::min(range.last_column, last_column_);
    for (std::uint32_t sheet_col = first_col; sheet_col <= last_col && merge_budget_ > 0; ++sheet_col) {
      const std::size_t column = sheet_col - first_column_;
      for (std::uint32_t row = range.first_row; row <= range.last_row && merge_budget_ > 0; ++row, --merge_budget_) {
        if (row == range.first_row && sheet_col == range.first_column) continue;  // the top-left keeps its value
        if (row < first_data_row_) {
          if (options_.header && row == options_.skip_rows) header_.erase(column);
          continue;
        }
        if (column >= columns_.size() || row - first_data_row_ >= columns_[column].end()) break;
        if (Cell* cell = columns_[column].find(row - first_data_row_); cell && has_value(*cell)) {
          *cell = Cell();
          extent_changed_ = true;
        }
      }
    }
  }

  Table finish() {
    prefaulter_.reset();
    if (extent_changed_) {
      for (auto& column : columns_) column.recompute_end();
    }
    std::size_t rows = 0;
    std::size_t width = lead_width_;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (columns_[c].end() == 0) continue;
      rows = std::max(rows, columns_[c].end());
      width = std::max(width, c + 1);
    }
    const std::size_t sheet_rows = rows > 0 ? first_data_row_ + rows : lead_rows_;
    if (sheet_rows <= options_.skip_rows) return Table();  // nothing left after the skipped rows
    if (rows * width > options_.max_cells) too_large();

    Table table;
    const std::vector<std::string> names = column_names(width);
    for (std::size_t c = 0; c < width; ++c) {
      std::vector<Cell> cells = c < columns_.size() ? columns_[c].take(rows) : std::vector<Cell>(rows);
      finish_column(cells);
      table.append_column(names[c], std::move(cells));
    }
    table.set_positional_names(!options_.header);
    return table;
  }

 private:
  // Room for the declared rows in a column the declared area covers, within the bound of
  // the largest table read.
  void reserve_declared_rows(std::size_t column) {
    if (column >= declared_columns_ || reserved_ + declared_rows_ > reserve_limit_) return;
    columns_[column].reserve(declared_rows_);
    reserved_ += declared_rows_;
  }

  // A big sheet: every declared column gets its room now, and its pages are faulted in on
  // another thread just ahead of the rows read.
  void start_prefaulting() {
    if (columns_.size() < declared_columns_) columns_.resize(declared_columns_);
    std::vector<Prefaulter::Array> arrays;
    for (std::size_t c = 0; c < declared_columns_; ++c) {
      if (!columns_[c].started()) reserve_declared_rows(c);
      arrays.push_back(columns_[c].reserved_memory());
    }
    const std::size_t ahead = kPrefaultAheadBytes / (declared_columns_ * sizeof(Cell));
    prefault_step_ = std::max<std::size_t>(ahead / 4, 1);
    prefaulter_ = std::make_unique<Prefaulter>(std::move(arrays), prefault_step_, ahead);
  }

  // Texts that do not fit in a cell's own room take memory of their own; many cells may
  // repeat one long shared string, so a small file can ask for any amount of it.
  void count_text(std::size_t size) {
    if (size <= kInlineText) return;
    text_bytes_ += size;
    if (text_bytes_ > options_.max_text_bytes) too_large();
  }

  [[noreturn]] void too_large() const {
    throw NotAWorkbook("Не удалось прочитать файл «" + std::string(file_name_) + "»: лист «" + std::string(sheet_name_) +
                       "» слишком велик для чтения");
  }

  Cell convert(const xlsx::RawCell& raw) const {
    const bool typed = options_.mode == ReadMode::Typed;
    switch (raw.kind) {
      case xlsx::ValueKind::Number: return typed ? typed_number(raw.number) : Cell(number_text(raw.number));
      case xlsx::ValueKind::Text:
        if (options_.missing_markers && is_missing_marker(raw.text)) return kValuedEmpty;
        return Cell(raw.text);
      case xlsx::ValueKind::Bool:
        return typed ? Cell::of_bool(raw.boolean) : Cell(raw.boolean ? "True" : "False");
      case xlsx::ValueKind::DateTime: return typed ? Cell(raw.datetime) : Cell(raw.datetime.iso_text());
      case xlsx::ValueKind::Time: return typed ? Cell(raw.time) : Cell(raw.time.text());
      case xlsx::ValueKind::Error: return Cell();  // never delivered: errors are skipped
    }
    return Cell();
  }

  std::vector<std::string> column_names(std::size_t width) const {
    std::vector<std::optional<std::string>> header(width);
    if (!options_.header) {
      std::vector<std::string> names;
      for (std::size_t c = 0; c < width; ++c) names.push_back(std::to_string(first_column_ + c));
      return names;
    }
    for (const auto& [column, name] : header_) {
      if (column < width) header[column] = name;
    }
    // "Unnamed: N" counts the sheet's columns, as the user sees them.
    return dedupe_header(std::move(header), first_column_);
  }

  // Clears the build marks, gives empty cells their form and applies the typed column rule.
  void finish_column(std::vector<Cell>& cells) const {
    for (auto& cell : cells) {
      if (is_valued_empty(cell)) cell = Cell();
      if (!options_.missing_markers && cell.is_empty()) cell = Cell(std::string());
    }
    if (options_.mode == ReadMode::Typed) apply_number_column_rule(cells);
  }

  // A column whose non-empty cells are all numbers holds integers only when all are whole
  // and none is empty; otherwise reals throughout.
  static void apply_number_column_rule(std::vector<Cell>& cells) {
    bool any_number = false;
    bool any_empty = false;
    bool any_real = false;
    for (const auto& cell : cells) {
      if (cell.is_empty()) {
        any_empty = true;
      } else if (cell.is_real()) {
        any_number = any_real = true;
      } else if (cell.is_int()) {
        any_number = true;
      } else {
        return;  // mixed kinds: each cell keeps its own
      }
    }
    if (!any_number || !(any_empty || any_real)) return;
    for (auto& cell : cells) {
      if (cell.is_int()) cell = Cell::of_real(static_cast<double>(cell.as_int()));
    }
  }

  const ReadOptions& options_;
  std::string_view file_name_;
  std::string_view sheet_name_;
  std::uint32_t first_column_ = 0;
  std::uint32_t last_column_ = UINT32_MAX;
  std::size_t first_data_row_ = 0;
  std::size_t lead_width_ = 0;
  std::size_t lead_rows_ = 0;
  std::map<std::size_t, std::string> header_;
  std::vector<BuildColumn> columns_;
  std::size_t declared_rows_ = 0;
  std::size_t declared_columns_ = 0;
  std::size_t reserve_limit_ = options_.max_cells;  // cells the declared area may reserve in all
  std::size_t reserved_ = 0;
  std::size_t cells_in_use_ = 0;
  std::size_t text_bytes_ = 0;
  std::size_t merge_budget_ = options_.max_cells;
  bool extent_changed_ = false;
  std::size_t next_progress_row_ = 0;
  std::size_t prefault_step_ = 0;
  std::unique_ptr<Prefaulter> prefaulter_;  // last: stopped before the columns go
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

bool is_missing_marker(std::string_view text) {
  if (text.size() > kLongestMarker) return false;  // the usual text cell
  return std::find(kMissingMarkers.begin(), kMissingMarkers.end(), text) != kMissingMarkers.end();
}

std::vector<std::string> dedupe_header(std::vector<std::optional<std::string>> names, std::size_t first_position) {
  std::vector<std::string> out;
  out.reserve(names.size());
  std::unordered_map<std::string, std::size_t> counts;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i] ? std::move(*names[i]) : "Unnamed: " + std::to_string(first_position + i);
    std::size_t count = counts[name];
    while (count > 0) {
      counts[name] = count + 1;
      name.push_back('.');
      name.append(std::to_string(count));
      count = counts[name];
    }
    counts[name] = count + 1;
    out.push_back(std::move(name));
  }
  return out;
}

struct WorkbookFile::Impl {
  explicit Impl(const std::filesystem::path& path) : workbook(path), names(workbook.sheet_names()), file(path) {}
  xlsx::WorkbookReader workbook;
  std::vector<std::string> names;
  std::filesystem::path file;
};

WorkbookFile::WorkbookFile(const std::filesystem::path& path) {
  const ScopedPhase reading(Phase::Read);
  impl_ = std::make_unique<Impl>(path);
}
WorkbookFile::~WorkbookFile() = default;
WorkbookFile::WorkbookFile(WorkbookFile&&) noexcept = default;
WorkbookFile& WorkbookFile::operator=(WorkbookFile&&) noexcept = default;

const std::vector<std::string>& WorkbookFile::sheet_names() const { return impl_->names; }

bool WorkbookFile::has_sheet(std::string_view name) const { return impl_->workbook.find_sheet(name).has_value(); }

Table WorkbookFile::read(const ReadOptions& options) const {
  const ScopedPhase reading(Phase::Read);
  std::optional<std::size_t> index;
  if (options.sheet) {
    index = impl_->workbook.find_sheet(*options.sheet);
    if (!index) {
      throw SheetNotFound("В файле «" + to_utf8(impl_->file.filename()) + "» нет листа «" + *options.sheet + "»");
    }
  } else if (!impl_->names.empty()) {
    index = 0;
  } else {
    throw SheetNotFound("В файле «" + to_utf8(impl_->file.filename()) + "» нет ни одного листа");
  }
  const std::string file_name = to_utf8(impl_->file.filename());
  TableBuilder builder(options, file_name, impl_->names[*index]);
  impl_->workbook.read_sheet(*index, builder);
  return builder.finish();
}

std::vector<std::string> list_sheets(const std::filesystem::path& workbook) {
  return WorkbookFile(workbook).sheet_names();
}

Table read_sheet(const std::filesystem::path& workbook, const ReadOptions& options) {
  return WorkbookFile(workbook).read(options);
}

}  // namespace tarvena
