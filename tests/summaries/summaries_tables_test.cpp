// The tables behind the summary workbooks, built from small general tables laid out as the
// report run holds them at each step.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/summaries.h"

namespace tarvena {
namespace {

// The kind matters to the expected texts: a real 5 prints as "5.0", an integer zero as "0".
Cell I(std::int64_t v) { return Cell::of_int(v); }
Cell R(double v) { return Cell::of_real(v); }

std::vector<std::string> texts_of_column(const Table& t, std::size_t column) {
  std::vector<std::string> out;
  for (const auto& c : t.column(column).cells) out.push_back(c.to_text());
  return out;
}

// Names are taken in the map's own order, so comparing them checks the order of the sheets as well
// as their presence.
std::vector<std::string> sheet_names(const SheetMap& sheets) {
  std::vector<std::string> out;
  for (const auto& [name, table] : sheets) out.push_back(name);
  return out;
}

// ---- convert_number ---------------------------------------------------------------------

TEST(ConvertNumber, DecimalTextsBecomeRealsEverythingElseIntegerZero) {
  struct Case {
    Cell in;
    Cell out;
  };
  // Outer white space is ignored, but the rest must be one complete decimal number with a point. A
  // decimal comma, a space between digits, a lone exponent, inf and nan all give zero, and so does
  // 1e400, which is beyond the range of a double. A number is always returned as a real, even from
  // the integer cell 5, so an integer zero marks input that was not a number.
  const std::vector<Case> cases = {
      {Cell("10"), R(10)},          {Cell(" 2.5 "), R(2.5)},     {Cell("1e3"), R(1000)},
      {Cell("-3"), R(-3)},          {Cell("+4"), R(4)},          {Cell(".5"), R(0.5)},
      {Cell("5."), R(5)},           {Cell("\t7\n"), R(7)},       {Cell(""), I(0)},
      {Cell("пять"), I(0)},         {Cell("5,5"), I(0)},         {Cell("1 000"), I(0)},
      {Cell("inf"), I(0)},          {Cell("nan"), I(0)},         {Cell("1e400"), I(0)},
      {Cell("e3"), I(0)},           {Cell("1e"), I(0)},          {Cell("."), I(0)},
      {Cell(), I(0)},               {I(5), R(5)},                {R(2.5), R(2.5)},
  };
  for (const auto& c : cases) {
    const Cell got = convert_number(c.in);
    // The kind is compared besides the text because a text cell "0" would print just like the
    // integer zero.
    EXPECT_EQ(got.kind(), c.out.kind()) << c.in.to_text();
    EXPECT_EQ(got.to_text(), c.out.to_text()) << c.in.to_text();
  }
}

// ---- counting columns ---------------------------------------------------------------------

TEST(CountingSummary, TextsAndEmptyCellsCountAsZeroRows) {
  Table t({"Файл", "ФИО", "Подсчет_Часы"});
  t.append_row({"Б", "Иванов", "10"});
  t.append_row({"А", "Петров", ""});
  t.append_row({"Б", "Сидоров", "2.5"});
  t.append_row({"Б", "Котов", "пять"});
  t.append_row({"Б", "Попов", ""});

  // The column still holds texts at this point, so the numbers have to be converted as part of
  // building the summary.
  const SheetMap sheets = svod_counting_tables(t, "Файл", {"Подсчет_Часы"});
  ASSERT_EQ(sheet_names(sheets), std::vector<std::string>{"Подсчет_Часы"});
  const Table& s = sheets[0].second;
  EXPECT_EQ(s.column_names(), (std::vector<std::string>{"Файл", "Среднее", "Сумма", "Медиана", "Минимум",
                                                         "Максимум", "Количество"}));
  ASSERT_EQ(s.row_count(), 2u);
  // Groups come out in ascending order, although Б is met first in the table.
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"А", "Б"}));
  // Б: 10 + 2.5 + 0 + 0 over four rows.
  EXPECT_DOUBLE_EQ(s.at(1, "Сумма").as_number(), 12.5);
  // The blank and the word are not left out of the divisor: 12.5 / 4 = 3.125. Leaving them out
  // would give 6.25.
  EXPECT_DOUBLE_EQ(s.at(1, "Среднее").as_number(), 3.125);
  // The sorted values are 0, 0, 2.5 and 10, and an even count takes the mean of the middle two: (0
  // + 2.5) / 2 = 1.25.
  EXPECT_DOUBLE_EQ(s.at(1, "Медиана").as_number(), 1.25);
  EXPECT_DOUBLE_EQ(s.at(1, "Минимум").as_number(), 0);
  EXPECT_DOUBLE_EQ(s.at(1, "Максимум").as_number(), 10);
  EXPECT_EQ(s.at(1, "Количество").to_text(), "4");
  // А has nothing but an empty cell, yet it stays as a group with one row.
  EXPECT_EQ(s.at(0, "Количество").to_text(), "1");
}

TEST(CountingSummary, AgesComeInNumberOrderWithTheWrongBirthDatesAfter) {
  Table t({"Текущий_возраст", "Подсчет_Баллы"});
  t.append_row({Cell("Ошибочное значение!!!"), R(1)});
  t.append_row({I(18), R(2)});
  t.append_row({I(9), R(3)});
  t.append_row({I(17), R(4)});
  t.append_row({I(9), R(5)});
  const SheetMap sheets = svod_counting_tables(t, "Текущий_возраст", {"Подсчет_Баллы"});
  const Table& s = sheets[0].second;
  // As text, "9" would sort after "17" and "18". Integer ages are compared as numbers, and the
  // error text follows them although it is in the first row.
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"9", "17", "18", "Ошибочное значение!!!"}));
  // Both rows aged 9 fall into one group: 3 + 5 = 8.
  EXPECT_DOUBLE_EQ(s.at(0, "Сумма").as_number(), 8);
}

// ---- list columns --------------------------------------------------------------------------

TEST(ListPieces, SplitAtEveryCommaAndTrimmed) {
  struct Case {
    Cell cell;
    std::vector<std::string> pieces;
  };
  // A comma always separates, so a trailing or doubled one leaves an empty piece that is kept.
  // Only a cell with nothing in it gives no pieces. Trimming touches the ends of a piece, while
  // inner spaces and brackets remain.
  const std::vector<Case> cases = {
      {Cell("Футбол, Шахматы"), {"Футбол", "Шахматы"}},
      {Cell("Футбол,"), {"Футбол", ""}},
      {Cell("А,,Б"), {"А", "", "Б"}},
      {Cell("  ОВЗ (слух) "), {"ОВЗ (слух)"}},
      {Cell(""), {}},
      {Cell(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(list_pieces(c.cell), c.pieces) << c.cell.to_text();
}

// The third row has an empty cell and the fourth a trailing comma. Only the fourth produces the
// empty list value, and the tests below depend on that difference.
Table clubs_table() {
  Table t({"Файл", "Текущий_возраст", "ФИО", "Список_Кружки"});
  t.append_row({"ИТ-1", I(17), "Иванов", "Футбол, Шахматы"});
  t.append_row({"ИТ-2", I(16), "Петров", "Шахматы"});
  t.append_row({"ИТ-1", Cell("Ошибочное значение!!!"), "Сидоров", ""});
  t.append_row({"ИТ-2", I(17), "Котов", "Футбол,"});
  return t;
}

TEST(ListValues, DistinctPiecesAscendingWithTheirCounts) {
  const ListValues values = list_column_values(clubs_table(), {"Список_Кружки"});
  ASSERT_EQ(values.size(), 1u);
  // The empty value sorts before the others, which is why it takes the first column or sheet in
  // the results built from this list.
  EXPECT_EQ(values[0].values, (std::vector<std::string>{"", "Футбол", "Шахматы"}));
  const Table& counts = values[0].counts;
  EXPECT_EQ(counts.column_names(), (std::vector<std::string>{"Показатель", "Значение"}));
  EXPECT_EQ(texts_of_column(counts, 0), (std::vector<std::string>{"", "Футбол", "Шахматы"}));
  // The single empty piece is Котов's trailing comma; Сидоров's blank cell adds nothing.
  EXPECT_EQ(texts_of_column(counts, 1), (std::vector<std::string>{"1", "2", "2"}));
}

// Counts are of pieces, not of students, so one row can add more than one to the same value.
TEST(ListValues, APieceNamedTwiceInOneCellCountsTwice) {
  Table t({"Список_Льготы"});
  t.append_row({"ОВЗ, ОВЗ"});
  const ListValues values = list_column_values(t, {"Список_Льготы"});
  EXPECT_EQ(values[0].counts.at(0, 1).to_text(), "2");
}

TEST(ListDataMap, EachValueGetsTheRowsContainingItLiterally) {
  const Table t = clubs_table();
  // Two steps: the distinct values are collected first, then the table is searched again for each
  // of them.
  const SheetMap data = list_data_map(t, list_column_values(t, {"Список_Кружки"}));
  ASSERT_EQ(sheet_names(data), (std::vector<std::string>{"Кружки_", "Кружки_Футбол", "Кружки_Шахматы"}));
  EXPECT_EQ(data.find("Кружки_")->row_count(), 4u);  // the empty value is in every cell
  // A student with several clubs is repeated on several sheets: Иванов is on this one and on the
  // one for Шахматы.
  EXPECT_EQ(texts_of_column(*data.find("Кружки_Футбол"), 2), (std::vector<std::string>{"Иванов", "Котов"}));
  EXPECT_EQ(texts_of_column(*data.find("Кружки_Шахматы"), 2), (std::vector<std::string>{"Иванов", "Петров"}));
  EXPECT_EQ(data.find("Кружки_Шахматы")->column_names(), t.column_names());
}

TEST(ListDataMap, BracketsInAValueAreLiteralText) {
  Table t({"ФИО", "Список_ОВЗ"});
  t.append_row({"Иванов", "ОВЗ (слух)"});
  t.append_row({"Петров", "ОВЗ слух"});
  t.append_row({"Сидоров", "ОВЗ (слух), ОВЗ (зрение)"});
  const SheetMap data = list_data_map(t, list_column_values(t, {"Список_ОВЗ"}));
  // Read as a regular expression, the brackets would be a group, and "ОВЗ (слух)" would match
  // Петров's "ОВЗ слух" instead of the bracketed texts. Сидоров matches because the value is part
  // of his longer list.
  EXPECT_EQ(texts_of_column(*data.find("ОВЗ_ОВЗ (слух)"), 0), (std::vector<std::string>{"Иванов", "Сидоров"}));
}

TEST(ListSummary, SliceByFileInFirstAppearanceOrderWithTotals) {
  const Table t = clubs_table();
  const ListValues values = list_column_values(t, {"Список_Кружки"});
  const SheetMap sheets = svod_list_tables(t, "Файл", values);
  const Table& s = sheets[0].second;
  // The blank second heading is the empty list value. Headings are the bare values, without the
  // column name.
  EXPECT_EQ(s.column_names(), (std::vector<std::string>{"Файл", "", "Футбол", "Шахматы"}));
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"ИТ-1", "ИТ-2", "Итого"}));
  // A group without the value shows 0, not a blank. Here the one empty piece is Котов's, in ИТ-2,
  // and the last row adds up the column.
  EXPECT_EQ(texts_of_column(s, 1), (std::vector<std::string>{"0", "1", "1"}));
  EXPECT_EQ(texts_of_column(s, 2), (std::vector<std::string>{"1", "1", "2"}));
  EXPECT_EQ(texts_of_column(s, 3), (std::vector<std::string>{"1", "1", "2"}));
}

TEST(ListSummary, AgesSortedByNumberAndWrittenAsText) {
  const Table t = clubs_table();
  const ListValues values = list_column_values(t, {"Список_Кружки"});
  const SheetMap sheets = svod_list_tables(t, "Текущий_возраст", values);
  const Table& s = sheets[0].second;
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"16", "17", "Ошибочное значение!!!", "Итого"}));
  // The slice column has to hold both ages and the words of the error and totals rows, so the ages
  // too are written as text cells.
  for (const auto& cell : s.column(0).cells) EXPECT_TRUE(cell.is_text());
  // Every slice lists the same values in the same order.
  const auto by_age = s.column_names();
  const auto by_file = svod_list_tables(t, "Файл", values)[0].second.column_names();  // copied out
  // The first heading names the slice column and differs between the two, so the comparison starts
  // one further on.
  EXPECT_EQ(std::vector<std::string>(by_age.begin() + 1, by_age.end()),
            std::vector<std::string>(by_file.begin() + 1, by_file.end()));
  // Петров is 16 and Иванов 17. The row with the wrong birth date has no clubs but still gets its
  // line with 0.
  EXPECT_EQ(texts_of_column(s, 3), (std::vector<std::string>{"1", "1", "0", "2"}));
}

// ---- status columns ------------------------------------------------------------------------

Table status_table() {
  Table t({"Файл", "ФИО", "Статус_ОП", "Статус_Бюджет", "Статус_Пол"});
  t.append_row({"Б", "Иванов", "09.02.07 ИС", "Бюджет", "муж"});
  t.append_row({"А", "Петрова", "09.02.07 ИС", "Нет статуса", "жен"});
  t.append_row({"Б", "Сидоров", "38.02.01 Экономика", "Бюджет", "муж"});
  t.append_row({"Б", "Котова", "38.02.01 Экономика", "Внебюджет", "жен"});
  return t;
}

TEST(StatusSummary, TheSliceColumnIsLeftOutOfItsOwnSummary) {
  const Table t = status_table();
  const std::vector<std::string> status = {"Статус_ОП", "Статус_Бюджет", "Статус_Пол"};
  // Crossing a column with itself would say nothing new, so the slice column gets no sheet. The
  // others keep the order of the passed list and lose the "Статус_" prefix.
  EXPECT_EQ(sheet_names(svod_status_tables(t, "Статус_ОП", status)), (std::vector<std::string>{"Бюджет", "Пол"}));
  // Файл is not among the status columns, so nothing is dropped.
  EXPECT_EQ(sheet_names(svod_status_tables(t, "Файл", status)), (std::vector<std::string>{"ОП", "Бюджет", "Пол"}));
  EXPECT_EQ(sheet_names(svod_status_tables(t, "Статус_Пол", status)), (std::vector<std::string>{"ОП", "Бюджет"}));
}

TEST(StatusSummary, CrossTableWithRowAndColumnTotals) {
  const SheetMap sheets = svod_status_tables(status_table(), "Файл", {"Статус_Бюджет"});
  // The sheet is looked up by its short name, without "Статус_".
  const Table& s = *sheets.find("Бюджет");
  // Values run in ascending order, and "Нет статуса" is counted like any other value, with a
  // column of its own.
  EXPECT_EQ(s.column_names(), (std::vector<std::string>{"Файл", "Бюджет", "Внебюджет", "Нет статуса", "Итого"}));
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"А", "Б", "Итого"}));
  EXPECT_EQ(texts_of_column(s, 1), (std::vector<std::string>{"0", "2", "2"}));
  EXPECT_EQ(texts_of_column(s, 2), (std::vector<std::string>{"0", "1", "1"}));
  EXPECT_EQ(texts_of_column(s, 3), (std::vector<std::string>{"1", "0", "1"}));
  // The corner cell must agree both ways: 1 + 3 down the rows and 2 + 1 + 1 along the columns make
  // the 4 students.
  EXPECT_EQ(texts_of_column(s, 4), (std::vector<std::string>{"1", "3", "4"}));
}

TEST(StatusSummary, NumbersBeforeTextsInTheSliceOrder) {
  Table t({"Год_рождения", "ФИО", "Статус_Пол"});
  t.append_row({Cell("Ошибочное значение!!!"), "А", "муж"});
  t.append_row({I(2006), "Б", "жен"});
  t.append_row({I(2005), "В", "жен"});
  const SheetMap sheets = svod_status_tables(t, "Год_рождения", {"Статус_Пол"});
  const Table& s = sheets[0].second;
  // The error text stands first in the table and still goes after the years, just before the
  // totals.
  EXPECT_EQ(texts_of_column(s, 0), (std::vector<std::string>{"2005", "2006", "Ошибочное значение!!!", "Итого"}));
}

// ---- create_value_str and the overview --------------------------------------------------------

Table study_table() {
  Table t({"Файл", "Группа", "ФИО", "Статус_ОП", "Статус_Учёба", "Совершеннолетие", "СПО_Один",
           "Подсчет_Часы", "Список_Кружки", "Статус_Пол"});
  t.append_row({"Ф", "ИТ-2", "Иванов", "09.02.07 ИС", "Обучается", "совершеннолетний", "18 лет", R(1.125), "Футбол",
                "муж"});
  t.append_row({"Ф", "ИТ-1", "Петрова", "09.02.07 ИС", "Академический отпуск(декрет)", "несовершеннолетний",
                "17 лет", R(2), "Нет статуса", "жен"});
  t.append_row({"Ф", "ИТ-1", "Сидоров", "09.02.07 ИС", "Нет статуса", "Ошибочное значение!!!",
                "Ошибочное значение!!!", I(0), "Футбол, Шахматы", "муж"});
  t.append_row({"Ф", "ИТ-1", "Котов", "38.02.01 Эк", "Отчислен", "отрицательный возраст", "Ошибочное значение!!!",
                R(3.5), "Нет статуса", "муж"});
  return t;
}

TEST(CreateValueStr, WordingPerCountingOption) {
  const Table t = study_table();
  // ИТ-1 has one student on academic leave, one without status and one expelled. The options
  // change which of these are named, but the total stays 3 because it counts all rows of the
  // group.
  const std::vector<std::string> expected_it1 = {
      "Обучается - 0, Академ - 1, Не указан статус - 1, Всего 3",
      "Обучается - 0, Не указан статус - 1, Всего 3",
      "Обучается - 0, Академ - 1, Отчислено - 1, Не указан статус - 1, Всего 3",
  };
  for (int option = 0; option < 3; ++option) {
    const Table v = create_value_str(t, "Группа", "Статус_Учёба", option);
    EXPECT_EQ(v.column_names(), (std::vector<std::string>{"Показатель", "Значение"}));
    // The groups are sorted, although ИТ-2 is first in the table.
    EXPECT_EQ(texts_of_column(v, 0), (std::vector<std::string>{"ИТ-1", "ИТ-2"}));
    EXPECT_EQ(v.at(0, 1).to_text(), expected_it1[option]) << option;
  }
}

std::vector<std::pair<std::string, std::string>> overview_rows(const Table& overview) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::size_t r = 0; r < overview.row_count(); ++r) {
    const Cell& value = overview.at(r, 1);
    // Block titles have an empty value cell. Turning it into "" lets titles and value rows be
    // compared in one list.
    rows.emplace_back(overview.at(r, 0).to_text(), value.is_empty() ? "" : value.to_text());
  }
  return rows;
}

TEST(StatusOverview, RowsInOrderForTheStandardReport) {
  const Table t = study_table();
  // The list values are taken from the cells before the blanks were filled. Counted from t, "Нет
  // статуса" would be a third club with a count of 2.
  const ListValues lists = list_column_values(
      [] {
        Table before({"Список_Кружки"});  // the list cells as they were before "Нет статуса" came in
        before.append_row({"Футбол"});
        before.append_row({""});
        before.append_row({"Футбол, Шахматы"});
        before.append_row({""});
        return before;
      }(),
      {"Список_Кружки"});
  // The options hold only a pointer to lists, so lists has to live until the overview is built.
  const Table overview = status_overview_table(t, {2, 0, &lists, OverviewVariant::Standard});
  // Column blocks follow the column order of the table, with the СПО-1 block ahead of them and the
  // groups at the end. The contingent total is 3 because Котов, who is expelled, is not counted,
  // while the totals per programme and group count all rows. The two wrong birth dates are the
  // error text plus the negative age. The median, (1.125 + 2) / 2 = 1.5625, is left unrounded,
  // unlike mean and sum. Trailing spaces are part of the expected texts.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Количество учебных групп", "2"},
      {"Количество студентов (контингент)", "Обучается - 1, Академ - 1, Не указан статус - 1, Всего - 3 "},
      {"Возраст", "Совершеннолетних - 1, Несовершеннолетних - 1, Неправильная дата рождения - 2, Всего 4 "},
      {"Статус_СПО-1", ""},
      {"17 лет", "1"},
      {"18 лет", "1"},
      {"Ошибочное значение!!!", "2"},
      {"Статус_ОП", ""},
      {"09.02.07 ИС", "Обучается - 1, Академ - 1, Не указан статус - 1, Всего 3"},
      {"38.02.01 Эк", "Обучается - 0, Академ - 0, Не указан статус - 0, Всего 1"},
      {"Статус_Учёба", ""},
      {"Академический отпуск(декрет)", "1"},
      {"Нет статуса", "1"},
      {"Обучается", "1"},
      {"Отчислен", "1"},
      {"Подсчет_Часы", ""},
      {"Среднее", "1.66"},  // 6.625 / 4 = 1.65625
      {"Сумма", "6.62"},    // halves go to the even digit
      {"Медиана", "1.5625"},
      {"Минимум", "0.0"},
      {"Максимум", "3.5"},
      {"Количество", "4"},
      {"Список_Кружки", ""},
      {"Футбол", "2"},
      {"Шахматы", "1"},
      {"Статус_Пол", ""},
      {"жен", "1"},
      {"муж", "3"},
      {"Статус_студентов по группам", ""},
      {"ИТ-1", "Обучается - 0, Академ - 1, Не указан статус - 1, Всего 3"},
      {"ИТ-2", "Обучается - 1, Академ - 0, Не указан статус - 0, Всего 1"},
  };
  EXPECT_EQ(overview_rows(overview), expected);
}

TEST(StatusOverview, ContingentLinePerCountingOption) {
  const Table t = study_table();
  // Option 0 leaves out the expelled student and reaches 1 + 1 + 1 = 3. Option 2 names him as well
  // and reaches 4. The punctuation differs between the options and is compared exactly.
  const std::vector<std::string> expected = {
      "Обучается - 1, Академ - 1, Не указан статус - 1, Всего - 3 ",
      "Обучается - 1, Не указан статус - 1, Всего 3 (без студентов в академическом отпуске и отчисленных)",
      "Обучается - 1, Академ - 1, Не указан статус - 1,Отчислено - 1, Всего -  4",
  };
  for (int option = 0; option < 3; ++option) {
    // No list values are passed although the table has a list column; the contingent line must
    // come out all the same.
    const Table overview = status_overview_table(t, {1, option, nullptr, OverviewVariant::Standard});
    EXPECT_EQ(overview.at(1, 1).to_text(), expected[option]) << option;
  }
}

TEST(StatusOverview, CustomReportVariant) {
  Table t = study_table();
  // Text and blank count as zero here too: (2 + 0 + 4 + 0) / 4 = 1.5.
  t.append_column("Подсчет Списка_Список_Баллы", {Cell("2"), Cell("x"), Cell("4"), Cell("")});
  const Table overview = status_overview_table(t, {1, 0, nullptr, OverviewVariant::Custom});
  const auto rows = overview_rows(overview);
  // The custom wording ends at the number, whereas the standard one has a space after it.
  EXPECT_EQ(rows[2].second, "Совершеннолетних - 1, Несовершеннолетних - 1, Неправильная дата рождения - 2, Всего 4");
  // "Подсчет" without the underscore is described as numbers here.
  const auto it = std::find(rows.begin(), rows.end(), std::pair<std::string, std::string>{"Подсчет Списка_Список_Баллы", ""});
  // An assertion, not an expectation, because the lines below read the row after the one found.
  ASSERT_NE(it, rows.end());
  EXPECT_EQ((it + 1)->first, "Среднее");
  EXPECT_EQ((it + 1)->second, "1.5");

  // The standard report lists its values instead.
  const auto standard = overview_rows(status_overview_table(t, {1, 0, nullptr, OverviewVariant::Standard}));
  const auto st = std::find(standard.begin(), standard.end(),
                            std::pair<std::string, std::string>{"Подсчет Списка_Список_Баллы", ""});
  ASSERT_NE(st, standard.end());
  // The row after the title is the value "2" itself, where the custom report has "Среднее".
  EXPECT_EQ((st + 1)->first, "2");
}

// ---- the per-column summary ---------------------------------------------------------------

TEST(ColumnSummaryTitles, ForbiddenCharactersRemovedAndNamesNumberedWhenAmbiguous) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> titles;
  };
  // The two names differ only in their last letter, beyond the 30 characters that a title keeps.
  const std::string long_a = "Статус_Очень_длинное_название_колонки_А";
  const std::string long_b = "Статус_Очень_длинное_название_колонки_Б";
  // Cleaning removes / : [ ] * ? ' and the backslash but keeps spaces. A long name is cut to 30
  // characters as long as the result is unique. If two long names are cut to the same text, or a
  // name such as "Unnamed: 1" occurs, all the columns are numbered, ФИО included. Names that clash
  // only after cleaning get a suffix instead, and an empty one becomes "Лист". Letter case does
  // not tell titles apart, as spreadsheet programs treat "ФИО" and "фио" as one sheet name.
  const std::vector<Case> cases = {
      {{"ФИО", "Статус_Кто?", "Дата/время: [*]'\\"}, {"ФИО", "Статус_Кто", "Датавремя "}},
      {{"ФИО", long_a}, {"ФИО", "Статус_Очень_длинное_название_"}},
      {{"ФИО", long_a, long_b}, {"Колонка №1", "Колонка №2", "Колонка №3"}},
      {{"ФИО", "Unnamed: 1"}, {"Колонка №1", "Колонка №2"}},
      // Names that become equal or empty once cleaned keep a sheet of their own.
      {{"Кто?", "Кто", "???"}, {"Кто", "Кто_1", "Лист"}},
      {{"ФИО", "фио?"}, {"ФИО", "фио_1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(column_summary_titles(c.names), c.titles);
}

TEST(ColumnValueCounts, MostFrequentFirstByTextForm) {
  Table t({"Статус_Пол", "Подсчет_Часы"});
  for (int i = 0; i < 500; ++i) {
    // Two rows in every five are муж, so 500 rows give 200 against 300. The first row is муж and
    // holds the only integer zero, so first appearance alone would give the wrong order in both
    // columns.
    t.append_row({i % 5 < 2 ? Cell("муж") : Cell("жен"), i == 0 ? I(0) : R(5)});
  }
  using Counts = std::vector<std::pair<std::string, std::size_t>>;
  EXPECT_EQ(column_value_counts(t, 0), (Counts{{"жен", 300}, {"муж", 200}}));
  EXPECT_EQ(column_value_counts(t, 1), (Counts{{"5.0", 499}, {"0", 1}}));
}

TEST(ColumnValueCounts, EqualCountsKeepFirstAppearance) {
  Table t({"Статус_Питание"});
  for (const char* v : {"б", "а", "в", "а", "б"}) t.append_row({v});
  using Counts = std::vector<std::pair<std::string, std::size_t>>;
  // б and а both occur twice, and б leads because it is met first, not by alphabet.
  EXPECT_EQ(column_value_counts(t, 0), (Counts{{"б", 2}, {"а", 2}, {"в", 1}}));
}

// ---- chunking --------------------------------------------------------------------------

TEST(ChunkFileNames, PlainNameBelow252NumberedFrom252) {
  struct Case {
    std::size_t entries;
    std::vector<std::string> names;
  };
  // No entries means no file. Up to 251 the plain stamped name is used; from 252 the names are the
  // prefix plus a number from 1, even for a single file. With 505 entries two files of 252 are
  // full and the last entry needs a third.
  const std::vector<Case> cases = {
      {0, {}},
      {1, {"Свод по ОП 10_00_00.xlsx"}},
      {251, {"Свод по ОП 10_00_00.xlsx"}},
      {252, {"Свод по ОП 1.xlsx"}},
      {253, {"Свод по ОП 1.xlsx", "Свод по ОП 2.xlsx"}},
      {300, {"Свод по ОП 1.xlsx", "Свод по ОП 2.xlsx"}},
      {505, {"Свод по ОП 1.xlsx", "Свод по ОП 2.xlsx", "Свод по ОП 3.xlsx"}},
  };
  for (const auto& c : cases) {
    // The second argument is the complete name for the unnumbered case, the third the beginning
    // that the number and extension are added to.
    EXPECT_EQ(chunk_file_names(c.entries, "Свод по ОП 10_00_00.xlsx", "Свод по ОП "), c.names) << c.entries;
  }
}

TEST(SummarySlices, FiveSlicesInOrder) {
  // The gender column is passed in because its name is not fixed: the tables here call it
  // "Статус_Пол", but a plain "Пол" also occurs.
  const auto slices = summary_slices("Статус_Пол");
  std::vector<std::string> columns, captions;
  for (const auto& s : slices) {
    columns.push_back(s.column);
    captions.push_back(s.caption);
  }
  // Columns and captions are compared in step, so "по группам" belongs to Файл. This order also
  // decides the sequence in which slices are handed to callers.
  EXPECT_EQ(columns, (std::vector<std::string>{"Файл", "Текущий_возраст", "Год_рождения", "Статус_ОП", "Статус_Пол"}));
  EXPECT_EQ(captions,
            (std::vector<std::string>{"по группам", "по возрастам", "по годам рождения", "по ОП", "по полам"}));
}

}  // namespace
}  // namespace tarvena
