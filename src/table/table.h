// The in-memory table: ordered, uniquely named columns of cells, stored column by column,
// and one label per row. Column names are texts; a header-less read names them by position
// ("0", "1", …) and marks the table so that writers write those names back as numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"

namespace tarvena {

struct Column {
  std::string name;
  std::vector<Cell> cells;
};

class Table {
 public:
  Table() = default;
  // A table with these columns and no rows.
  explicit Table(std::vector<std::string> column_names);

  std::size_t row_count() const { return rows_; }
  std::size_t column_count() const { return columns_.size(); }
  bool empty() const { return rows_ == 0; }

  std::vector<std::string> column_names() const;
  const std::string& column_name(std::size_t index) const { return columns_[index].name; }
  bool has_column(std::string_view name) const { return find_column(name).has_value(); }
  std::optional<std::size_t> find_column(std::string_view name) const;
  // Throws ColumnNotFound.
  std::size_t column_index(std::string_view name) const;

  Column& column(std::size_t index) { return columns_[index]; }
  const Column& column(std::size_t index) const { return columns_[index]; }
  std::vector<Cell>& cells(std::string_view name) { return columns_[column_index(name)].cells; }
  const std::vector<Cell>& cells(std::string_view name) const { return columns_[column_index(name)].cells; }
  const std::vector<Column>& columns() const { return columns_; }

  Cell& at(std::size_t row, std::size_t col) { return columns_[col].cells[row]; }
  const Cell& at(std::size_t row, std::size_t col) const { return columns_[col].cells[row]; }
  Cell& at(std::size_t row, std::string_view col) { return cells(col)[row]; }
  const Cell& at(std::size_t row, std::string_view col) const { return cells(col)[row]; }
  std::vector<Cell> row(std::size_t index) const;

  // Appends a row; a shorter row is padded with empty cells, a longer one is an error.
  void append_row(std::vector<Cell> cells);
  void append_row(std::vector<Cell> cells, Cell label);
  void reserve_rows(std::size_t n);

  // Column edits. A name that is already taken is an error (std::invalid_argument).
  void append_column(std::string name, std::vector<Cell> cells = {});
  void insert_column(std::size_t position, std::string name, std::vector<Cell> cells = {});
  void rename_column(std::string_view from, std::string name);
  void drop_column(std::string_view name);
  void drop_columns(const std::vector<std::string>& names);
  // A new table of the named columns in the given order (labels kept).
  Table select(const std::vector<std::string>& names) const;
  // A new table of the given rows in the given order (labels kept).
  Table take_rows(const std::vector<std::size_t>& rows) const;
  // select(names).take_rows(rows) without copying the selected columns whole first.
  Table select_rows(const std::vector<std::string>& names, const std::vector<std::size_t>& rows) const;

  // Row labels: 0, 1, 2, … unless set. Labels may carry a name (the grouped column's).
  Cell label(std::size_t row) const;
  bool has_custom_labels() const { return !labels_.empty(); }
  void set_labels(std::vector<Cell> labels);
  void reset_labels();  // back to 0, 1, 2, …
  const std::optional<std::string>& label_name() const { return label_name_; }
  void set_label_name(std::optional<std::string> name) { label_name_ = std::move(name); }

  // Header-less tables name columns by position and write those names as numbers.
  bool positional_names() const { return positional_names_; }
  void set_positional_names(bool value) { positional_names_ = value; }

 private:
  void check_new_name(std::string_view name) const;
  Table take_rows_of(const std::vector<const Column*>& columns, const std::vector<std::size_t>& rows) const;
  std::vector<Column> columns_;
  std::size_t rows_ = 0;
  std::vector<Cell> labels_;  // empty: the default 0, 1, 2, …
  std::optional<std::string> label_name_;
  bool positional_names_ = false;
};

// The table of problems met in files and sheets, one row per problem.
namespace error_table {
inline constexpr std::string_view kFile = "Название файла";
inline constexpr std::string_view kSheet = "Название листа";
inline constexpr std::string_view kValue = "Значение ошибки";
inline constexpr std::string_view kDescription = "Описание ошибки";
}  // namespace error_table

class ErrorTable {
 public:
  ErrorTable();
  void add(std::string_view file, std::string_view sheet, std::string_view value, std::string_view description);
  const Table& table() const { return table_; }
  Table& table() { return table_; }
  bool empty() const { return table_.empty(); }
  std::size_t size() const { return table_.row_count(); }

 private:
  Table table_;
};

// An ordered mapping from sheet name to table; the order is the written workbook's order.
class SheetMap {
 public:
  // Adds an entry at the end, or replaces the table of an existing name in place.
  void set(std::string name, Table table);
  Table* find(std::string_view name);
  const Table* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  const std::pair<std::string, Table>& operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::vector<std::pair<std::string, Table>> entries_;
};

}  // namespace tarvena
