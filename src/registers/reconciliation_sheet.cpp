#include "registers/reconciliation_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include "rules/cells/error_text.h"
#include "rules/cells/fill.h"
#include "rules/cells/snils.h"
#include "rules/cells/whitespace.h"
#include "steps/check_workbooks.h"

namespace tarvena::registers {
namespace {

constexpr std::string_view kReasonNotFilled = "Не заполнен СНИЛС лица основания";
constexpr std::string_view kSnilsDiffer = "Отличаются СНИЛС";
constexpr std::string_view kSnilsSame = "СНИЛС одинаковые";
constexpr std::string_view kNullSnils = "{NULL}";
constexpr std::string_view kTotal = "Итого";

// ---- Cells as the sheet is read ----------------------------------------------------------

// A SNILS cell as text: a number as its digits (a whole real without ".0").
Cell as_text_cell(const Cell& cell) {
  if (cell.is_empty() || cell.is_text()) return cell;
  if (cell.is_real() && std::trunc(cell.as_real()) == cell.as_real() && std::fabs(cell.as_real()) < 1e18) {
    return Cell(std::to_string(static_cast<std::int64_t>(cell.as_real())));
  }
  return Cell(cell.to_text());
}

// An amount typed as text: a decimal number with "." or "," (surrounding blanks allowed).
Cell as_amount(const Cell& cell) {
  if (!cell.is_text()) return cell;
  std::string text = cell.as_text();
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  std::replace(text.begin(), text.end(), ',', '.');
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return cell;
  return Cell::of_real(value);
}

// ---- Keys of several cells of a row ------------------------------------------------------

std::size_t hash_cell(const Cell& cell) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: return 0;
    case Cell::Kind::Text: return std::hash<std::string_view>()(cell.as_text());
    case Cell::Kind::Integer:
    case Cell::Kind::Real: {
      const double value = cell.as_number();
      return std::hash<double>()(value == 0 ? 0.0 : value);  // 1 and 1.0 are one value
    }
    case Cell::Kind::DateTime: return std::hash<std::int64_t>()(cell.as_datetime().micros());
    default: return std::hash<std::string>()(cell.to_text());
  }
}

// Rows compared by some of their columns: the hash and the equality of a hash map whose keys
// are row numbers, so that no key is copied. The hashes are computed once, column by column,
// so that the map's look-ups and rehashing read one number per row instead of cells spread
// over several columns.
struct RowKey {
  std::vector<const std::vector<Cell>*> columns;
  std::shared_ptr<const std::vector<std::size_t>> hashes;

  std::size_t operator()(std::size_t row) const { return (*hashes)[row]; }
  bool operator()(std::size_t a, std::size_t b) const {
    if ((*hashes)[a] != (*hashes)[b]) return false;
    for (const auto* column : columns) {
      if (!((*column)[a] == (*column)[b])) return false;
    }
    return true;
  }
};

using RowCounts = std::unordered_map<std::size_t, std::size_t, RowKey, RowKey>;

RowKey row_key(const Table& table, std::initializer_list<std::string_view> names) {
  RowKey key;
  auto hashes = std::make_shared<std::vector<std::size_t>>(table.row_count(), 0);
  for (const auto name : names) {
    const std::vector<Cell>& cells = table.cells(name);
    key.columns.push_back(&cells);
    for (std::size_t r = 0; r < cells.size(); ++r) (*hashes)[r] = (*hashes)[r] * 1000003u ^ hash_cell(cells[r]);
  }
  key.hashes = std::move(hashes);
  return key;
}

RowCounts new_counts(const RowKey& key, std::size_t expected) {
  RowCounts counts(expected, key, key);
  return counts;
}

// ---- Steps of the sheet -----------------------------------------------------------------

void fill_required(Table& sheet) {
  for (std::size_t c = 0; c < sheet.column_count(); ++c) {
    if (sheet.column_name(c) == kReasonSnils) continue;
    for (Cell& cell : sheet.column(c).cells) {
      if (cell.is_empty()) cell = Cell(rules::kCellNotFilled);
    }
  }
}

std::vector<std::size_t> error_rows(const std::vector<Cell>& cells) {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    if (rules::is_error(cells[r])) rows.push_back(r);
  }
  return rows;
}

// The persons (values of "СНИЛС", an error text being a value too) in order of first
// appearance, each with its rows in sheet order.
std::vector<std::vector<std::size_t>> persons(const std::vector<Cell>& snils) {
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(snils.size());
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t r = 0; r < snils.size(); ++r) {
    const auto [it, added] = index.try_emplace(snils[r].text_or_empty(), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(r);
  }
  return groups;
}

Table block_table(std::string_view number_column) {
  std::vector<std::string> names = {std::string(number_column)};
  const auto& columns = reconciliation_columns();
  names.insert(names.end(), columns.begin(), columns.end());
  return Table(names);
}

// Appends the rows, sorted by "Период назначения С" (ties and equal kinds in sheet order;
// numbers, then dates, then texts), and the empty row that closes the block.
void append_block(Table& out, const Table& sheet, std::vector<std::size_t> rows) {
  const std::vector<Cell>& from = sheet.cells(kPeriodFrom);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](std::size_t a, std::size_t b) { return compare_cells(from[a], from[b]) < 0; });
  std::vector<Cell> row(sheet.column_count() + 1);
  for (const std::size_t r : rows) {
    row[0] = Cell::of_int(check_workbooks::source_row_number(sheet, r));
    for (std::size_t c = 0; c < sheet.column_count(); ++c) row[c + 1] = sheet.at(r, c);
    out.append_row(row);
  }
  out.append_row(std::vector<Cell>(sheet.column_count() + 1));
}

// Duplicates: for each person, the rows whose measure code, period and amount occur in
// another of the person's rows. Only a person with duplicates is then examined for a manual
// check: among the person's rows with the repeats removed, those whose measure code and
// period occur in another one (so with another amount). Both searches count keys in hash
// maps over the whole sheet (the SNILS is part of the key), so they take time linear in the
// rows. Rows without a numeric amount take part in neither.
void find_duplicates(const Table& sheet, const std::vector<bool>& counted, ReconciledSheet& out) {
  const std::size_t n = sheet.row_count();
  const RowKey exact = row_key(sheet, {kSnilsColumn, kMeasureCode, kPeriodFrom, kPeriodTo, kAmount});
  const RowKey period = row_key(sheet, {kSnilsColumn, kMeasureCode, kPeriodFrom, kPeriodTo});
  RowCounts exact_counts = new_counts(exact, n);
  for (std::size_t r = 0; r < n; ++r) {
    if (counted[r]) ++exact_counts[r];
  }
  const auto groups = persons(sheet.cells(kSnilsColumn));
  out.duplicates = block_table(kDuplicateNumberColumn);
  out.manual = block_table(kManualNumberColumn);
  RowCounts seen = new_counts(exact, 0);
  RowCounts period_counts = new_counts(period, 0);
  for (const auto& group : groups) {
    std::vector<std::size_t> duplicated;
    for (const std::size_t r : group) {
      if (counted[r] && exact_counts.at(r) >= 2) duplicated.push_back(r);
    }
    if (duplicated.empty()) continue;
    append_block(out.duplicates, sheet, duplicated);

    std::vector<std::size_t> remaining;
    for (const std::size_t r : group) {
      if (counted[r] && seen.try_emplace(r, 1).second) remaining.push_back(r);
    }
    for (const std::size_t r : remaining) ++period_counts[r];
    std::vector<std::size_t> manual;
    for (const std::size_t r : remaining) {
      if (period_counts.at(r) >= 2) manual.push_back(r);
    }
    if (!manual.empty()) append_block(out.manual, sheet, manual);
  }
}

Cell compare_snils(const Cell& snils, const Cell& reason) {
  if (reason.is_empty()) return Cell(kReasonNotFilled);
  std::string reason_text = reason.to_text();
  if (reason_text == kNullSnils) return Cell(kReasonNotFilled);
  std::string own = snils.to_text();
  const auto no_braces = [](std::string& s) { std::erase_if(s, [](char c) { return c == '{' || c == '}'; }); };
  no_braces(own);
  no_braces(reason_text);
  return Cell(own == reason_text ? kSnilsSame : kSnilsDiffer);
}

// Sums of "Сумма" per distinct key, keys ascending (column by column), then "Итого".
Table sums_by(const Table& sheet, const std::vector<bool>& counted, std::initializer_list<std::string_view> keys) {
  const RowKey key = row_key(sheet, keys);
  std::unordered_map<std::size_t, double, RowKey, RowKey> sums(sheet.row_count(), key, key);
  const std::vector<Cell>& amounts = sheet.cells(kAmount);
  double total = 0;
  for (std::size_t r = 0; r < sheet.row_count(); ++r) {
    if (!counted[r]) continue;
    sums[r] += amounts[r].as_number();
    total += amounts[r].as_number();
  }
  std::vector<std::pair<std::size_t, double>> ordered(sums.begin(), sums.end());
  std::sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
    for (const auto* column : key.columns) {
      const int c = compare_cells((*column)[a.first], (*column)[b.first]);
      if (c != 0) return c < 0;
    }
    return false;
  });
  std::vector<std::string> names;
  for (const auto name : keys) names.emplace_back(name);
  names.emplace_back(kAmount);
  Table out(names);
  out.reserve_rows(ordered.size() + 1);
  std::vector<Cell> row(names.size());
  for (const auto& [r, sum] : ordered) {
    for (std::size_t k = 0; k < key.columns.size(); ++k) row[k] = (*key.columns[k])[r];
    row.back() = Cell::of_real(sum);
    out.append_row(row);
  }
  std::vector<Cell> total_row(names.size());
  total_row.front() = Cell(kTotal);
  total_row.back() = Cell::of_real(total);
  out.append_row(std::move(total_row));
  return out;
}

}  // namespace

const std::vector<std::string>& reconciliation_columns() {
  static const std::vector<std::string> columns = {
      "Наименование региона", "Код региона",         "Код ПИ",           "Наименование ПИ",
      "Код ОНМСЗ",            "Наименование ОНМСЗ",  "Код МСЗ по Классификатору",
      "Наименование МСЗ",     std::string(kMeasureCode), std::string(kMeasureName),
      std::string(kPeriodFrom), std::string(kPeriodTo), "Дата решения",   std::string(kAmount),
      "Внутренний UUID",      "Внешний UUID",        std::string(kSnilsColumn), std::string(kReasonSnils),
  };
  return columns;
}

ReconciledSheet reconcile_sheet(Table sheet) {
  ReconciledSheet out;
  for (const auto name : {kSnilsColumn, kReasonSnils}) {
    for (Cell& cell : sheet.cells(name)) cell = as_text_cell(cell);
  }
  for (Cell& cell : sheet.cells(kAmount)) cell = as_amount(cell);
  fill_required(sheet);
  for (Cell& cell : sheet.cells(kPeriodTo)) {
    cell = rules::drop_space_symbols(std::move(cell), rules::SpaceVariant::Reconciliation);
  }
  for (Cell& cell : sheet.cells(kSnilsColumn)) {
    cell = rules::processing_snils(std::move(cell), rules::SnilsVariant::Reconciliation);
  }
  out.period_errors = error_rows(sheet.cells(kPeriodTo));
  out.snils_errors = error_rows(sheet.cells(kSnilsColumn));

  const std::vector<Cell>& amounts = sheet.cells(kAmount);
  std::vector<bool> counted(sheet.row_count());
  for (std::size_t r = 0; r < sheet.row_count(); ++r) {
    counted[r] = amounts[r].is_number();
    if (!counted[r]) out.bad_amounts.push_back({check_workbooks::source_row_number(sheet, r), amounts[r].to_text()});
  }

  find_duplicates(sheet, counted, out);
  out.by_period = sums_by(sheet, counted, {kMeasureName, kPeriodFrom});
  out.by_snils = sums_by(sheet, counted, {kSnilsColumn, kPeriodFrom, kMeasureName});

  std::vector<Cell> different;
  different.reserve(sheet.row_count());
  const auto& snils = sheet.cells(kSnilsColumn);
  const auto& reason = sheet.cells(kReasonSnils);
  for (std::size_t r = 0; r < sheet.row_count(); ++r) different.push_back(compare_snils(snils[r], reason[r]));
  std::vector<Cell> numbers;
  numbers.reserve(sheet.row_count());
  for (std::size_t r = 0; r < sheet.row_count(); ++r)
    numbers.push_back(Cell::of_int(check_workbooks::source_row_number(sheet, r)));
  sheet.append_column(std::string(kDifferentSnils), std::move(different));
  sheet.insert_column(0, std::string(kSourceRowColumn), std::move(numbers));
  out.processed = std::move(sheet);
  return out;
}

}  // namespace tarvena::registers
