/*
 * Checks the in-memory table and the free functions that work on it: stacking, column edits,
 * filling, filtering, grouping, joining, sorting and conversion to text. Each case builds a small
 * table with `make`, runs one or more operations, and compares names, row labels or cells, mostly
 * through `texts`. Some operations return a new table and leave their input alone, while others
 * edit the table passed in, so the steps inside a case depend on their order. The last cases cover
 * the error table, the ordered sheet map and the parser of typed column numbers.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "table/column_numbers.h"
#include "table/operations.h"

namespace tarvena {
namespace {

Table make(std::vector<std::string> names, std::vector<std::vector<Cell>> rows) {
  Table t(std::move(names));
  for (auto& r : rows) t.append_row(std::move(r));
  return t;
}

// An empty cell comes out as "nan", so in these lists it can't be told from a cell holding that
// very text; cases that care ask `is_empty` or compare cells.
std::vector<std::string> texts(const std::vector<Cell>& cells) {
  std::vector<std::string> out;
  for (const auto& c : cells) out.push_back(c.to_text());
  return out;
}

TEST(Table, StackUnitesColumnsInOrderOfFirstAppearance) {
  const Table ab = make({"A", "B"}, {{"a1", "b1"}, {"a2", "b2"}});
  const Table bc = make({"B", "C"}, {{"b3", "c3"}});
  const Table stacked = stack({ab, bc});
  EXPECT_EQ(stacked.column_names(), (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(stacked.row_count(), 3u);
  EXPECT_EQ(texts(stacked.cells("A")), (std::vector<std::string>{"a1", "a2", "nan"}));
  EXPECT_EQ(texts(stacked.cells("C")), (std::vector<std::string>{"nan", "nan", "c3"}));
  // The row from `bc` was first in its own table but gets label 2 here: stacking numbers the rows
  // afresh instead of carrying the old labels along.
  EXPECT_EQ(stacked.label(2), Cell::of_int(2));
}

TEST(Table, ColumnEditsKeepNamesUnique) {
  Table t = make({"A", "B"}, {{"1", "2"}});
  // The column brings one cell for the single row; position 1 puts it between A and B.
  t.insert_column(1, "X", {Cell("x")});
  t.append_column("Z");
  EXPECT_EQ(t.column_names(), (std::vector<std::string>{"A", "X", "B", "Z"}));
  EXPECT_TRUE(t.at(0, "Z").is_empty());
  EXPECT_THROW(t.append_column("A"), std::invalid_argument);
  t.rename_column("X", "Y");
  t.drop_column("A");
  // After the rename and the drop the table runs Y, B, Z, so the result shows that `select`
  // follows the order asked for, not the table's own.
  EXPECT_EQ(t.select({"B", "Y"}).column_names(), (std::vector<std::string>{"B", "Y"}));
  EXPECT_THROW(t.cells("нет такой"), ColumnNotFound);
}

TEST(Table, FillAndReplaceWholeValuesOnly) {
  Table t = make({"A"}, {{Cell()}, {Cell("Нет")}, {Cell("Нет статуса")}, {Cell::of_int(1)}});
  fill_empty(t, Cell("Нет статуса"));
  // The cell that was empty a step earlier now holds this text too, so rows 0 and 2 both become
  // "". "Нет" stays, as a match has to cover the whole value.
  replace_value(t, Cell("Нет статуса"), Cell(""));
  replace_value(t, Cell("1"), Cell("один"));  // a text never matches a number
  EXPECT_EQ(texts(t.cells("A")), (std::vector<std::string>{"", "Нет", "", "1"}));
}

TEST(Table, FiltersTreatEmptyCellsAsDifferentAndContainingNothing) {
  const Table t = make({"S"}, {{Cell("Отчислен")}, {Cell("Отчислен ")}, {Cell()}, {Cell("Учится")}});
  // The trailing space makes row 1 a different value, so one row is left here, and the other
  // three, the empty one included, pass `filter_not_equal`.
  EXPECT_EQ(filter_equal(t, "S", Cell("Отчислен")).row_count(), 1u);
  EXPECT_EQ(filter_not_equal(t, "S", Cell("Отчислен")).row_count(), 3u);
  EXPECT_EQ(filter_in(t, "S", {Cell("Учится"), Cell("Отчислен ")}).row_count(), 2u);
  EXPECT_EQ(filter_not_in(t, "S", {Cell("Учится")}).row_count(), 3u);
  EXPECT_EQ(filter_contains(t, "S", "Отчисл").row_count(), 2u);
  // Rows 0 and 1 go; the empty cell in row 2 contains nothing and stays, which makes 2 the first
  // remaining label.
  const Table rest = filter_not_contains(t, "S", "Отчисл");
  EXPECT_EQ(rest.row_count(), 2u);
  EXPECT_EQ(rest.label(0), Cell::of_int(2)) << "filters keep the original labels";
}

TEST(Table, UniqueValuesAndCountsInOrderOfFirstAppearance) {
  const Table t = make({"V"}, {{Cell("б")}, {Cell()}, {Cell("а")}, {Cell("б")}, {Cell()}});
  EXPECT_EQ(texts(unique_values(t, "V")), (std::vector<std::string>{"б", "nan", "а"}));
  // The empty cells are left out here, though `unique_values` lists them: two counted values
  // against three unique ones.
  const auto counts = value_counts(t, "V");
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].first, Cell("б"));
  EXPECT_EQ(counts[0].second, 2u);
}

TEST(Table, GroupByOrdersNumbersThenTextsAndAggregates) {
  const Table t = make({"K", "V"}, {{Cell("б"), Cell::of_int(1)},
                                   {Cell::of_int(10), Cell::of_int(2)},
                                   {Cell("А"), Cell()},
                                   {Cell::of_int(2), Cell::of_int(3)},
                                   {Cell("б"), Cell::of_int(5)},
                                   {Cell(), Cell::of_int(100)}});
  // Six rows give four groups: "б" occurs twice, and the row with the empty key is dropped, so its
  // 100 must not turn up in any aggregate.
  const Table count = group_by(t, "K", "V", Aggregate::Count);
  ASSERT_EQ(count.row_count(), 4u);
  std::vector<std::string> keys;
  for (std::size_t r = 0; r < count.row_count(); ++r) keys.push_back(count.label(r).to_text());
  EXPECT_EQ(keys, (std::vector<std::string>{"2", "10", "А", "б"}));
  // Count takes only filled cells, hence 0 for "А", whose one value is empty. Size, checked below,
  // counts rows and gives 1 for the same group.
  EXPECT_EQ(texts(count.cells("V")), (std::vector<std::string>{"1", "1", "0", "2"}));
  EXPECT_EQ(count.label_name(), std::optional<std::string>("K"));
  EXPECT_EQ(texts(group_by(t, "K", "V", Aggregate::Size).cells("V")), (std::vector<std::string>{"1", "1", "1", "2"}));
  // Row 3 is the group "б" with the values 1 and 5: sum 6 and, halfway between them, 3.0 for both
  // mean and median. Those two are real cells even when the result is whole.
  EXPECT_EQ(group_by(t, "K", "V", Aggregate::Sum).at(3, 0), Cell::of_int(6));
  EXPECT_EQ(group_by(t, "K", "V", Aggregate::Mean).at(3, 0), Cell::of_real(3.0));
  EXPECT_EQ(group_by(t, "K", "V", Aggregate::Median).at(3, 0), Cell::of_real(3.0));
  EXPECT_EQ(group_by(t, "K", "V", Aggregate::Max).at(3, 0), Cell::of_int(5));
  EXPECT_EQ(group_by(t, "K", "V", Aggregate::Min).at(3, 0), Cell::of_int(1));
}

TEST(Table, LeftJoinByLabelKeepsLeftOrder) {
  const Table t = make({"K", "V"}, {{Cell("б"), Cell::of_int(1)}, {Cell("а"), Cell::of_int(2)}, {Cell("б"), Cell::of_int(3)}});
  Table left = group_by(t, "K", "V", Aggregate::Count, "Количество");
  Table right = group_by(t, "K", "V", Aggregate::Sum, "Сумма");
  // The sums are 2 for "а" and 4 for "б", so descending order puts "б" first. A join by row
  // position would now give "а" the 4; only matching by label passes.
  sort_rows(right, "Сумма", true);
  const Table joined = left_join_by_label(left, right);
  EXPECT_EQ(joined.column_names(), (std::vector<std::string>{"Количество", "Сумма"}));
  EXPECT_EQ(joined.label(0), Cell("а"));
  EXPECT_EQ(joined.at(0, "Сумма"), Cell::of_int(2));
  EXPECT_EQ(joined.at(1, "Сумма"), Cell::of_int(4));
}

TEST(Table, SortIsStable) {
  Table t = make({"K", "N"}, {{Cell("б"), Cell("1")}, {Cell("а"), Cell("2")}, {Cell("б"), Cell("3")}, {Cell("а"), Cell("4")}});
  sort_rows(t, "K");
  EXPECT_EQ(texts(t.cells("N")), (std::vector<std::string>{"2", "4", "1", "3"}));
  // Descending order swaps the groups but not the rows inside them: 1 still precedes 3. Sorting
  // upwards and reversing the result would fail here.
  sort_rows(t, "K", true);
  EXPECT_EQ(texts(t.cells("N")), (std::vector<std::string>{"1", "3", "2", "4"}));
}

TEST(Table, ConvertToTextAppliesTheMidnightDateColumnRule) {
  const DateTime midnight = DateTime::from_date(2005, 3, 14);
  const DateTime noon = DateTime::from_parts({2005, 3, 14, 12});
  Table t = make({"D", "M", "X"}, {{Cell(midnight), Cell(noon), Cell(midnight)},
                                    {Cell(), Cell(), Cell::of_real(17.0)}});
  // D holds nothing but midnights and an empty cell, so it loses the time and the gap becomes
  // "NaT". One noon in M, or one number in X, is enough to keep the full form for the column.
  convert_all_to_text(t);
  EXPECT_EQ(texts(t.cells("D")), (std::vector<std::string>{"2005-03-14", "NaT"}));
  EXPECT_EQ(texts(t.cells("M")), (std::vector<std::string>{"2005-03-14 12:00:00", "nan"}));
  EXPECT_EQ(texts(t.cells("X")), (std::vector<std::string>{"2005-03-14 00:00:00", "17.0"}));
  // With no date in it, a column of empty cells doesn't count as a date column, so the text is
  // "nan" and not "NaT".
  Table empty_only = make({"E"}, {{Cell()}});
  convert_to_text(empty_only, "E");
  EXPECT_EQ(empty_only.at(0, 0), Cell("nan"));
}

TEST(Table, MapReplacesEachCell) {
  Table t = make({"A", "B"}, {{Cell("x"), Cell("y")}});
  map_columns(t, {"A", "B"}, [](const Cell& c) { return Cell(c.as_text() + "!"); });
  EXPECT_EQ(t.at(0, "B"), Cell("y!"));
}

TEST(ErrorTable, HasItsFourColumns) {
  ErrorTable errors;
  errors.add("Группа 1", "", "ФИО;Пол", "Описание");
  EXPECT_EQ(errors.table().column_names(),
            (std::vector<std::string>{"Название файла", "Название листа", "Значение ошибки", "Описание ошибки"}));
  EXPECT_TRUE(errors.table().at(0, 1).is_empty());
  EXPECT_EQ(errors.table().at(0, 2), Cell("ФИО;Пол"));
}

TEST(SheetMap, KeepsInsertionOrderAndReplacesInPlace) {
  SheetMap map;
  map.set("B", Table({"x"}));
  map.set("A", Table({"y"}));
  // Setting a known name again swaps the table but keeps its place, so "B" stays ahead of "A".
  map.set("B", Table({"z"}));
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].first, "B");
  EXPECT_EQ(map[0].second.column_name(0), "z");
  EXPECT_EQ(map[1].first, "A");
}

// Typed numbers count from 1 and positions from 0, so 4 becomes 3, while 0 stays 0 and "0,1" gives
// position 0 twice. A semicolon doesn't separate: "15;8" is read as 158 and gives 157. Letters and
// empty parts are dropped.
TEST(PrepareEntryStr, TypedColumnLists) {
  struct Case {
    const char* raw;
    std::vector<long long> positions;
  } cases[] = {
      {"4,15,8", {3, 14, 7}},
      {"4. 15;8", {3, 157}},
      {"0", {0}},
      {"1", {0}},
      {"0,1", {0, 0}},
      {"", {}},
      {" ,, ", {}},
      {"колонка 3", {2}},
      {"3,,8,", {2, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(prepare_entry_str(c.raw), c.positions) << c.raw;
}

}  // namespace
}  // namespace tarvena
