// The age step of the report runs end to end: the returned table, the summary workbook read
// back from disk, and the three failure messages.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "rules/ages/age_categories.h"
#include "steps/age_step.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena::ages {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The text ends with a dash and a space because the cell's own text follows it; for an empty cell
// nothing follows.
const std::string kFormatMessage =
    "Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - ";
// An error text standing in a date cell as its value. It is no date, so it must be quoted whole
// after kFormatMessage like any other bad value.
const std::string kR3Error = "Некорректный формат даты - 14.3.2005, проверьте лишние пробелы,наличие точек";

// Ages are counted as of this day. Someone born on 01.09.2006 turns 18 on it and someone born on
// 02.09.2006 is still 17, so the rows below test both sides of the boundary.
DateTime reference() { return DateTime::from_date(2024, 9, 1); }

// People of one group; two rows without a name, which the summaries do not count.
Table students() {
  // The checks below address these rows by index and the expected counts are worked out from them,
  // so adding or moving a row changes both.
  Table table({"ФИО", "Группа", "Дата_рождения"});
  table.append_row({Cell("Иванов Иван Иванович"), Cell("ПК-1"), Cell("01.09.2006")});     // 18
  table.append_row({Cell("Петрова Анна Сергеевна"), Cell("ПК-1"), Cell("02.09.2006")});   // 17
  table.append_row({Cell("Сидоров Пётр Ильич"), Cell("ПК-1"), Cell("")});                 // no date
  table.append_row({Cell(), Cell("ПК-1"), Cell("02.09.2006")});                            // 17, no name
  table.append_row({Cell("Кузнецова Ольга Петровна"), Cell("ПК-2"), Cell("15.03.1922")}); // 102
  table.append_row({Cell("Орлов Олег Олегович"), Cell("ПК-2"), Cell(kR3Error)});          // no date
  table.append_row({Cell(), Cell("ПК-2"), Cell("01.01.1950")});                            // 74, no name
  return table;
}

// A sheet as texts, row by row ("" for an empty cell).
Rows sheet_rows(const std::filesystem::path& file, const std::string& sheet) {
  // With header off, the first line of the sheet comes back as an ordinary row, which is why the
  // expected rows begin with the "Количество" line.
  ReadOptions options;
  options.sheet = sheet;
  options.mode = ReadMode::Typed;
  options.header = false;
  const Table table = read_sheet(file, options);
  Rows rows;
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    std::vector<std::string> row;
    for (const Cell& cell : table.row(r)) row.push_back(cell.is_empty() ? "" : cell.to_text());
    rows.push_back(row);
  }
  return rows;
}

// Points the process-wide log at a file for one test. The reset before configure is needed because
// a log that is already configured ignores a second path, and the destructor resets again so that
// the next test starts with no log set. Declare it after the TempDir, so that the log is closed
// before the folder object is destroyed.
class LogFile {
 public:
  explicit LogFile(const std::filesystem::path& path) : path_(path) {
    log::reset_for_tests();
    log::configure(path_);
  }
  ~LogFile() { log::reset_for_tests(); }
  // Ends the logging as well as reading it: whatever is logged after this call no longer goes to
  // this file, so call it once the step under test has finished.
  std::string text() const {
    log::reset_for_tests();  // flushes and closes
    return testing::read_file(path_);
  }

 private:
  std::filesystem::path path_;
};

TEST(AgeStep, AddsColumnsChecksBirthDatesAndWritesTheSummary) {
  testing::TempDir dir;
  // The summary's file name carries the clock's time, here 10_15_30, so the clock must be fixed
  // before the step runs.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 15, 30}));
  CollectingReporter reporter;
  const auto result = run_age_step(reference(), "Дата_рождения", students(), dir.path(), reporter);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(reporter.messages().empty());

  const Table& table = *result;
  // The three columns of the source stay and the step adds nine.
  EXPECT_EQ(table.column_count(), 3u + 9u);
  EXPECT_EQ(table.at(1, "Текущий_возраст").as_int(), 17);
  // Row 2 has an empty date: its age becomes kWrongValue, while the date cell itself receives the
  // format message. A valid date, as in row 0, keeps its text.
  EXPECT_EQ(table.at(2, "Текущий_возраст").as_text(), kWrongValue);
  EXPECT_EQ(table.at(0, "Дата_рождения").as_text(), "01.09.2006");
  EXPECT_EQ(table.at(2, "Дата_рождения").as_text(), kFormatMessage);
  EXPECT_EQ(table.at(5, "Дата_рождения").as_text(), kFormatMessage + kR3Error);

  const auto file = dir.path() / to_path("Свод по возрастам от 10_15_30.xlsx");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(list_sheets(file),
            (std::vector<std::string>{"Свод сов_несов", "Свод по возрастам", "Свод по месяцам", "Свод по годам",
                                      "Свод по 1-ПК", "Свод по 1-ПО", "Свод по СПО-1",
                                      "Свод по категориям Росстата"}));

  const std::string W(kWrongValue);
  // Only rows with a name are counted, five of the seven, yet a value found only in a nameless row
  // keeps its line with "0", such as age 74. The two rows without a date count under W. In 1-ПО
  // and СПО-1 W has 3, because the person aged 102 falls outside their groups too. Ages are in
  // numeric order, 74 before 102, and months in calendar order.
  const std::vector<std::pair<std::string, Rows>> expected = {
      {"Свод сов_несов",
       {{"", "Количество"}, {"Совершеннолетие", ""}, {W, "2"}, {"несовершеннолетний", "1"}, {"совершеннолетний", "2"}}},
      {"Свод по возрастам",
       {{"", "Количество"}, {"Текущий_возраст", ""}, {"17", "1"}, {"18", "1"}, {"74", "0"}, {"102", "1"}, {W, "2"}}},
      {"Свод по месяцам",
       {{"", "Количество"}, {"Название_месяца_рождения", ""}, {"Январь", "0"}, {"Март", "1"}, {"Сентябрь", "2"}, {W, "2"}}},
      {"Свод по годам",
       {{"", "Количество"}, {"Год_рождения", ""}, {"1922", "1"}, {"1950", "0"}, {"2006", "2"}, {W, "2"}}},
      {"Свод по 1-ПК",
       {{"", "Количество"},
        {"Один_ПК", ""},
        {"65 и более", "0"},
        {"Возраст  больше 101", "1"},
        {W, "2"},
        {"моложе 25 лет", "2"}}},
      {"Свод по 1-ПО",
       {{"", "Количество"}, {"Один_ПО", ""}, {"17 лет", "1"}, {"18 лет", "1"}, {"65 лет и старше", "0"}, {W, "3"}}},
      {"Свод по СПО-1",
       {{"", "Количество"}, {"СПО_Один", ""}, {"17 лет", "1"}, {"18 лет", "1"}, {"40 лет и старше", "0"}, {W, "3"}}},
      {"Свод по категориям Росстата",
       {{"", "Количество"}, {"Росстат", ""}, {"15-19", "2"}, {"70 лет и старше", "1"}, {W, "2"}}},
  };
  for (const auto& [sheet, rows] : expected) EXPECT_EQ(sheet_rows(file, sheet), rows) << sheet;
}

// Born on 10.10.2006, all three are still 17 on the reference day. A single group must still give
// both header rows and one counted line.
TEST(AgeStep, EveryoneSeventeenGivesOneRowIn1Po) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 8, 0, 0}));
  Table table({"ФИО", "Дата_рождения"});
  for (const char* name : {"А", "Б", "В"}) table.append_row({Cell(name), Cell("10.10.2006")});
  CollectingReporter reporter;
  ASSERT_TRUE(run_age_step(reference(), "Дата_рождения", std::move(table), dir.path(), reporter));
  const auto rows = sheet_rows(dir.path() / to_path("Свод по возрастам от 08_00_00.xlsx"), "Свод по 1-ПО");
  EXPECT_EQ(rows, (Rows{{"", "Количество"}, {"Один_ПО", ""}, {"17 лет", "3"}}));
}

// With no rows there is nothing to count, but the nine columns are still added and all eight
// sheets are written, each checked sheet holding just its header rows.
TEST(AgeStep, TableWithoutRowsGivesSummariesOfTwoHeaderRows) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 8, 30, 0}));
  CollectingReporter reporter;
  const auto result =
      run_age_step(reference(), "Дата_рождения", Table({"ФИО", "Дата_рождения"}), dir.path(), reporter);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->column_count(), 2u + 9u);
  const auto file = dir.path() / to_path("Свод по возрастам от 08_30_00.xlsx");
  EXPECT_EQ(list_sheets(file).size(), 8u);
  EXPECT_EQ(sheet_rows(file, "Свод по месяцам"), (Rows{{"", "Количество"}, {"Название_месяца_рождения", ""}}));
}

TEST(AgeStep, FailuresShowTheirMessageAndReturnNothing) {
  struct Case {
    std::string label;
    // Two names are needed in every case, because the appended row has two cells.
    std::vector<std::string> columns;
    std::string folder;  // relative to the temporary folder
    std::string message;
    // Whether the log must hold an ERROR record. A missing column leaves one; a missing output
    // folder is only shown to the user.
    bool failure_record;
  };
  const std::vector<Case> cases = {
      {"no ФИО", {"Фамилия", "Дата_рождения"}, "", std::string(kNoColumnText), true},
      {"no birth dates", {"ФИО", "Дата"}, "", std::string(kNoColumnText), true},
      {"missing output folder", {"ФИО", "Дата_рождения"}, "нет такой папки", std::string(kPathProblemText), false},
  };
  for (const auto& c : cases) {
    // A new folder and log for each case, so that neither the records nor the file count carry
    // over.
    testing::TempDir dir;
    LogFile log(dir / "error.log");
    Table table(c.columns);
    table.append_row({Cell("Иванов Иван Иванович"), Cell("01.09.2006")});
    CollectingReporter reporter;
    // An empty c.folder leaves the path at the temporary folder itself, so those cases can fail
    // only because of their columns.
    const auto result = run_age_step(reference(), "Дата_рождения", table, dir.path() / to_path(c.folder), reporter);
    EXPECT_FALSE(result.has_value()) << c.label;
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{c.message}) << c.label;
    EXPECT_EQ(reporter.messages().at(0).title, kDefaultTitle) << c.label;
    EXPECT_EQ(log.text().find("ERROR") != std::string::npos, c.failure_record) << c.label;
    // The log file exists even when no error was recorded, so exactly one entry means that the
    // failed step left no workbook behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << c.label << ": only the log file";
  }
}

TEST(AgeStep, AnyOtherFailureIsRecordedWithTheGeneralMessage) {
  testing::TempDir dir;
  LogFile log(dir / "error.log");
  // This time must match the 09_00_00 in the folder's name below; otherwise the workbook would get
  // another name and be saved without trouble.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 9, 0, 0}));
  // The summary's own name is taken by a folder, so the workbook cannot be saved.
  std::filesystem::create_directory(dir.path() / to_path("Свод по возрастам от 09_00_00.xlsx"));
  Table table({"ФИО", "Дата_рождения"});
  table.append_row({Cell("Иванов Иван Иванович"), Cell("01.09.2006")});
  CollectingReporter reporter;
  EXPECT_FALSE(run_age_step(reference(), "Дата_рождения", std::move(table), dir.path(), reporter));
  EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(kFailureText)});
  EXPECT_NE(log.text().find("tarvena_processing_date"), std::string::npos);
}

}  // namespace
}  // namespace tarvena::ages
