/*
 * Checks the report on documents whose end dates have passed or come within the next 31 days, from
 * the day arithmetic up to the finished workbook. Dates are built relative to one fixed moment, so
 * the expected day counts and the time in the output name do not depend on when the tests run. The
 * first tests call the counting, naming, filtering and painting steps directly, without the tab.
 * The fixture tests save an input workbook, hand its path and an output folder to the tab, then
 * check the reported messages and the files left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/clock.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "reports/expiring_documents.h"
#include "run/expiring_documents_tab.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;

// The run's moment: 10 March 2025, half past ten in the morning.
const DateTime kMoment = DateTime::from_parts({2025, 3, 10, 10, 30, 0});

// Counts from midnight, not from 10:30, so the result is the start of a day: -7 gives 3 March and
// 33 gives 12 April 2025. The LL suffix keeps the product in 64 bits, as 33 days in microseconds
// do not fit in a 32-bit int.
DateTime day_after_run(int days) {
  return DateTime::from_micros(DateTime::from_date(2025, 3, 10).micros() + days * 86'400LL * kMicrosPerSecond);
}

std::string dotted(int days) { return day_after_run(days).dotted_date_text(); }

void save_input(const std::filesystem::path& file, const Table& table) {
  SheetMap map;
  map.set("Общий список", table);
  auto workbook = write_df_to_excel_report_zolk(map, false);
  workbook.save(file);
}

std::filesystem::path only_output(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".xlsx" && entry.path().filename() != "input.xlsx") found.push_back(entry.path());
  }
  // EXPECT, because ASSERT needs a function that returns void. The code runs on after a failure,
  // so an empty list must be handled before front() is called.
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? std::filesystem::path() : found.front();
}

// The difference is rounded down to whole days. At 10:30 the next midnight is 13.5 hours away,
// which gives 0; today's was 10.5 hours ago, which gives -1. Offsets 8 and 9, 15 and 16, 32 and 33
// lie on both sides of 7, 14 and 31, the limits for the colours and the window.
TEST(DaysLeft, CountsWholeDaysToTheStartOfTheEndDate) {
  struct Case {
    int end_offset;
    std::int64_t expected;
  } cases[] = {{1, 0}, {0, -1}, {-7, -8}, {8, 7}, {9, 8}, {15, 14}, {16, 15}, {32, 31}, {33, 32}};
  for (const auto& c : cases) {
    EXPECT_EQ(days_left(kMoment, day_after_run(c.end_offset)), c.expected) << c.end_offset;
  }
  // At midnight sharp the day ahead is a whole day.
  EXPECT_EQ(days_left(DateTime::from_date(2025, 3, 10), day_after_run(1)), 1);
}

TEST(ExpiringSheetName, TakesThePartAfterTheLastMarker) {
  const std::pair<std::string, std::string> cases[] = {
      {"Дата_окончания_Справка", "Справка"},
      {"Дата_окончания", "Дата_окончания"},
      {"Старая_Дата_окончания_X_Дата_окончания_Пенсия", "Пенсия"},
      {"Дата_окончания_Справка/МСЭ*[1]'\\", "СправкаМСЭ1"},
      {"Дата_окончания_" + std::string(40, 'a'), std::string(30, 'a')},
      {"Дата_окончания_", ""},
  };
  for (const auto& [column, sheet] : cases) EXPECT_EQ(expired_sheet_name(column), sheet) << column;
}

// A row stays in a column's sheet if its cell there is a date with at most 31 days left, and past
// dates stay too. Day 33 has 32 days left and is dropped, as is the text скоро. Rows keep the
// input order, not the order of urgency: -8, 0, -1, 7.
TEST(ExpiringDocuments, KeepsTheWindowAndWritesDatesAsText) {
  Table input({"ФИО", "Дата_рождения", "Дата_окончания_Справка", "Дата_окончания_Пенсия", "Примечание"});
  const auto row = [&](const char* name, Cell end, Cell pension) {
    input.append_row({Cell(name), Cell(DateTime::from_date(2006, 3, 14)), std::move(end), std::move(pension), Cell()});
  };
  row("Ушедший", Cell(day_after_run(-7)), Cell());
  row("Завтра", Cell(dotted(1)), Cell());  // a typed date, read day first
  row("Сегодня", Cell(day_after_run(0)), Cell(day_after_run(100)));
  row("Семь", Cell(day_after_run(8)), Cell());
  row("Далеко", Cell(day_after_run(33)), Cell());
  row("Не дата", Cell("скоро"), Cell());
  input.append_row({Cell(), Cell(), Cell(), Cell(), Cell()});  // an empty row is dropped

  const SheetMap sheets = expiring_documents(input, kMoment);
  ASSERT_EQ(sheets.size(), 2u);
  const Table& help = sheets[0].second;
  EXPECT_EQ(sheets[0].first, "Справка");
  EXPECT_EQ(help.column_names(), (std::vector<std::string>{"ФИО", "Дата_рождения", "Дата_окончания_Справка",
                                                            "Дата_окончания_Пенсия", "Примечание", "Осталось дней"}));
  EXPECT_EQ(testing::column_texts(help, 0), (std::vector<std::string>{"Ушедший", "Завтра", "Сегодня", "Семь"}));
  EXPECT_EQ(testing::column_texts(help, 1), std::vector<std::string>(4, "14.03.2006"));
  EXPECT_EQ(testing::column_texts(help, 2), (std::vector<std::string>{dotted(-7), dotted(1), dotted(0), dotted(8)}));
  // Only the sheet's own end date filters its rows, so the pension date 100 days ahead is still
  // shown here.
  EXPECT_EQ(testing::column_texts(help, 3), (std::vector<std::string>{"nan", "nan", dotted(100), "nan"}));
  EXPECT_EQ(testing::column_texts(help, 5), (std::vector<std::string>{"-8", "0", "-1", "7"}));
  // Dates far ahead only: the sheet keeps its header and no row.
  EXPECT_EQ(sheets[1].first, "Пенсия");
  EXPECT_EQ(sheets[1].second.row_count(), 0u);
  EXPECT_EQ(sheets[1].second.column_count(), 6u);
}

// The first two columns both give Справка, so the second sheet gets the suffix _1. The question
// mark becomes an underscore and the empty name becomes Лист.
TEST(ExpiringDocuments, ColumnsGivingTheSameOrAnUnusableNameAllKeepTheirSheets) {
  Table input({"ФИО", "Дата_окончания_Справка", "Старая_Дата_окончания_Справка", "Дата_окончания_Что?", "Дата_окончания_"});
  input.append_row({Cell("Иванов"), Cell(day_after_run(3)), Cell(day_after_run(4)), Cell(day_after_run(5)),
                    Cell(day_after_run(6))});
  const SheetMap sheets = expiring_documents(input, kMoment);
  std::vector<std::string> names;
  for (const auto& [name, table] : sheets) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Справка", "Справка_1", "Что_", "Лист"}));
  // The second sheet counts from its own column: day 4 leaves 3 days, where the first column's day
  // 3 would leave 2.
  EXPECT_EQ(testing::column_texts(sheets[1].second, 5), (std::vector<std::string>{"3"}));
}

// Up to 7 days left is red, 8 to 14 orange and 15 to 31 yellow; the rows sit on both sides of the
// limits at 7 and 14.
TEST(ExpiringDocumentsWriter, PaintsRowsByDaysLeftAndKeepsEmptySheets) {
  Table table({"ФИО", "Осталось дней"});
  for (const int days : {-3, 7, 8, 14, 15, 31}) table.append_row({Cell("Студент"), Cell::of_int(days)});
  SheetMap sheets;
  sheets.set("Справка", table);
  sheets.set("Пенсия", Table({"ФИО", "Осталось дней"}));
  TempDir dir;
  auto workbook = write_df_to_excel_expired_docs(sheets, false);
  // The default Sheet is still in the writer's workbook at this point; the file of a full run with
  // documents to list no longer has it.
  EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Справка", "Пенсия", "Sheet"}));
  workbook.save(dir / "out.xlsx");
  EXPECT_EQ(testing::read_back(dir / "out.xlsx", "Пенсия").column_names(),
            (std::vector<std::string>{"ФИО", "Осталось дней"}));
  // GTEST_SKIP leaves the test at once, so the checks that do not need openpyxl come before it.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "no openpyxl";
  EXPECT_EQ(testing::painted_rows(dir / "out.xlsx", "Справка"),
            "1: - - / - -\n"
            "2: 00FF0000 00FF0000 / FF000000 FF000000\n"
            "3: 00FF0000 00FF0000 / FF000000 FF000000\n"
            "4: 00FFA500 00FFA500 / FF000000 FF000000\n"
            "5: 00FFA500 00FFA500 / FF000000 FF000000\n"
            "6: 00FFFF00 00FFFF00 / FF000000 FF000000\n"
            "7: 00FFFF00 00FFFF00 / FF000000 FF000000\n");
}

class ExpiringDocumentsRun : public ::testing::Test {
 protected:
  void run(const Table& input) {
    save_input(dir_ / "input.xlsx", input);
    run::TabInput tab;
    tab.selections = {{"data_file", to_utf8(dir_ / "input.xlsx")}, {"out_folder", to_utf8(dir_.path())}};
    run::processing_expiring_documents(tab, reporter_);
  }
  // Holds the clock at kMoment for the whole test; the day counts and the 10_30_00 in the output
  // name come from it.
  FixedClockScope clock_{kMoment};
  TempDir dir_;
  CollectingReporter reporter_;
};

// Day 32 leaves 31 days, the last count that is kept. The column has nothing after the marker, so
// the sheet takes its whole name.
TEST_F(ExpiringDocumentsRun, WritesOneSheetPerEndDateColumnNamedByTheRunStamp) {
  Table input({"ФИО", "Дата_окончания"});
  input.append_row({Cell("Петров"), Cell(day_after_run(15))});
  input.append_row({Cell("Сидоров"), Cell(day_after_run(32))});
  run(input);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{"Данные успешно обработаны"});
  const auto file = dir_ / "Истекающие документы 10_30_00.xlsx";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(list_sheets(file), std::vector<std::string>{"Дата_окончания"});
  const Table back = testing::read_sheet_as_written(file, "Дата_окончания");
  EXPECT_EQ(testing::column_texts(back, 0), (std::vector<std::string>{"Петров", "Сидоров"}));
  EXPECT_EQ(testing::column_texts(back, 1), (std::vector<std::string>{dotted(15), dotted(32)}));
  EXPECT_EQ(testing::column_texts(back, 2), (std::vector<std::string>{"14", "31"}));
}

TEST_F(ExpiringDocumentsRun, EmptyEndDatesWriteTheNoDocumentWorkbook) {
  Table input({"ФИО", "Дата_окончания_Справка"});
  input.append_row({Cell("Петров"), Cell("нет")});
  run(input);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{"Данные успешно обработаны"});
  const auto file = only_output(dir_.path());
  EXPECT_EQ(list_sheets(file), std::vector<std::string>{"Sheet"});
  ReadOptions options;
  // The notice stands in the first row, which a read with a header would take for column names.
  options.header = false;
  EXPECT_EQ(read_sheet(file, options).at(0, 0).to_text(), kNoExpiringDocuments);
}

TEST_F(ExpiringDocumentsRun, WithoutAnEndDateColumnWarnsAndWritesNothing) {
  Table with_other_dates({"ФИО", "Дата_рождения"});
  with_other_dates.append_row({Cell("Петров"), Cell(DateTime::from_date(2006, 1, 1))});
  for (const Table& input : {Table(), with_other_dates}) {
    CollectingReporter reporter;
    save_input(dir_ / "input.xlsx", input);
    run::TabInput tab;
    // The output gets a folder of its own because dir_ holds the input, and the check for an empty
    // folder could not pass there.
    tab.selections = {{"data_file", to_utf8(dir_ / "input.xlsx")}, {"out_folder", to_utf8(dir_ / "out")}};
    std::filesystem::create_directories(dir_ / "out");
    run::processing_expiring_documents(tab, reporter);
    EXPECT_EQ(reporter.messages(), (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                                          std::string(kNoEndDateColumn)}}));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
  }
}

TEST_F(ExpiringDocumentsRun, MissingSelectionsAndPathsGiveTheTabsMessages) {
  run::TabInput tab;
  tab.selections = {{"data_file", "x.xlsx"}};
  run::processing_expiring_documents(tab, reporter_);
  EXPECT_EQ(reporter_.texts(MessageKind::Error), std::vector<std::string>{std::string(run::kExpiringDocumentsMissingText)});

  const std::string path_text =
      "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
      "длинном пути к обрабатываемым файлам или конечной папке.";
  // First the input file is missing, then the output folder, and both give the same message. The
  // input is saved in each pass, so in the second one only the folder is at fault.
  for (const auto& [file, folder] : {std::pair{dir_ / "нет.xlsx", dir_.path()}, {dir_ / "input.xlsx", dir_ / "нет"}}) {
    save_input(dir_ / "input.xlsx", Table({"ФИО"}));
    CollectingReporter reporter;
    tab.selections = {{"data_file", to_utf8(file)}, {"out_folder", to_utf8(folder)}};
    run::processing_expiring_documents(tab, reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{path_text});
    EXPECT_TRUE(reporter.texts(MessageKind::Info).empty());
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // only the input
}

}  // namespace
}  // namespace tarvena
