/*
 * Counts how often each value of an age column occurs and arranges the counts for reading. A fixed
 * list pairs sheet names with columns and orders; for each pair the table is grouped, the result
 * reordered and stored under the sheet's name. Writing is separate from counting, so the same
 * summaries can join a workbook that already has other sheets or form a file of their own.
 */
#include "steps/age_summary.h"

#include <algorithm>
#include <numeric>

#include "table/operations.h"
#include "table/writers.h"

namespace tarvena::ages {

namespace {

constexpr std::string_view kCountColumn = "Количество";

// Position of a text among `labels`; texts not among them (the filler) come last.
template <typename Labels>
std::size_t rank_in(const Labels& labels, const Cell& value) {
  const std::string_view text = value.text_or_empty();
  // A text that isn't found gets the number of labels as its rank: with three labels the second
  // ranks 1 and an unknown text 3.
  const auto it = std::find(std::begin(labels), std::end(labels), text);
  return static_cast<std::size_t>(std::distance(std::begin(labels), it));
}

Table in_order(Table counts, SummaryOrder order) {
  if (order == SummaryOrder::Ascending) return counts;  // group_by's own order
  // Row indexes are sorted rather than the table; take_rows then builds the result from them in
  // one go.
  std::vector<std::size_t> rows(counts.row_count());
  std::iota(rows.begin(), rows.end(), 0);
  if (order == SummaryOrder::ByCount) {
    // group_by gives ascending values, so a stable sort by count keeps them in that order
    // among equal counts.
    const std::vector<Cell>& count = counts.column(0).cells;
    // Counts 3, 5, 3 give the row order 1, 0, 2. The comparison must stay strict: with >= equal
    // counts would each precede the other, which the sort doesn't allow.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::size_t a, std::size_t b) { return count[a].as_number() > count[b].as_number(); });
    return counts.take_rows(rows);
  }
  // Ranks are worked out once per row, so the comparisons don't search the labels again.
  std::vector<std::size_t> rank(counts.row_count());
  for (std::size_t row = 0; row < rank.size(); ++row) {
    const Cell label = counts.label(row);
    rank[row] = order == SummaryOrder::Months ? rank_in(month_names(), label)
                                              : rank_in(group_labels(AgeScale::Rosstat), label);
  }
  // Rows of equal rank, such as several texts outside the labels, keep their ascending order from
  // group_by.
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
  return counts.take_rows(rows);
}

}  // namespace

// The index into names.groups ties a sheet to its column; index 3 must be the column holding the
// Rosstat labels, since its sheet is sorted by them.
std::array<SummarySheet, 8> summary_sheets(const AgeColumnNames& names, SummaryOrder adulthood_order) {
  return {{
      {"Свод сов_несов", names.adulthood, adulthood_order},
      {"Свод по возрастам", names.age, SummaryOrder::Ascending},
      {"Свод по месяцам", names.month_name, SummaryOrder::Months},
      {"Свод по годам", names.year, SummaryOrder::Ascending},
      {"Свод по 1-ПК", names.groups[0], SummaryOrder::Ascending},
      {"Свод по 1-ПО", names.groups[1], SummaryOrder::Ascending},
      {"Свод по СПО-1", names.groups[2], SummaryOrder::Ascending},
      {"Свод по категориям Росстата", names.groups[3], SummaryOrder::Rosstat},
  }};
}

SheetMap age_summaries(const Table& table, std::string_view person_column, const AgeColumnNames& names,
                       SummaryOrder adulthood_order) {
  SheetMap summaries;
  // For example, a value on three rows, one of them with an empty person cell, counts 2 with a
  // person column and 3 without.
  for (const SummarySheet& s : summary_sheets(names, adulthood_order)) {
    // Without a person column every row holding the value counts.
    Table counts = person_column.empty()
                       ? group_by(table, s.column, s.column, Aggregate::Size, std::string(kCountColumn))
                       : group_by(table, s.column, person_column, Aggregate::Count, std::string(kCountColumn));
    summaries.set(std::string(s.sheet), in_order(std::move(counts), s.order));
  }
  return summaries;
}

void add_age_summary_sheets(xlsx::Workbook& workbook, const SheetMap& summaries) {
  // The counted values are row labels, so labels must be written (true); otherwise the sheets
  // would show bare counts.
  for (const auto& [name, counts] : summaries) fill_sheet(workbook.add_sheet(name), counts, true);
}

void write_age_summary(const SheetMap& summaries, const std::filesystem::path& file) {
  xlsx::Workbook workbook;
  add_age_summary_sheets(workbook, summaries);
  del_sheet(workbook, {"Sheet"});
  workbook.save(file);
}

}  // namespace tarvena::ages
