// The birth-date tab end to end: a workbook written to disk, the handler of the tab, the
// result workbook read back, and every message of the tab.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/test_support.h"
#include "table/writers.h"
#include "tools/birth_dates.h"

namespace tarvena::tools {
namespace {

namespace fs = std::filesystem;
using testing::read_back;

// Numbers are read as day, month, year unless the year comes first. If the second number can't be
// a month, the two are swapped, so 04/13/2005 is 13 April, while 03/04/2005 stays 3 April. 13/13
// fails either way round, 31.02 is no real day, and a two-digit year is refused. Blanks around the
// date and a midnight time after it are accepted, other trailing text is not.
TEST(BirthDateReading, DayFirstWithTheMonthDaySwap) {
  struct Case {
    std::string text;
    std::optional<DateParts> date;
  };
  const std::vector<Case> cases = {
      {"03/04/2005", DateParts{2005, 4, 3}},
      {"13/04/2005", DateParts{2005, 4, 13}},
      {"04/13/2005", DateParts{2005, 4, 13}},  // the second number cannot be a month
      {"2005-04-03", DateParts{2005, 4, 3}},
      {"25.12.2022", DateParts{2022, 12, 25}},
      {"12.25.2022", DateParts{2022, 12, 25}},
      {" 3-4-2005 ", DateParts{2005, 4, 3}},
      {"2005-04-03 00:00:00", DateParts{2005, 4, 3}},
      {"13/13/2005", std::nullopt},
      {"31.02.2024", std::nullopt},
      {"03.04/2005", std::nullopt},  // mixed separators
      {"03.04.05", std::nullopt},
      {"03.04.2005 абв", std::nullopt},
      {"абв", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto date = read_day_first_date(c.text);
    // Stops the case before the dereference below could touch an empty optional.
    ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
    if (c.date) {
      EXPECT_EQ(*date, DateTime::from_parts(*c.date)) << c.text;
    }
  }
}

TEST(BirthDateReading, CellsOfEveryKind) {
  // Numbers are limited by today's date, so today has to be fixed. Serial 45536 is 1 September
  // 2024; the 45537 in the list is one day later and is refused.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 12, 0, 0}));
  const DateTime april3 = DateTime::from_date(2005, 4, 3);
  struct Case {
    std::string label;
    Cell cell;
    std::optional<DateTime> date;
    std::string rewritten;
  };
  // Serial 38445 is 3 April 2005. The time of a date cell and the fraction of a serial are cut
  // off, so all four good cells meet in the same date at midnight.
  const std::vector<Case> cases = {
      {"date cell", Cell(DateTime::from_parts({2005, 4, 3, 15, 30, 0})), april3, "03.04.2005"},
      {"text", Cell("03.04.2005"), april3, "03.04.2005"},
      {"serial number", Cell::of_int(38445), april3, "03.04.2005"},
      {"serial with a fraction", Cell::of_real(38445.5), april3, "03.04.2005"},
      {"number before 1900", Cell::of_int(0), std::nullopt, "Некорректное значение - 0"},
      {"number after today", Cell::of_int(45537), std::nullopt, "Некорректное значение - 45537"},
      {"empty", Cell(), std::nullopt, "Некорректное значение - Пустая ячейка"},
      {"no date", Cell("абв"), std::nullopt, "Некорректное значение - абв"},
      {"logical", Cell::of_bool(true), std::nullopt, "Некорректное значение - True"},
  };
  for (const auto& c : cases) {
    const auto date = read_any_birth_date(c.cell);
    EXPECT_EQ(date, c.date) << c.label;
    // The cell is rewritten from the date already read: a date gives its dotted form, and no date
    // gives the refusal text with the original value, so the user can still see what was typed.
    EXPECT_EQ(rewritten_birth_cell(c.cell, date).as_text(), c.rewritten) << c.label;
  }
}

TEST(BirthDateFileName, ColumnNameMadeSafeAndShortEnough) {
  EXPECT_EQ(result_file_prefix("Дата рождения"), "Результат обработки колонки Дата_рождения от ");
  // The slash, colon, tab, quote and question mark each turn into one underscore, as the space
  // does in the line above.
  EXPECT_EQ(result_file_prefix("a/b:c\td\"e?"), "Результат обработки колонки a_b_c_d_e_ от ");
  // The name is cut from its end, which loses "Дата" but keeps the closing " от ". The limit is
  // 255 bytes, not letters, and must leave 13 bytes for the time and the extension that are added
  // later.
  const std::string prefix = result_file_prefix(std::string(300, 'x') + "Дата");
  EXPECT_LE(prefix.size() + std::string("00_00_00.xlsx").size(), 255u);
  EXPECT_TRUE(prefix.ends_with("xxx от "));
}

// A list whose header names the birth dates "Дата рождения" and which has no "ФИО".
fs::path write_list(const testing::TempDir& dir, const std::vector<Cell>& births) {
  Table table({"Студент", "Дата рождения"});
  // The number in the student's name is the index in `births`, which ties each expected result row
  // back to its input. An empty `births` leaves a sheet with only a header.
  for (std::size_t i = 0; i < births.size(); ++i) table.append_row({Cell("Студент " + std::to_string(i)), births[i]});
  const fs::path file = dir / "Список.xlsx";
  export_plain(table, file);
  return file;
}

// The keys are the names under which the handler looks up the selected paths and the typed
// entries, so they have to match the ones it uses.
run::TabInput tab_input(const fs::path& data, const fs::path& out, std::string date, std::string column) {
  run::TabInput input;
  input.selections["data_file"] = data.string();
  input.selections["out_folder"] = out.string();
  input.entries["date"] = std::move(date);
  input.entries["column"] = std::move(column);
  return input;
}

std::vector<std::string> row_texts(const Table& table, std::size_t row) {
  std::vector<std::string> out;
  // Empty cells become "" here instead of the "nan" of `to_text`, so a blank cell and a written
  // "nan" stay distinguishable in the expected rows.
  for (const Cell& cell : table.row(row)) out.push_back(cell.is_empty() ? "" : cell.to_text());
  return out;
}

// A summary sheet as written, row by row, header rows included.
std::vector<std::vector<std::string>> summary_rows(const fs::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  // Taken as a header, the first row would become column names and vanish from the rows, and its
  // blank corner cell could not be compared as it was written.
  options.header = false;
  const Table table = read_sheet(file, options);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t row = 0; row < table.row_count(); ++row) rows.push_back(row_texts(table, row));
  return rows;
}

TEST(BirthDatesTab, WritesTheTableAndTheEightSummaries) {
  testing::TempDir dir;
  // The clock supplies the 11_22_33 in the result's file name; the ages follow from the reference
  // date typed into the tab.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 11, 22, 33}));
  // The dates sit around the reference date of 1 September 2024: 18 on that very day, 18 a day
  // later, the same with month and day swapped, an empty cell, a text, born on the day itself,
  // born a day after it, and one aged 105.
  const fs::path data = write_list(dir, {Cell(DateTime::from_date(2006, 9, 1)), Cell("02.09.2006"),
                                         Cell("09/13/2006"), Cell(), Cell("абв"), Cell("01.09.2024"),
                                         Cell("02.09.2024"), Cell("15.03.1919")});
  fs::create_directory(dir / "out");
  CollectingReporter reporter;
  run::run_handler(run::find_handler("birth_dates"), tab_input(data, dir / "out", "01.09.2024", "Дата рождения"),
                   reporter);
  ASSERT_EQ(reporter.messages(), (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle),
                                                        "Данные успешно обработаны"}}));

  const fs::path file = dir / "out" / to_path("Результат обработки колонки Дата_рождения от 11_22_33.xlsx");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(list_sheets(file),
            (std::vector<std::string>{"Итоговая таблица", "Свод сов_несов", "Свод по возрастам", "Свод по месяцам",
                                      "Свод по годам", "Свод по 1-ПК", "Свод по 1-ПО", "Свод по СПО-1",
                                      "Свод по категориям Росстата"}));
  const Table result = read_back(file, "Итоговая таблица");
  // The two source columns stay in front, with the birth date rewritten in place, and nine
  // computed columns follow.
  EXPECT_EQ(result.column_names(),
            (std::vector<std::string>{"Студент", "Дата рождения", "Текущий возраст", "Совершеннолетие",
                                      "Порядковый номер месяца рождения", "Название месяца рождения",
                                      "Год рождения", "1-ПК Категория", "1-ПО Категория", "СПО-1 Категория",
                                      "Росстат Категория"}));
  // Filler for what can't be worked out. Without a readable date all nine computed columns get it.
  // With ages 0 and -1 the month and year are still known, so only the four categories are filled.
  // Age 105 is past some of the scales but not the last, which is open at the top.
  const std::string W(ages::kWrongValue);
  const std::vector<std::vector<std::string>> expected = {
      {"Студент 0", "01.09.2006", "18", "совершеннолетний", "9", "Сентябрь", "2006", "моложе 25 лет", "18 лет",
       "18 лет", "15-19"},
      {"Студент 1", "02.09.2006", "17", "несовершеннолетний", "9", "Сентябрь", "2006", "моложе 25 лет", "17 лет",
       "17 лет", "15-19"},
      {"Студент 2", "13.09.2006", "17", "несовершеннолетний", "9", "Сентябрь", "2006", "моложе 25 лет", "17 лет",
       "17 лет", "15-19"},
      {"Студент 3", "Некорректное значение - Пустая ячейка", W, W, W, W, W, W, W, W, W},
      {"Студент 4", "Некорректное значение - абв", W, W, W, W, W, W, W, W, W},
      {"Студент 5", "01.09.2024", "0", "несовершеннолетний", "9", "Сентябрь", "2024", W, W, W, W},
      {"Студент 6", "02.09.2024", "-1", "отрицательный возраст", "9", "Сентябрь", "2024", W, W, W, W},
      {"Студент 7", "15.03.1919", "105", "совершеннолетний", "3", "Март", "1919", "Возраст  больше 101", W, W,
       "70 лет и старше"},
  };
  // Has to hold before the loop, which reads as many result rows as are expected.
  ASSERT_EQ(result.row_count(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(row_texts(result, row), expected[row]) << row;
  EXPECT_TRUE(result.at(0, "Текущий возраст").is_int()) << "ages stay whole numbers beside the fillers";

  // Every row counts (there is no ФИО); adulthood by count, ties in text order.
  using Rows = std::vector<std::vector<std::string>>;
  // Students 1, 2 and 5 are minors, 3 and 4 have no date, 0 and 7 are adults, and 6 isn't born
  // yet. The two groups of two are the tie. The second row holds only the name of the grouped
  // column.
  EXPECT_EQ(summary_rows(file, "Свод сов_несов"), (Rows{{"", "Количество"},
                                                        {"Совершеннолетие", ""},
                                                        {"несовершеннолетний", "3"},
                                                        {W, "2"},
                                                        {"совершеннолетний", "2"},
                                                        {"отрицательный возраст", "1"}}));
  // Years come in ascending order and not by count: 1919 leads with one row although 2006 has
  // three. The filler is text and follows the numbers.
  EXPECT_EQ(summary_rows(file, "Свод по годам"),
            (Rows{{"", "Количество"}, {"Год рождения", ""}, {"1919", "1"}, {"2006", "3"}, {"2024", "2"}, {W, "2"}}));
}

TEST(BirthDatesTab, HeaderOnlyTableWarnsAndWritesNothing) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 8, 0, 0}));
  const fs::path data = write_list(dir, {});
  fs::create_directories(dir / "out");
  CollectingReporter reporter;
  // The reference date is empty as well, yet the warning about rows is the only message: the check
  // for rows comes before the check of the date.
  run::run_handler(run::find_handler("birth_dates"), tab_input(data, dir / "out", "", "Дата рождения"), reporter);
  EXPECT_EQ(reporter.messages(),
            (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle), std::string(kNoRowsText)}}));
  // The list lies outside this folder, so anything found here would have come from the handler.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(BirthDatesTab, FailuresShowOneMessageAndWriteNothing) {
  struct Case {
    std::string label;
    std::string date;
    std::string column;
    bool broken_file;
    bool chosen;
    std::string message;
    // Whether the failure must also leave an ERROR line in the log. A missing column and a
    // malformed date do; an empty choice, an unreadable file and an empty date only show their
    // message.
    bool failure_record;
  };
  const std::vector<Case> cases = {
      {"nothing chosen", "01.09.2024", "Дата рождения", false, false,
       "Выберите файл с данными и папку куда будет генерироваться файл", false},
      {"unreadable workbook", "01.09.2024", "Дата рождения", true, true, std::string(kUnreadableText), false},
      {"no such column", "01.09.2024", "Дата", false, true, std::string(ages::kNoColumnText), true},
      {"empty reference date", "  ", "Дата рождения", false, true, std::string(kEmptyReferenceText), false},
      {"reference date that is no date", "32.01.2024", "Дата рождения", false, true,
       std::string(kBadReferenceText), true},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    // Every case gets its own folder and log file, so a record left by one case can't satisfy the
    // check of the next.
    log::reset_for_tests();
    log::configure(dir / "error.log");
    const fs::path data = write_list(dir, {Cell("01.09.2006")});
    // Overwrites the workbook just written. The temporary stream closes at the end of the
    // statement, so the text is on disk before the handler opens the file.
    if (c.broken_file) std::ofstream(data, std::ios::trunc) << "not a workbook";
    fs::create_directory(dir / "out");
    run::TabInput input = tab_input(data, dir / "out", c.date, c.column);
    // Only the chosen paths are removed; the typed entries stay valid, so the message can come
    // from nothing but the missing selection.
    if (!c.chosen) input.selections.clear();
    CollectingReporter reporter;
    run::run_handler(run::find_handler("birth_dates"), input, reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{c.message}) << c.label;
    // Together with the line above: one error, and no information or warning beside it.
    EXPECT_EQ(reporter.messages().size(), 1u) << c.label;
    log::reset_for_tests();
    // Compared with the flag in both directions, so a record that shouldn't be there fails the
    // case just like a missing one.
    EXPECT_EQ(testing::read_file(dir / "error.log").find("ERROR") != std::string::npos, c.failure_record) << c.label;
    EXPECT_TRUE(fs::is_empty(dir / "out")) << c.label;
  }
}

}  // namespace
}  // namespace tarvena::tools
