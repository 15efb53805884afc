/*
 * Keeps a table as separate column vectors plus a row count of its own, so a table can have rows
 * and no columns. Column inserts and renames check names and lengths before the column list
 * changes, which keeps names unique and columns equally long. Lookups scan the columns for an
 * exact name, and the throwing form builds on the optional one. An empty label vector stands for
 * default numbering, and row copies fill it when that numbering would no longer fit. The error
 * table and the sheet mapping are thin layers over the same table type.
 */
#include "table/table.h"

#include <stdexcept>

#include "base/errors.h"

namespace tarvena {

Table::Table(std::vector<std::string> column_names) {
  for (auto& name : column_names) append_column(std::move(name));
}

std::vector<std::string> Table::column_names() const {
  std::vector<std::string> names;
  names.reserve(columns_.size());
  for (const auto& c : columns_) names.push_back(c.name);
  return names;
}

std::optional<std::size_t> Table::find_column(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].name == name) return i;
  }
  return std::nullopt;
}

std::size_t Table::column_index(std::string_view name) const {
  if (auto index = find_column(name)) return *index;
  throw ColumnNotFound(std::string(name));
}

std::vector<Cell> Table::row(std::size_t index) const {
  std::vector<Cell> out;
  out.reserve(columns_.size());
  for (const auto& c : columns_) out.push_back(c.cells[index]);
  return out;
}

void Table::append_row(std::vector<Cell> cells) {
  // Checked before the loop, so that a row that is too wide leaves the columns as they were.
  if (cells.size() > columns_.size()) throw std::invalid_argument("row wider than the table");
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // With three columns and two cells, the third column gets an empty cell, which keeps the
    // columns equally long.
    columns_[i].cells.push_back(i < cells.size() ? std::move(cells[i]) : Cell());
  }
  // The count is still the old one here, which is the new row's index: the third row gets label 2.
  // It has to be read before the increment.
  if (!labels_.empty()) labels_.push_back(Cell::of_int(static_cast<std::int64_t>(rows_)));
  ++rows_;
}

void Table::append_row(std::vector<Cell> cells, Cell label) {
  // Default labels must be written out before a custom one can stand beside them: with 3 rows they
  // become 0, 1, 2, the plain append adds 3, and that 3 is then replaced.
  if (labels_.empty()) {
    for (std::size_t i = 0; i < rows_; ++i) labels_.push_back(Cell::of_int(static_cast<std::int64_t>(i)));
  }
  append_row(std::move(cells));
  // The first row of a table gets no default label to replace.
  if (labels_.size() < rows_) {
    labels_.push_back(std::move(label));
  } else {
    labels_.back() = std::move(label);
  }
}

void Table::reserve_rows(std::size_t n) {
  for (auto& c : columns_) c.cells.reserve(n);
}

void Table::check_new_name(std::string_view name) const {
  if (has_column(name)) throw std::invalid_argument("duplicate column name: " + std::string(name));
}

void Table::append_column(std::string name, std::vector<Cell> cells) {
  insert_column(columns_.size(), std::move(name), std::move(cells));
}

void Table::insert_column(std::size_t position, std::string name, std::vector<Cell> cells) {
  check_new_name(name);
  // The first column of a table without rows sets the row count, so this comes before the padding
  // and the length check. A table with rows but no columns keeps its count.
  if (columns_.empty() && rows_ == 0) rows_ = cells.size();
  // No cells means a blank column: in a table of 5 rows it gets 5 empty cells.
  if (cells.empty()) cells.resize(rows_);
  if (cells.size() != rows_) throw std::invalid_argument("column length differs from the table's");
  if (position > columns_.size()) position = columns_.size();
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(position), Column{std::move(name), std::move(cells)});
}

void Table::rename_column(std::string_view from, std::string name) {
  const std::size_t index = column_index(from);
  // Without this return the name check would find the column itself and throw.
  if (columns_[index].name == name) return;
  check_new_name(name);
  columns_[index].name = std::move(name);
}

void Table::drop_column(std::string_view name) {
  // The row count and the labels stay, even when the last column goes.
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(column_index(name)));
}

void Table::drop_columns(const std::vector<std::string>& names) {
  for (const auto& n : names) drop_column(n);
}

Table Table::select(const std::vector<std::string>& names) const {
  Table out;
  // Copied directly, so that selecting no names still keeps the row count.
  out.rows_ = rows_;
  out.labels_ = labels_;
  out.label_name_ = label_name_;
  out.positional_names_ = positional_names_;
  for (const auto& n : names) {
    out.check_new_name(n);
    out.columns_.push_back(columns_[column_index(n)]);
  }
  return out;
}

Table Table::take_rows(const std::vector<std::size_t>& rows) const {
  std::vector<const Column*> all;
  all.reserve(columns_.size());
  for (const auto& c : columns_) all.push_back(&c);
  return take_rows_of(all, rows);
}

Table Table::select_rows(const std::vector<std::string>& names, const std::vector<std::size_t>& rows) const {
  std::vector<const Column*> selected;
  selected.reserve(names.size());
  for (const auto& n : names) selected.push_back(&columns_[column_index(n)]);
  return take_rows_of(selected, rows);
}

Table Table::take_rows_of(const std::vector<const Column*>& columns, const std::vector<std::size_t>& rows) const {
  Table out;
  out.rows_ = rows.size();
  out.label_name_ = label_name_;
  out.positional_names_ = positional_names_;
  out.columns_.reserve(columns.size());
  for (const Column* c : columns) {
    out.check_new_name(c->name);
    Column copy{c->name, {}};
    copy.cells.reserve(rows.size());
    // Row indexes are not checked against the table; one may occur more than once.
    for (std::size_t r : rows) copy.cells.push_back(c->cells[r]);
    out.columns_.push_back(std::move(copy));
  }
  if (!labels_.empty()) {
    out.labels_.reserve(rows.size());
    for (std::size_t r : rows) out.labels_.push_back(labels_[r]);
  } else {
    // Default labels can stay implicit only while each row keeps its number: rows 0, 1 do, but
    // rows 2, 0 get the written labels 2 and 0, which still tell where they came from.
    bool identity = true;
    for (std::size_t i = 0; i < rows.size(); ++i) identity = identity && rows[i] == i;
    if (!identity) {
      out.labels_.reserve(rows.size());
      for (std::size_t r : rows) out.labels_.push_back(Cell::of_int(static_cast<std::int64_t>(r)));
    }
  }
  return out;
}

Cell Table::label(std::size_t row) const {
  return labels_.empty() ? Cell::of_int(static_cast<std::int64_t>(row)) : labels_[row];
}

void Table::set_labels(std::vector<Cell> labels) {
  if (labels.size() != rows_) throw std::invalid_argument("label count differs from the row count");
  labels_ = std::move(labels);
}

void Table::reset_labels() {
  labels_.clear();
  label_name_.reset();
}

ErrorTable::ErrorTable()
    : table_({std::string(error_table::kFile), std::string(error_table::kSheet), std::string(error_table::kValue),
              std::string(error_table::kDescription)}) {}

void ErrorTable::add(std::string_view file, std::string_view sheet, std::string_view value,
                     std::string_view description) {
  // The cells follow the column order set in the constructor, so the two must change together.
  table_.append_row({Cell(file), sheet.empty() ? Cell() : Cell(sheet), Cell(value), Cell(description)});
}

void SheetMap::set(std::string name, Table table) {
  if (Table* existing = find(name)) {
    *existing = std::move(table);
    return;
  }
  // Growing the vector can move its entries, so a pointer got from find must not be used after an
  // addition.
  entries_.emplace_back(std::move(name), std::move(table));
}

Table* SheetMap::find(std::string_view name) {
  for (auto& [key, table] : entries_) {
    if (key == name) return &table;
  }
  return nullptr;
}

const Table* SheetMap::find(std::string_view name) const {
  for (const auto& [key, table] : entries_) {
    if (key == name) return &table;
  }
  return nullptr;
}

}  // namespace tarvena
