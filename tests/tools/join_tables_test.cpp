/*
 * Checks the joining of two tables end to end: small workbooks go to a temporary folder,
 * merging_two_tables reads them back with a parameters sheet, and the result is judged by the
 * collected messages and by the sheets it wrote. The join makes a loose pass and an exact pass
 * over the same input, so results and refusals come in pairs. A few cases call the key, date,
 * parameter and label helpers directly, to pin the rules the full run rests on. The fixture writes
 * a good set of inputs first; a case then overwrites just what it needs before running.
 */
#include "tools/join_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/clock.h"
#include "base/utf8.h"
#include "run/conventions.h"
#include "run/join_tables_tab.h"
#include "tools/column_conversion.h"
#include "support/tab_runs.h"
#include "tools/tools_fixtures.h"
#include "xlsx/workbook.h"

namespace tarvena::tools {
namespace {

using testing::Rows;

// Stands where a date could not be converted, and enters the key as well. Sidorov's empty cell and
// "abc" both become this text, which is why his two rows match each other.
const std::string kDateFailure = "Не удалось конвертировать дату.Проверьте значение ячейки!!!";
// The time in the names comes from clock_ (11:22:33); change them together.
const std::string kLooseJoin = "Соединение БЕЗ учета регистра и пробелов 11_22_33.xlsx";
const std::string kExactJoin = "Соединение С учетом регистра и пробелов 11_22_33.xlsx";

class JoinTables : public ::testing::Test {
 protected:
  // AnEmptyTableWarnsAndWritesNothing also calls this by hand to restore the inputs, so it must
  // stand being repeated: create_directories accepts a folder that is already there.
  void SetUp() override {
    std::filesystem::create_directories(out());
    // Ivanov matches only loosely (blanks and case); Petrov's date is eight digits on one
    // side and comes twice in table 2; Sidorov's dates are both invalid; Orlov and Novikov
    // are in one table only. Ivanov's phone is empty in table 2.
    testing::write_table(first(), {"ФИО", "Дата_рождения", "Группа", "Телефон"},
                         {{" иванов иван ", "25.12.2024", "А", "111"},
                          {"Петров Петр", "01.01.2005", "Б", "222"},
                          {"Сидоров", Cell(), "В", "333"},
                          {"Орлов", "02.02.2005", "Г", "444"}},
                         "Список");
    testing::write_table(second(), {"ФИО", "Дата_рождения", "Телефон", "Льгота"},
                         {{"ИВАНОВ ИВАН", DateTime::from_date(2024, 12, 25), Cell(), "Питание"},
                          {"Петров Петр", "01012005", "999", "Стипендия"},
                          {"Петров Петр", "01.01.2005", "998", "Помощь"},
                          {"Сидоров", "abc", "555", "Пособие"},
                          {"Новиков", "03.03.2005", "777", "Проезд"}},
                         "Запрос");
    // Each row pairs a column of table 1 with one of table 2. The captions hold no number and drop
    // out, leaving 1 with 1 and 2 with the text "2", so the key is the name followed by the date.
    write_params({{"Колонки первой", "Колонки второй"}, {Cell::of_int(1), Cell::of_int(1)}, {Cell::of_int(2), "2"}});
  }

  // The parameters sheet as typed cells, without a header row.
  void write_params(const std::vector<std::vector<Cell>>& rows) {
    xlsx::Workbook book;
    auto& sheet = book.sheet(0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const Cell& cell = rows[r][c];
        const auto row = static_cast<std::uint32_t>(r);
        const auto col = static_cast<std::uint32_t>(c);
        // Integers and texts are written in their own type; a cell of another kind leaves its
        // place blank, and its neighbours keep their columns.
        if (cell.is_int()) sheet.write_integer(row, col, cell.as_int());
        if (cell.is_text()) sheet.write_text(row, col, cell.as_text());
      }
    }
    // The path is the same for each call, so this replaces the parameters SetUp wrote.
    book.save(params());
  }

  // The defaults are the sheet names SetUp uses. Messages gather in reporter_, which suits a case
  // with a single run.
  void run(std::string first_sheet = "Список", std::string second_sheet = "Запрос") {
    merging_two_tables(params(), first_sheet, second_sheet, first(), second(), out(), reporter_);
  }
  // For loops: a reporter of its own keeps one turn's messages out of the next turn's check.
  void run_into(CollectingReporter& reporter) {
    merging_two_tables(params(), "Список", "Запрос", first(), second(), out(), reporter);
  }

  std::filesystem::path params() const { return dir_ / "Параметры.xlsx"; }
  std::filesystem::path first() const { return dir_ / "Список.xlsx"; }
  std::filesystem::path second() const { return dir_ / "Запрос.xlsx"; }
  std::filesystem::path out() const { return dir_ / "out"; }

  testing::TempDir dir_;
  FixedClockScope clock_{DateTime::from_parts({2024, 9, 1, 11, 22, 33})};
  CollectingReporter reporter_;
};

// The loose key drops blanks, raises the case and joins the parts with nothing between them: "
// иванов иван " with 25.12.2024 gives ИВАНОВИВАН25.12.2024, the same as table 2's "ИВАНОВ ИВАН"
// with a real date cell.
TEST_F(JoinTables, LoosePassMatchesBlanksCaseDateFormsAndRepeats) {
  run();
  ASSERT_EQ(reporter_.texts(MessageKind::Error), std::vector<std::string>{});
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{std::string(join_messages::kDone)});
  // Three workbooks for each pass. The whole set is compared, so a surplus file fails as well as a
  // missing one.
  EXPECT_EQ(testing::file_names(out()),
            (std::set<std::string>{"Дубликаты без учета пробелов и регистра 11_22_33.xlsx", kLooseJoin,
                                   "Обновленная таблица БЕЗ учета регистра и пробелов от 11_22_33.xlsx",
                                   "Дубликаты с учетом пробелов и регистра 11_22_33.xlsx", kExactJoin,
                                   "Обновленная таблица С учетом регистра и пробелов 11_22_33.xlsx"}));
  const auto join = out() / kLooseJoin;
  EXPECT_EQ(list_sheets(join), (std::vector<std::string>{"Таблица 1", "Таблица 2", "Совпадающие данные",
                                                          "Обновленная таблица", "Объединённая таблица"}));
  const std::string ivanov = "ИВАНОВИВАН25.12.2024";
  const std::string petrov = "ПЕТРОВПЕТР01.01.2005";
  // The failure text passes through the same treatment as a name: capitals, no blanks.
  const std::string sidorov = "СИДОРОВНЕУДАЛОСЬКОНВЕРТИРОВАТЬДАТУ.ПРОВЕРЬТЕЗНАЧЕНИЕЯЧЕЙКИ!!!";
  // Orlov is the one row of table 1 without a partner. The key is the last column here but the
  // first on the sheet for table 2, so the column order differs between the two.
  EXPECT_EQ(testing::sheet_rows(join, "Таблица 1"),
            (Rows{{"ФИО", "Дата_рождения", "Группа", "Телефон", "ID_объединения"},
                  {"Орлов", "02.02.2005", "Г", "444", "ОРЛОВ02.02.2005"}}));
  EXPECT_EQ(testing::sheet_rows(join, "Таблица 2"),
            (Rows{{"ID_объединения", "ФИО", "Дата_рождения", "Телефон", "Льгота"},
                  {"НОВИКОВ03.03.2005", "Новиков", "03.03.2005", "777", "Проезд"}}));
  // Headers found in both tables get the file's label as an ending; "Группа" and "Льгота" occur
  // once and stay bare. Petrov's single row meets two rows of table 2 and so appears twice, with
  // phones 999 and 998.
  EXPECT_EQ(testing::sheet_rows(join, "Совпадающие данные"),
            (Rows{{"ФИО_Список", "Дата_рождения_Список", "Группа", "Телефон_Список", "ID_объединения", "ФИО_Запрос",
                   "Дата_рождения_Запрос", "Телефон_Запрос", "Льгота"},
                  {"иванов иван", "25.12.2024", "А", "111", ivanov, "ИВАНОВ ИВАН", "25.12.2024", "", "Питание"},
                  {"Петров Петр", "01.01.2005", "Б", "222", petrov, "Петров Петр", "01.01.2005", "999", "Стипендия"},
                  {"Петров Петр", "01.01.2005", "Б", "222", petrov, "Петров Петр", "01.01.2005", "998", "Помощь"},
                  {"Сидоров", kDateFailure, "В", "333", sidorov, "Сидоров", kDateFailure, "555", "Пособие"}}));
  // Table 2's values win unless empty; its rows without a match come last.
  const Rows updated = {{"ФИО", "Дата_рождения", "Группа", "Телефон", "ID_объединения", "Льгота"},
                        {"ИВАНОВ ИВАН", "25.12.2024", "А", "111", ivanov, "Питание"},
                        {"Петров Петр", "01.01.2005", "Б", "999", petrov, "Стипендия"},
                        {"Петров Петр", "01.01.2005", "Б", "998", petrov, "Помощь"},
                        {"Сидоров", kDateFailure, "В", "555", sidorov, "Пособие"},
                        {"Орлов", "02.02.2005", "Г", "444", "ОРЛОВ02.02.2005", ""},
                        {"Новиков", "03.03.2005", "", "777", "НОВИКОВ03.03.2005", "Проезд"}};
  EXPECT_EQ(testing::sheet_rows(join, "Обновленная таблица"), updated);
  // The updated table is also written as a workbook of its own. Comparing both with the same rows
  // keeps the two copies from drifting apart.
  const auto updated_file = out() / "Обновленная таблица БЕЗ учета регистра и пробелов от 11_22_33.xlsx";
  EXPECT_EQ(list_sheets(updated_file), std::vector<std::string>{"Sheet1"});
  EXPECT_EQ(testing::sheet_rows(updated_file, "Sheet1"), updated);
  const Rows all = testing::sheet_rows(join, "Объединённая таблица");
  // A header, four matched rows (Ivanov, Petrov twice, Sidorov), then Orlov and Novikov. The check
  // has to stop the test here, because the lines below index up to all[6].
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0].back(), "_merge");
  std::vector<std::string> markers;
  for (std::size_t r = 1; r < all.size(); ++r) markers.push_back(all[r].back());
  EXPECT_EQ(markers, (std::vector<std::string>{"Совпадающие данные", "Совпадающие данные", "Совпадающие данные",
                                               "Совпадающие данные", "Данные из первой таблицы",
                                               "Данные из второй таблицы"}));
  EXPECT_EQ(all[6][4], "НОВИКОВ03.03.2005");  // one key column, filled for a row of table 2 alone

  const auto duplicates = out() / "Дубликаты без учета пробелов и регистра 11_22_33.xlsx";
  EXPECT_EQ(list_sheets(duplicates), (std::vector<std::string>{"1 таблица Дубликаты", "2 таблица Дубликаты"}));
  // A header alone: table 1 repeats no key.
  EXPECT_EQ(testing::sheet_rows(duplicates, "1 таблица Дубликаты").size(), 1u);
  // The unnamed first column is the row number on the source sheet, where the header is row 1, so
  // Petrov's second and third data rows show as 3 and 4. They count as duplicates because
  // "01012005" has already become 01.01.2005.
  EXPECT_EQ(testing::sheet_rows(duplicates, "2 таблица Дубликаты"),
            (Rows{{"", "ФИО", "Дата_рождения", "Телефон", "Льгота", "ID_объединения"},
                  {"3", "Петров Петр", "01.01.2005", "999", "Стипендия", petrov},
                  {"4", "Петров Петр", "01.01.2005", "998", "Помощь", petrov}}));
}

// Exact keys keep the text as it is and put one blank between the parts. Ivanov's own closing
// blank plus that one gives two before the date, and his key no longer equals the one in table 2.
// Dates are still brought to one form, so Petrov matches.
TEST_F(JoinTables, ExactPassKeepsBlanksAndCase) {
  run();
  const auto join = out() / kExactJoin;
  EXPECT_EQ(testing::sheet_rows(join, "Таблица 1"),
            (Rows{{"ФИО", "Дата_рождения", "Группа", "Телефон", "ID_объединения"},
                  {" иванов иван ", "25.12.2024", "А", "111", " иванов иван  25.12.2024"},
                  {"Орлов", "02.02.2005", "Г", "444", "Орлов 02.02.2005"}}));
  const Rows second_only = testing::sheet_rows(join, "Таблица 2");
  // The header, Ivanov and Novikov.
  ASSERT_EQ(second_only.size(), 3u);
  EXPECT_EQ(second_only[1][0], "ИВАНОВ ИВАН 25.12.2024");
  const Rows matched = testing::sheet_rows(join, "Совпадающие данные");
  ASSERT_EQ(matched.size(), 4u);  // Petrov twice and Sidorov
  // Column 4 is the key. Unlike the loose key, it holds the failure text with its own blanks and
  // case.
  EXPECT_EQ(matched[3][4], "Сидоров " + kDateFailure);
}

TEST(JoinKeys, LooseAndExactKeysOfSplitValues) {
  // АБ + В against А + БВ: one loose key, two exact ones.
  EXPECT_EQ(loose_key({"АБ", "В"}), loose_key({"А", "БВ"}));
  EXPECT_EQ(loose_key({"аб", "в"}), "АБВ");
  // The blank between the parts marks where one value ends: "АБ В" is not "А БВ".
  EXPECT_NE(exact_key({"АБ", "В"}), exact_key({"А", "БВ"}));
  EXPECT_EQ(exact_key({"АБ", "В"}), "АБ В");
}

// A time of day is cut off, eight digits are read as day, month, year, and a date is found inside
// other text. A day that does not exist (31 February), an empty text or a bare year returns the
// failure text as a value, so the row still gets a key.
TEST(JoinKeys, DateKeyForms) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2024-12-25 00:00:00", "25.12.2024"}, {"25.12.2024", "25.12.2024"}, {"25122024", "25.12.2024"},
      {"д.р. 25-12-2024", "25.12.2024"},     {"31.02.2024", kDateFailure}, {"", kDateFailure},
      {"2024", kDateFailure},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(join_date_key(text), expected) << text;
}

// The numbers come out in cell order and whatever is no number is skipped. A real cell is cut
// toward zero (3.7 to 3, -1.5 to -1), while the text "1.5" is dropped, and so is 0. Negative
// numbers are kept, which lets the join refuse them by name, as the "negative" case below expects.
TEST(JoinParameters, ColumnNumbersFromNumberAndTextCells) {
  const std::vector<Cell> cells = {Cell("Колонки"), Cell::of_int(2), Cell::of_real(3.7), Cell(" 4 "), Cell("+5"),
                                   Cell::of_int(0), Cell("1.5"), Cell(""), Cell(), Cell("-2"), Cell::of_real(-1.5)};
  EXPECT_EQ(convert_params_columns_to_int(cells), (std::vector<std::int64_t>{2, 3, 4, 5, -2, -1}));
}

TEST(JoinParameters, HeaderEndingsAndFileLabels) {
  // "_x" becomes the first label and "_y" the second; headers without these endings pass
  // unchanged.
  EXPECT_EQ(clean_ending_columns({"ФИО_x", "ФИО_y", "Группа", "ID_объединения"}, "Список", "Запрос"),
            (std::vector<std::string>{"ФИО_Список", "ФИО_Запрос", "Группа", "ID_объединения"}));
  // A label is the file name without its folder, whichever slash is used, and without ".xlsx",
  // even when that is doubled. ".xlsm" stays.
  EXPECT_EQ(file_label("/home/user/Список.xlsx"), "Список");
  EXPECT_EQ(file_label("C:\\Документы\\Запрос.xlsm"), "Запрос.xlsm");
  EXPECT_EQ(file_label("книга.xlsx.xlsx"), "книга");
}

TEST_F(JoinTables, RefusalsShowTheirMessageUnderTheirTitle) {
  struct Case {
    std::string name;
    std::vector<std::vector<Cell>> params;
    std::string first_sheet, second_sheet;
    // Compared whole: kind, title, text and order.
    std::vector<Message> messages;
  };
  const Message no_column{MessageKind::Error, std::string(kDefaultTitle), std::string(join_messages::kNoColumn)};
  // Two of the cases expect two messages. Bad sheet names are both reported in one run, and column
  // 9 of a four-column table brings its own message first and the general one after it.
  const std::vector<Case> cases = {
      {"sheet names", {{Cell::of_int(1), Cell::of_int(1)}}, "", "Нет",
       {{MessageKind::Error, std::string(kToolsTitle), std::string(join_messages::kNoFirstSheet)},
        {MessageKind::Error, std::string(kToolsTitle), std::string(join_messages::kNoSecondSheet)}}},
      {"one column", {{Cell::of_int(1)}}, "Список", "Запрос", {no_column}},
      {"captions only", {{Cell::of_int(1), Cell("Колонки")}}, "Список", "Запрос", {no_column}},
      {"negative", {{Cell::of_int(1), Cell("-3")}}, "Список", "Запрос",
       {{MessageKind::Error, std::string(kDefaultTitle), join_messages::negative_column(-3)}}},
      {"past the last column", {{Cell::of_int(9), Cell::of_int(1)}}, "Список", "Запрос",
       {{MessageKind::Error, std::string(kToolsTitle), std::string(kBadColumnNumbersText)},
        {MessageKind::Error, std::string(kDefaultTitle), std::string(join_messages::kGeneral)}}},
  };
  for (const auto& c : cases) {
    write_params(c.params);
    CollectingReporter reporter;
    testing::run_as_tab("join_tables", reporter, [&] {
      merging_two_tables(params(), c.first_sheet, c.second_sheet, first(), second(), out(), reporter);
    });
    EXPECT_EQ(reporter.messages(), c.messages) << c.name;
    // Reads the folder SetUp created: a refusal must leave it there and empty.
    EXPECT_TRUE(std::filesystem::is_empty(out())) << c.name;
  }
  const auto text_file = dir_ / "текст.xlsx";
  // Plain text under a workbook's name. The temporary stream closes at the end of the statement,
  // so the content is on disk before the join opens it. The file serves first as the parameters
  // and further down as table 2, and each role has its own message.
  std::ofstream(text_file) << "не таблица";
  CollectingReporter params_refused;
  merging_two_tables(text_file, "Список", "Запрос", first(), second(), out(), params_refused);
  EXPECT_EQ(params_refused.messages(),
            (std::vector<Message>{{MessageKind::Error, std::string(kToolsTitle), std::string(join_messages::kUnreadableParams)}}));
  // A folder that does not exist and an empty path get the same message.
  for (const auto& folder : {dir_ / "нет папки", std::filesystem::path()}) {
    // The last case above left column 9 in the parameters, which would be refused in its own
    // right. The run after this loop needs these good parameters too.
    write_params({{Cell::of_int(1), Cell::of_int(1)}});
    CollectingReporter reporter;
    testing::run_as_tab("join_tables", reporter,
                        [&] { merging_two_tables(params(), "Список", "Запрос", first(), second(), folder, reporter); });
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(join_messages::kPathNotFound)});
  }
  CollectingReporter data_refused;
  merging_two_tables(params(), "Список", "Запрос", first(), text_file, out(), data_refused);
  EXPECT_EQ(data_refused.messages(),
            (std::vector<Message>{{MessageKind::Error, std::string(kToolsTitle), std::string(join_messages::kUnreadableFile)}}));
}

TEST_F(JoinTables, AnEmptyTableWarnsAndWritesNothing) {
  for (const bool first_empty : {true, false}) {
    testing::write_table(first_empty ? first() : second(), {"ФИО", "Дата_рождения"}, {},
                         first_empty ? "Список" : "Запрос");
    CollectingReporter reporter;
    run_into(reporter);
    EXPECT_EQ(reporter.messages(),
              (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                     join_messages::empty_table(first_empty, first_empty ? "Список" : "Запрос")}}));
    EXPECT_TRUE(std::filesystem::is_empty(out()));
    // Puts the emptied table back; otherwise the second turn would start with both tables empty.
    SetUp();
  }
}

TEST_F(JoinTables, AJoinTooBigForASheetIsRefusedNamingTheRepeatedKey) {
  // One key 1,100 times on each side joins into 1,100 × 1,100 = 1,210,000 rows, more than the
  // 1,048,576 a sheet holds, from inputs that are themselves small.
  std::vector<std::vector<Cell>> rows(1100, std::vector<Cell>{"Иванов", "01.01.2005"});
  testing::write_table(first(), {"ФИО", "Дата_рождения"}, rows, "Список");
  testing::write_table(second(), {"ФИО", "Дата_рождения"}, rows, "Запрос");
  run();
  const auto errors = reporter_.texts(MessageKind::Error);
  ASSERT_EQ(errors.size(), 2u);  // each pass
  EXPECT_EQ(errors[0], join_messages::too_many_rows("БЕЗ учета регистра и пробелов", 1'210'000, "ИВАНОВ01.01.2005", 1100, 1100));
  EXPECT_TRUE(reporter_.texts(MessageKind::Info).empty());
  EXPECT_TRUE(std::filesystem::is_empty(out()));
}

// Ten thousand key positions (one column named again and again): the joined key is longer
// than a cell holds, so the sheets show its beginning and a closing "…"; both passes match.
TEST_F(JoinTables, KeysLongerThanACellAreWrittenCut) {
  testing::write_table(first(), {"Код"}, {{"abcd"}, {"efgh"}}, "Список");
  testing::write_table(second(), {"Код"}, {{"abcd"}}, "Запрос");
  // With the four letters of "abcd", 10,000 positions make 40,000 characters in the loose key, and
  // the blanks between them lengthen the exact one further.
  std::vector<std::vector<Cell>> params(10000, {Cell::of_int(1), Cell::of_int(1)});
  write_params(params);
  run();
  EXPECT_EQ(reporter_.texts(MessageKind::Info).size(), 1u);
  for (const auto& [file, key] : {std::pair{kLooseJoin, std::string("ABCD")}, std::pair{kExactJoin, std::string("abcd ")}}) {
    const Rows matched = testing::sheet_rows(out() / file, "Совпадающие данные");
    ASSERT_EQ(matched.size(), 2u) << file;
    const auto key_column = std::find(matched[0].begin(), matched[0].end(), "ID_объединения") - matched[0].begin();
    // std::find gives the end when the header is absent, and the position then equals the row's
    // size; this stops the test before that is used as an index.
    ASSERT_LT(static_cast<std::size_t>(key_column), matched[0].size()) << file;
    const std::string& written = matched[1][static_cast<std::size_t>(key_column)];
    // The closing mark counts toward the limit: 32,766 characters of the key and the "…".
    EXPECT_EQ(text::length(written), 32767u) << file;
    // Two repeats show how the parts are joined: "ABCDABCD" in the loose pass, "abcd abcd " in the
    // exact one.
    EXPECT_TRUE(written.starts_with(key + key)) << file;
    EXPECT_TRUE(written.ends_with("…")) << file;
  }
}

// Two tables of 8 200 columns join into 16 402 (one key and the marker added), more than a
// sheet holds: each pass is refused naming the limit, and nothing is written.
TEST_F(JoinTables, AJoinTooWideForASheetIsRefused) {
  std::vector<std::string> header;
  std::vector<Cell> row;
  // One identical row on each side is enough, as the limit concerns columns and not rows.
  for (int c = 1; c <= 8200; ++c) {
    header.push_back("К" + std::to_string(c));
    row.push_back(Cell("з" + std::to_string(c)));
  }
  testing::write_table(first(), header, {row}, "Список");
  testing::write_table(second(), header, {row}, "Запрос");
  run();
  EXPECT_EQ(reporter_.texts(MessageKind::Error),
            (std::vector<std::string>{join_messages::too_many_columns("БЕЗ учета регистра и пробелов", 16402),
                                      join_messages::too_many_columns("С учетом регистра и пробелов", 16402)}));
  // The expected texts above come from the same function as the messages, so the limit itself is
  // checked here as plain digits.
  EXPECT_NE(reporter_.texts(MessageKind::Error)[0].find("16384"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(out()));
}

TEST_F(JoinTables, HandlerNeedsEverySelection) {
  run::TabInput input;
  input.selections["params"] = to_utf8(params());
  input.selections["first_file"] = to_utf8(first());
  input.selections["out_folder"] = to_utf8(out());
  input.entries["first_sheet"] = "Список";
  input.entries["second_sheet"] = "Запрос";
  run::run_handler(run::processing_join_tables, input, reporter_);
  // second_file is the one selection left out.
  EXPECT_EQ(reporter_.texts(MessageKind::Error), std::vector<std::string>{std::string(join_messages::kMissingSelection)});
  // The same input, now complete, with a fresh reporter so that the earlier refusal does not
  // count.
  input.selections["second_file"] = to_utf8(second());
  CollectingReporter done;
  run::run_handler(run::processing_join_tables, input, done);
  EXPECT_EQ(done.texts(MessageKind::Info), std::vector<std::string>{std::string(join_messages::kDone)});
  EXPECT_EQ(testing::file_names(out()).size(), 6u);
}

}  // namespace
}  // namespace tarvena::tools
