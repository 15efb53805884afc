/*
 * Checks the comparison of two workbooks, from the files on disk to the sheets of the result, and
 * below that the two functions that normalise a date cell and measure a difference. The fixture
 * owns a temporary folder, a fixed clock and a reporter; a case writes its input files there, runs
 * the comparison and reads the result workbook back. Refused input has to end in a message with
 * the output folder still empty. The last two cases need no files.
 */
#include "tools/diff_tables.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/clock.h"
#include "run/conventions.h"
#include "run/diff_tables_tab.h"
#include "support/tab_runs.h"
#include "tools/tools_fixtures.h"

namespace tarvena::tools {
namespace {

using testing::Rows;

const std::vector<std::string> kHeader = {"ФИО", "Дата_рождения", "Сумма", "Группа"};
// The "nan" is the text form of an empty cell: the message quotes the value it refuses, and an
// empty date is refused like a malformed one.
const std::string kBadEmptyDate = "Некорректный формат даты - nan, проверьте лишние пробелы,наличие точек";
const std::string kFirst = "Первая таблица";
const std::string kSecond = "Вторая таблица";

class TableDifference : public ::testing::Test {
 protected:
  // The output folder has to be there before a run, since a folder that doesn't exist is an error
  // of its own, checked further down.
  void SetUp() override { std::filesystem::create_directories(out()); }
  std::filesystem::path first() const { return dir_ / "Первый.xlsx"; }
  std::filesystem::path second() const { return dir_ / "Второй.xlsx"; }
  std::filesystem::path out() const { return dir_ / "out"; }
  // The time in the name is that of `clock_`; the two have to be changed together.
  std::filesystem::path result() const { return out() / "Разница между 2 таблицами 10_20_30.xlsx"; }

  // Six rows: the same; a number changed; the same date as text and as a date cell with a
  // group changed; an empty date against a date with 0 against 5; a comma number; an empty
  // cell filled.
  void write_pair() {
    testing::write_table(first(), kHeader,
                         {{"Иванов", "01.01.2005", "7", "А"},
                          {"Петров", "02.02.2005", "10", "А"},
                          {"Сидоров", "25.12.2024", "3", "А"},
                          {"Орлов", Cell(), "0", "А"},
                          {"Львов", "03.03.2005", "1,5", Cell()},
                          {"Зайцев", "04.04.2005", "8", Cell()}});
    testing::write_table(second(), kHeader,
                         {{"Иванов", "01.01.2005", "7", "А"},
                          {"Петров", "02.02.2005", "12", "А"},
                          {"Сидоров", DateTime::from_date(2024, 12, 25), "3", "Б"},
                          {"Орлов", DateTime::from_date(2005, 2, 1), "5", "А"},
                          {"Львов", "03.03.2005", "2", Cell()},
                          {"Зайцев", "04.04.2005", "8", "В"}});
  }

  testing::TempDir dir_;
  // Held as a member so that the time stays fixed for the whole case, including later calls of
  // `result`.
  FixedClockScope clock_{DateTime::from_parts({2024, 9, 1, 10, 20, 30})};
  CollectingReporter reporter_;
};

TEST_F(TableDifference, WritesTheDifferingCellsByColumnByRowAndWithMeasures) {
  write_pair();
  find_table_difference(first(), second(), out(), reporter_);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{std::string(difference_messages::kDone)});
  ASSERT_TRUE(std::filesystem::exists(result()));
  EXPECT_EQ(list_sheets(result()), (std::vector<std::string>{"По колонкам", "По строкам", "Значение разницы"}));
  // Row numbers are those of the sheet, where the header is row 1, so Петров, the second record,
  // is row 3. Иванов is equal in both files and missing here, as is the column ФИО, which never
  // differs. A cell that agrees stays blank even when its neighbour in the row differs.
  EXPECT_EQ(testing::sheet_rows(result(), "По колонкам"),
            (Rows{{"", "Дата_рождения", "", "Сумма", "", "Группа", ""},
                  {"", kFirst, kSecond, kFirst, kSecond, kFirst, kSecond},
                  {"№ строки", "", "", "", "", "", ""},
                  {"3", "", "", "10", "12", "", ""},
                  {"4", "", "", "", "", "А", "Б"},
                  {"5", kBadEmptyDate, "01.02.2005", "0", "5", "", ""},
                  {"6", "", "", "1,5", "2", "", ""},
                  {"7", "", "", "", "", "", "В"}}));
  // The same differences with two lines per row, one for each table. The number stands only on the
  // first of them and reads back blank on the second.
  EXPECT_EQ(testing::sheet_rows(result(), "По строкам"),
            (Rows{{"", "", "Дата_рождения", "Сумма", "Группа"},
                  {"№ строки", "Таблица", "", "", ""},
                  {"3", kFirst, "", "10", ""},
                  {"", kSecond, "", "12", ""},
                  {"4", kFirst, "", "", "А"},
                  {"", kSecond, "", "", "Б"},
                  {"5", kFirst, kBadEmptyDate, "0", ""},
                  {"", kSecond, "01.02.2005", "5", ""},
                  {"6", kFirst, "", "1,5", ""},
                  {"", kSecond, "", "2", ""},
                  {"7", kFirst, "", "", ""},
                  {"", kSecond, "", "", "В"}}));
  const Rows measures = testing::sheet_rows(result(), "Значение разницы");
  // Three heading rows and five differing rows. The first difference is in sheet row 3, so below
  // the headings the index into `measures` equals the row number.
  ASSERT_EQ(measures.size(), 8u);
  EXPECT_EQ(measures[0], (std::vector<std::string>{"", "Дата_рождения", "", "", "", "", "Сумма", "", "", "", "", "Группа",
                                                    "", "", "", ""}));
  // Each source column takes five places after the row number: both values, the difference, the
  // share and the change. Places 1 to 5 belong to the date, so the slices starting at 6 below are
  // those of Сумма.
  EXPECT_EQ(measures[1][3], "Разница между первым и вторым значением");
  EXPECT_EQ(measures[1][4], "% второго от первого значения");
  EXPECT_EQ(measures[1][5], "Изменение в процентах");
  // Row 3: 10 against 12; row 5: 0 against 5; row 6: a comma is no decimal point. (Whole
  // numbers read back as integers.)
  EXPECT_EQ(std::vector<std::string>(measures[3].begin() + 6, measures[3].begin() + 11),
            (std::vector<std::string>{"10", "12", "2", "120", "20"}));
  EXPECT_EQ(std::vector<std::string>(measures[5].begin() + 6, measures[5].begin() + 11),
            (std::vector<std::string>{"0", "5", "5", "", ""}));
  EXPECT_EQ(std::vector<std::string>(measures[6].begin() + 6, measures[6].begin() + 11),
            (std::vector<std::string>{"1,5", "2", "", "", ""}));
}

TEST_F(TableDifference, IdenticalTablesGiveTheNoDifferenceSheet) {
  write_pair();
  // The same path is given twice, so nothing can differ and the second file plays no part.
  find_table_difference(first(), first(), out(), reporter_);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{std::string(difference_messages::kDone)});
  // Without differences the other two sheets aren't written at all, and this one holds a single
  // sentence.
  EXPECT_EQ(list_sheets(result()), std::vector<std::string>{"По колонкам"});
  EXPECT_EQ(testing::sheet_rows(result(), "По колонкам"), (Rows{{"", "Отличий в таблицах не найдено"}}));
}

TEST_F(TableDifference, TablesWithoutRowsWarnAndWriteNothing) {
  testing::write_table(first(), kHeader, {});
  find_table_difference(first(), first(), out(), reporter_);
  EXPECT_EQ(reporter_.messages(), (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                                         std::string(difference_messages::kNoRows)}}));
  EXPECT_TRUE(std::filesystem::is_empty(out()));
}

TEST_F(TableDifference, TablesOfOtherShapeOrHeadersAreRefusedBeforeWriting) {
  // All rows are alike, so the cases can differ only in their size and their headers.
  const auto rows_of = [](std::size_t count) {
    std::vector<std::vector<Cell>> rows(count, std::vector<Cell>{"1", "2", "3", "4", "5"});
    return rows;
  };
  const std::vector<std::string> five = {"A", "B", "C", "D", "E"};
  struct Case {
    std::vector<std::string> header1, header2;
    std::size_t rows1, rows2;
    std::string message;
  };
  // The row count, the column count and the names are each refused on their own. The third case
  // lists C and E, the names of the first table that the second lacks, but not X and Y, which are
  // new in the second. The order counts too: the same names reversed are refused with all five
  // listed, even C, whose place is the same.
  const std::vector<Case> cases = {
      {five, five, 30, 31, difference_messages::shape_mismatch(30, 5, 31, 5)},
      {five, {"A", "B", "C", "D"}, 3, 3, difference_messages::shape_mismatch(3, 5, 3, 4)},
      {five, {"A", "B", "X", "D", "Y"}, 3, 3,
       "Названия колонок в сравниваемых таблицах отличаются\nКолонок:{'C', 'E'}  нет во второй таблице !!!\n"
       "Сделайте названия колонок одинаковыми."},
      {five, {"E", "D", "C", "B", "A"}, 3, 3,
       "Названия колонок в сравниваемых таблицах отличаются\nКолонок:{'A', 'B', 'C', 'D', 'E'}  нет во второй "
       "таблице !!!\nСделайте названия колонок одинаковыми."},
  };
  for (const auto& c : cases) {
    testing::write_table(first(), c.header1, rows_of(c.rows1));
    std::vector<std::vector<Cell>> rows2 = rows_of(c.rows2);
    // Cuts the rows to the width of the second header, which has four names in the second case
    // against five cells from `rows_of`.
    for (auto& row : rows2) row.resize(c.header2.size());
    testing::write_table(second(), c.header2, rows2);
    CollectingReporter reporter;
    find_table_difference(first(), second(), out(), reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{c.message});
    EXPECT_TRUE(reporter.texts(MessageKind::Info).empty());
    EXPECT_TRUE(std::filesystem::is_empty(out()));
  }
}

TEST_F(TableDifference, UnreadableFilesAndMissingSelectionsEndWithTheirMessage) {
  write_pair();
  const auto text_file = dir_ / "текст.xlsx";
  std::ofstream(text_file) << "не таблица";
  // A text file under a workbook's name and a path with no file behind it end in the same message.
  for (const auto& bad : {text_file, dir_ / "нет.xlsx"}) {
    CollectingReporter reporter;
    find_table_difference(first(), bad, out(), reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(difference_messages::kUnreadable)});
  }
  // A folder that doesn't exist and an empty path are treated alike.
  for (const auto& folder : {dir_ / "нет папки", std::filesystem::path()}) {
    CollectingReporter reporter;
    testing::run_as_tab("diff_tables", reporter, [&] { find_table_difference(first(), second(), folder, reporter); });
    EXPECT_EQ(reporter.texts(MessageKind::Error),
              std::vector<std::string>{std::string(difference_messages::kPathNotFound)});
  }
  // Covers both loops above: neither an unreadable table nor a bad folder may leave anything in
  // the valid output folder.
  EXPECT_TRUE(std::filesystem::is_empty(out()));

  // The second file is left out on purpose. Below, the same input with only that key added runs
  // through, which shows that the missing key alone caused the refusal.
  run::TabInput input;
  input.selections["first_file"] = to_utf8(first());
  input.selections["out_folder"] = to_utf8(out());
  CollectingReporter refused;
  run::run_handler(run::processing_diff_tables, input, refused);
  EXPECT_EQ(refused.texts(MessageKind::Error),
            std::vector<std::string>{std::string(difference_messages::kMissingSelection)});
  input.selections["second_file"] = to_utf8(second());
  run::run_handler(run::processing_diff_tables, input, reporter_);
  EXPECT_TRUE(std::filesystem::exists(result()));
}

TEST(DifferenceDateCell, DateCellsBecomeDottedDatesOrTheIncorrectDateText) {
  // A text with the year first and a midnight time gives the same dotted date as one already
  // dotted. Blanks aren't trimmed: the date with a trailing space is refused and quoted with its
  // space. The filler for a missing status has a text of its own and doesn't count as a bad date.
  const std::vector<std::pair<Cell, std::string>> cases = {
      {Cell("2024-12-25 00:00:00"), "25.12.2024"},
      {Cell("25.12.2024"), "25.12.2024"},
      {Cell("Нет статуса"), "Не заполнено"},
      {Cell("31.02.2024"), "Некорректный формат даты - 31.02.2024, проверьте лишние пробелы,наличие точек"},
      {Cell("25.12.2024 "), "Некорректный формат даты - 25.12.2024 , проверьте лишние пробелы,наличие точек"},
      {Cell(), kBadEmptyDate},
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(difference_date_cell(cell).to_text(), expected) << cell.to_text();
}

TEST(DifferenceMeasuresOf, NumbersWithAPointOnlyAndNoDivisionByZero) {
  struct Case {
    std::string a, b;
    std::optional<double> absolute, share, change;
  };
  // The difference has no sign, the share is b / a * 100, and the change is measured against a: 10
  // and 12 give 2, 120 and 20, while 2.5 and -2.5 give 5, -100 and -200. A zero as first value
  // leaves only the difference. Blanks around a number are accepted, a decimal comma is not.
  const std::vector<Case> cases = {
      {"10", "12", 2.0, 120.0, 20.0},
      {"0", "5", 5.0, std::nullopt, std::nullopt},
      {"1,5", "2", std::nullopt, std::nullopt, std::nullopt},
      {"abc", "2", std::nullopt, std::nullopt, std::nullopt},
      {"10000", "7", 9993.0, 0.06999999999999999, -99.92999999999999},
      {" 2.5 ", "-2.5", 5.0, -100.0, -200.0},
  };
  for (const auto& c : cases) {
    const DifferenceMeasures m = difference_measures(c.a, c.b);
    // The doubles are compared exactly, so the order of the arithmetic matters: 7 against 10000
    // has to give 0.06999999999999999 and not 0.07. An absent value equals only another absent
    // one.
    EXPECT_EQ(m.absolute, c.absolute) << c.a << " " << c.b;
    EXPECT_EQ(m.share, c.share) << c.a << " " << c.b;
    EXPECT_EQ(m.change, c.change) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace tarvena::tools
