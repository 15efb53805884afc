// One reconciliation sheet: required cells, the period and SNILS rules, the duplicate and
// manual-check blocks, the SNILS comparison and the two summaries.
#include <gtest/gtest.h>

#include "reconcile_fixture.h"
#include "rules/rule_cases.h"

namespace tarvena::registers {
namespace {

using namespace testing_reconcile;
using testing_rules::T;

const std::string kA = "11111111111";
const std::string kB = "22222222222";

// The source row numbers listed in the first column of a block table ("" for a separator).
std::vector<std::string> numbers(const Table& block) {
  std::vector<std::string> out;
  // A separator is a row of empty cells, so its "" in an expected list shows where one person's
  // block ends.
  for (const Cell& cell : block.column(0).cells) out.push_back(cell.is_empty() ? "" : cell.to_text());
  return out;
}

// The header takes row 1, so element i of the vector is sheet row i + 2. A person enters the
// manual block only with an exact duplicate: rows 2 and 4 qualify kA, whose rows 2 and 5 then
// share code and period with amounts 100 and 250. Rows 3 and 6 of kB also share them, but without
// an exact duplicate they stay out.
TEST(ReconcileSheet, DuplicatesThenManualCheckOfTheSamePerson) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({
      assignment(kA, 100),                                          // row 2
      assignment(kB, 100),                                          // row 3
      assignment(kA, 100),                                          // row 4: duplicate of row 2
      assignment(kA, 250),                                          // row 5: same period, another amount
      assignment(kB, 300),                                          // row 6: B has no exact duplicate
      with(assignment(kA, 250), {{"Код ЛМСЗ", Cell::of_int(1002)}}),  // row 7: another measure
  }));
  EXPECT_EQ(numbers(result.duplicates), (std::vector<std::string>{"2", "4", ""}));
  // Repeats removed: row 2 stands for both; row 5 shares its code and period.
  EXPECT_EQ(numbers(result.manual), (std::vector<std::string>{"2", "5", ""}));
  EXPECT_EQ(result.duplicates.column_name(0), "№ строки дубликата");
  EXPECT_EQ(result.manual.column_name(0), "№ строки ручная проверка");
  EXPECT_EQ(result.duplicates.column_count(), 19u);
  EXPECT_EQ(result.duplicates.at(0, "СНИЛС"), T(kA));
  for (std::size_t c = 0; c < result.duplicates.column_count(); ++c) EXPECT_TRUE(result.duplicates.at(2, c).is_empty());
}

// kB's block leads although kA is the smaller SNILS; kB is also the person met first in the sheet.
// A person gets one block and one separator, however many groups of duplicates it holds. In kA's
// block the text 01.01.2024 comes after the date 1 September 2024, although it names an earlier
// day.
TEST(ReconcileSheet, BlocksAreOrderedByPersonThenByPeriodStart) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({
      with(assignment(kB, 50), {{"Период назначения С", date(2024, 10, 1)}}),     // 2
      with(assignment(kA, 10), {{"Период назначения С", T("01.01.2024")}}),      // 3: text after dates
      with(assignment(kA, 10), {{"Период назначения С", date(2024, 9, 1)}}),     // 4
      with(assignment(kA, 10), {{"Период назначения С", T("01.01.2024")}}),      // 5
      with(assignment(kA, 10), {{"Период назначения С", date(2024, 9, 1)}}),     // 6: equal dates keep their order
      with(assignment(kB, 50), {{"Период назначения С", date(2024, 10, 1)}}),    // 7
      with(assignment(kA, 10), {{"Период назначения С", date(2024, 3, 1)}}),     // 8: no duplicate
  }));
  EXPECT_EQ(numbers(result.duplicates), (std::vector<std::string>{"2", "7", "", "4", "6", "3", "5", ""}));
  // With repeats removed, kA keeps rows 3, 4 and 8, each with its own period start, and kB keeps
  // one row, so no two rows share a code and period.
  EXPECT_EQ(result.manual.row_count(), 0u);
}

TEST(ReconcileSheet, SameCodeAndPeriodWithoutAnExactDuplicateIsNoManualCase) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({assignment(kA, 100), assignment(kA, 200)}));
  // A separator counts as a row, so 0 also shows that none is written when there is no block.
  EXPECT_EQ(result.duplicates.row_count(), 0u);
  EXPECT_EQ(result.manual.row_count(), 0u);
}

// Bad amounts leave the duplicate search and the sums, not the processed table. Rows 2 and 3 hold
// the same text and yet form no pair, while " 1500,50 " is trimmed, read with its decimal comma as
// 1500.5 and matched with the number in row 6.
TEST(ReconcileSheet, AmountsThatAreNotNumbersAreLeftOutAndReported) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({
      with(assignment(kA, 0), {{"Сумма", T("сто")}}),     // 2
      with(assignment(kA, 0), {{"Сумма", T("сто")}}),     // 3: would be a duplicate of row 2
      with(assignment(kA, 0), {{"Сумма", Cell()}}),       // 4
      with(assignment(kA, 0), {{"Сумма", T(" 1500,50 ")}}),  // 5: a decimal typed as text
      assignment(kA, 1500.5),                             // 6: the same amount as a number
  }));
  ASSERT_EQ(result.bad_amounts.size(), 3u);
  EXPECT_EQ(result.bad_amounts[0].source_row, 2);
  EXPECT_EQ(result.bad_amounts[0].value, "сто");
  EXPECT_EQ(result.bad_amounts[2].source_row, 4);
  // An empty amount is reported with the text that the required-cell step puts in its place, not
  // as an empty string.
  EXPECT_EQ(result.bad_amounts[2].value, "Ошибка: Ячейка не заполнена");
  EXPECT_EQ(numbers(result.duplicates), (std::vector<std::string>{"5", "6", ""}));
  // The sums hold only the two numeric rows.
  ASSERT_EQ(result.by_period.row_count(), 2u);
  // 1500.5 + 1500.5 = 3001 in the only group; the second row is the total.
  EXPECT_EQ(result.by_period.at(0, "Сумма"), Cell::of_real(3001));
  EXPECT_EQ(result.processed.at(0, "Сумма"), T("сто"));
}

TEST(ReconcileSheet, SnilsPeriodAndTheComparisonWithTheReasonSnils) {
  struct Case {
    Cell snils;
    Cell reason;
    Cell processed;
    std::string different;
  };
  const std::string not_filled = "Не заполнен СНИЛС лица основания";
  // A person's SNILS given as a number is padded on the left to eleven digits, so 1234567890
  // becomes 01234567890. The reason SNILS loses its braces but keeps its dashes, and as a number
  // it gets no padding, so two equal reals still count as different. An empty cell and {NULL} both
  // mean not filled.
  const std::vector<Case> cases = {
      {T("123-456-789 01"), T("12345678901"), T("12345678901"), "СНИЛС одинаковые"},
      {T("12345678901"), T("{12345678901}"), T("12345678901"), "СНИЛС одинаковые"},
      // The processed SNILS has digits only.
      {T("123-456-789 01"), T("{123-456-789 01}"), T("12345678901"), "Отличаются СНИЛС"},
      {Cell::of_int(1234567890), T("01234567890"), T("01234567890"), "СНИЛС одинаковые"},
      // Read as a real (the column had an empty cell): still the number's digits.
      {Cell::of_real(1234567890), Cell::of_real(1234567890), T("01234567890"), "Отличаются СНИЛС"},
      {T("12345678901"), Cell(), T("12345678901"), not_filled},
      {T("12345678901"), T("{NULL}"), T("12345678901"), not_filled},
      // Guarded: the required-cell message stays.
      {Cell(), T("12345678901"), T("Ошибка: Ячейка не заполнена"), "Отличаются СНИЛС"},
  };
  std::vector<std::map<std::string, Cell>> rows;
  for (const auto& c : cases) rows.push_back(with(assignment("x", 1), {{"СНИЛС", c.snils}, {"СНИЛС лица основания", c.reason}}));
  const ReconciledSheet result = reconcile_sheet(reconciliation_table(rows));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(result.processed.at(i, "СНИЛС"), cases[i].processed);
    EXPECT_EQ(result.processed.at(i, "Разные СНИЛС"), T(cases[i].different));
  }
  // Positions count from 0 in the processed table, so 7 is the last case, found in sheet row 9. A
  // mere difference, as in cases 2 and 4, is no SNILS error.
  EXPECT_EQ(result.snils_errors, (std::vector<std::size_t>{7}));
  EXPECT_EQ(result.processed.column_name(0), "№ строки в исходном файле");
  EXPECT_EQ(result.processed.at(7, 0), Cell::of_int(9));
  EXPECT_EQ(result.processed.column_name(19), "Разные СНИЛС");
}

// Spaces inside the text go as well as those around it, so " 31.12 .2024 " ends as 31.12.2024. An
// empty cell and a cell of spaces get different messages.
TEST(ReconcileSheet, RequiredCellsAndPeriodEnd) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({
      assignment(kA, 1),
      with(assignment(kA, 2), {{"Период назначения ПО", T(" 31.12 .2024 ")}, {"Внешний UUID", Cell()}}),
      with(assignment(kA, 3), {{"Период назначения ПО", T("   ")}, {"СНИЛС лица основания", Cell()}}),
      with(assignment(kA, 4), {{"Период назначения ПО", Cell()}}),
  }));
  const Table& t = result.processed;
  EXPECT_EQ(t.at(0, "Период назначения ПО"), Cell(DateTime::from_date(2024, 12, 31)))
      << "a date cell stays a date, its time's space untouched";
  EXPECT_EQ(t.at(1, "Период назначения ПО"), T("31.12.2024"));
  EXPECT_EQ(t.at(1, "Внешний UUID"), T("Ошибка: Ячейка не заполнена"));
  EXPECT_EQ(t.at(2, "Период назначения ПО"), T("Ошибка: ячейка заполнена только пробельными символами"));
  EXPECT_TRUE(t.at(2, "СНИЛС лица основания").is_empty());  // not required
  EXPECT_EQ(t.at(3, "Период назначения ПО"), T("Ошибка: Ячейка не заполнена"));
  // Positions from 0 again, and only for the period end: row 1 also has an error, but in its UUID,
  // so it is not listed.
  EXPECT_EQ(result.period_errors, (std::vector<std::size_t>{2, 3}));
}

// Стипендия from 1 September is 50 + 30 = 80 over both persons and from 1 October 100 + 5 = 105;
// with 20 for Питание the total is 205.
TEST(ReconcileSheet, SumsByMeasureAndPeriodAndByPerson) {
  const ReconciledSheet result = reconcile_sheet(reconciliation_table({
      with(assignment(kB, 100), {{"Период назначения С", date(2024, 10, 1)}}),
      assignment(kB, 50),
      with(assignment(kA, 20), {{"Наименование ЛМСЗ", T("Питание")}}),
      assignment(kA, 30),
      with(assignment(kA, 5), {{"Период назначения С", date(2024, 10, 1)}}),
  }));
  const Table& period = result.by_period;
  EXPECT_EQ(period.column_names(), (std::vector<std::string>{"Наименование ЛМСЗ", "Период назначения С", "Сумма"}));
  EXPECT_EQ(period.cells("Наименование ЛМСЗ"),
            (std::vector<Cell>{T("Питание"), T("Стипендия"), T("Стипендия"), T("Итого")}));
  EXPECT_EQ(period.cells("Период назначения С"),
            (std::vector<Cell>{date(2024, 9, 1), date(2024, 9, 1), date(2024, 10, 1), Cell()}));
  EXPECT_EQ(period.cells("Сумма"),
            (std::vector<Cell>{Cell::of_real(20), Cell::of_real(80), Cell::of_real(105), Cell::of_real(205)}));

  const Table& snils = result.by_snils;
  EXPECT_EQ(snils.column_names(),
            (std::vector<std::string>{"СНИЛС", "Период назначения С", "Наименование ЛМСЗ", "Сумма"}));
  // Persons stand in SNILS order here, kA first, although the sheet begins with kB.
  EXPECT_EQ(snils.cells("СНИЛС"), (std::vector<Cell>{T(kA), T(kA), T(kA), T(kB), T(kB), T("Итого")}));
  EXPECT_EQ(snils.cells("Наименование ЛМСЗ"),
            (std::vector<Cell>{T("Питание"), T("Стипендия"), T("Стипендия"), T("Стипендия"), T("Стипендия"), Cell()}));
  // Splitting by person turns 80 into 30 and 50, and 105 into 5 and 100, so the total has to equal
  // that of the other summary.
  EXPECT_EQ(snils.cells("Сумма"), (std::vector<Cell>{Cell::of_real(20), Cell::of_real(30), Cell::of_real(5),
                                                     Cell::of_real(50), Cell::of_real(100), Cell::of_real(205)}));
}

}  // namespace
}  // namespace tarvena::registers
