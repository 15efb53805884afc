/*
 * Checks splitting a workbook's table by the values of one column, using real files in a temporary
 * folder. The fixture writes a small input workbook, creates the output folder and fixes the
 * clock, because the sheets variant puts the time into its file name. The tests then run
 * split_table, directly or through the tab's handler, and compare the collected messages with the
 * files read back. Tests that need other data overwrite the same input workbook before the call.
 * Tests that loop over cases use a new reporter for each round, so each round's messages are
 * compared alone.
 */
#include "tools/split_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/clock.h"
#include "check_workbooks/workbook_probe.h"
#include "run/conventions.h"
#include "run/split_table_tab.h"
#include "support/tab_runs.h"
#include "tools/tools_fixtures.h"

namespace tarvena::tools {
namespace {

using testing::Rows;

// Column numbers passed to split_table count from 1 over this header: 2 is "Группа", and 4 is the
// first number past the end.
const std::vector<std::string> kHeader = {"ФИО", "Группа", "Курс"};

// Five students of four groups: two groups differ only in case, one has brackets and a
// blank, one student has no group.
void write_students(const std::filesystem::path& file) {
  // The row order matters. The last row returns to the first value, so it must join the existing
  // group instead of opening a new one, and the expected sheet order follows the first appearance
  // of each value.
  testing::write_table(file, kHeader,
                       {{"Иванов", "Группа 1", "1"},
                        {"Петров", "группа 1", "1"},
                        {"Сидоров", Cell(), "2"},
                        {"Орлов", "9А (вечер)", "3"},
                        {"Львов", "Группа 1", "1"}});
}

class SplitTable : public ::testing::Test {
 protected:
  // The output folder has to exist up front: the tests that expect nothing written call is_empty
  // on it, which throws for a missing path.
  void SetUp() override {
    std::filesystem::create_directories(out());
    write_students(input());
  }
  std::filesystem::path input() const { return dir_ / "Студенты.xlsx"; }
  std::filesystem::path out() const { return dir_ / "out"; }

  testing::TempDir dir_;
  // 13:05:07 appears as "13_05_07" in the expected name of the sheets variant's file, so changing
  // it here means changing those names too.
  FixedClockScope clock_{DateTime::from_parts({2024, 9, 1, 13, 5, 7})};
  CollectingReporter reporter_;
};

TEST_F(SplitTable, SheetsVariantWritesOneSheetPerValueInFirstAppearanceOrder) {
  split_table(input(), 2, SplitVariant::Sheets, out(), reporter_);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{std::string(split_messages::kDone)});
  const auto file = out() / "Вариант А один файл 13_05_07.xlsx";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Blanks and brackets each become an underscore, so "9А (вечер)" turns into "9А__вечер_".
  // "группа 1" differs from an earlier name only in case and gets a suffix, its index among the
  // values counted from 0. The trailing "Sheet" holds no rows in this variant.
  EXPECT_EQ(list_sheets(file),
            (std::vector<std::string>{"Группа_1", "группа_1_1", "Не_заполнено", "9А__вечер_", "Sheet"}));
  EXPECT_EQ(testing::sheet_rows(file, "Группа_1"),
            (Rows{{"ФИО", "Группа", "Курс"}, {"Иванов", "Группа 1", "1"}, {"Львов", "Группа 1", "1"}}));
  // The filler for an empty cell goes into the row itself as well as into the sheet's name.
  EXPECT_EQ(testing::sheet_rows(file, "Не_заполнено"), (Rows{{"ФИО", "Группа", "Курс"}, {"Сидоров", "Не заполнено", "2"}}));
  EXPECT_EQ(testing::sheet_rows(file, "Sheet"), Rows{});
  if (testing::openpyxl_available()) {
    // The longest text plus 2, header included: "Сидоров" (7), "Не заполнено" (12), "Курс" (4).
    EXPECT_EQ(testing::column_widths(file, "Не_заполнено", 3), "9.0\n14.0\n6.0\n");
  }
}

TEST_F(SplitTable, FilesVariantWritesOneWorkbookPerValueWithClashesNumbered) {
  split_table(input(), 2, SplitVariant::Files, out(), reporter_);
  EXPECT_EQ(reporter_.texts(MessageKind::Info), std::vector<std::string>{std::string(split_messages::kDone)});
  // The clash is numbered as in the sheets variant, which keeps both workbooks apart even where
  // the file system ignores case.
  EXPECT_EQ(testing::file_names(out()), (std::set<std::string>{"Группа_1.xlsx", "группа_1_1.xlsx",
                                                                "Не_заполнено.xlsx", "9А__вечер_.xlsx"}));
  const auto file = out() / "группа_1_1.xlsx";
  EXPECT_EQ(list_sheets(file), std::vector<std::string>{"Sheet"});
  EXPECT_EQ(testing::sheet_rows(file, "Sheet"), (Rows{{"ФИО", "Группа", "Курс"}, {"Петров", "группа 1", "1"}}));
}

// Values that would lead a file out of the output folder, or onto a device, or onto one
// another, stay distinct files inside it.
TEST_F(SplitTable, FileNamesFromUnsafeValuesStayInsideTheOutputFolderAndApart) {
  const std::string long_value(60, 'x');
  // The order of this list matters for the names below: long_value has index 7 and long_value +
  // "y" index 8. Both shorten to the same 40 characters, so the later one gets "_8".
  const std::vector<std::string> values = {"../../evil", "..", ".", "CON", "a\\b", "a/b", "строка\nдва",
                                           long_value, long_value + "y", "../Архив"};
  std::vector<std::vector<Cell>> rows;
  for (const auto& value : values) rows.push_back({Cell("Иванов"), Cell(value), Cell("1")});
  testing::write_table(input(), kHeader, rows);
  split_table(input(), 2, SplitVariant::Files, out(), reporter_);
  ASSERT_FALSE(reporter_.has_error());
  const auto names = testing::file_names(out());
  // Had two values ended up under one name, the later workbook would have replaced the earlier one
  // and this count would fall below ten.
  EXPECT_EQ(names.size(), values.size());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "evil.xlsx"));
  EXPECT_TRUE(names.contains("_CON.xlsx"));
  EXPECT_TRUE(names.contains("строка_два.xlsx"));
  EXPECT_TRUE(names.contains("___Архив.xlsx")) << "no hidden file";
  EXPECT_TRUE(names.contains(std::string(40, 'x') + ".xlsx"));      // the first 40 characters
  EXPECT_TRUE(names.contains(std::string(40, 'x') + "_8.xlsx"));    // the same cut: the value's index
  for (const auto& name : names) {
    EXPECT_TRUE(std::filesystem::is_regular_file(out() / name)) << name;
    EXPECT_FALSE(name.starts_with('.')) << name;
    // Two rows are the header and the value's single student, so no two values were merged into
    // one workbook.
    EXPECT_EQ(testing::sheet_rows(out() / name, "Sheet").size(), 2u) << name;
  }
}

TEST_F(SplitTable, LongValuesAreCutToTwentyCharactersForSheets) {
  std::string long_value;
  for (int i = 0; i < 30; ++i) long_value += "я";
  testing::write_table(input(), kHeader, {{"Иванов", long_value, "1"}});
  split_table(input(), 2, SplitVariant::Sheets, out(), reporter_);
  // The cut counts characters, not bytes. "я" takes two bytes in UTF-8, so twenty letters are the
  // first 40 bytes of the string.
  const std::string first_twenty = long_value.substr(0, 20 * std::string("я").size());
  EXPECT_EQ(list_sheets(out() / "Вариант А один файл 13_05_07.xlsx"), (std::vector<std::string>{first_twenty, "Sheet"}));
}

TEST_F(SplitTable, SheetsVariantTakesAtMost252Values) {
  for (const std::size_t count : {252u, 253u}) {
    // With the clock fixed, both rounds would use the same file name, and a workbook left from the
    // round of 252 would break the is_empty check in the round of 253.
    std::filesystem::remove_all(out());
    std::filesystem::create_directories(out());
    std::vector<std::vector<Cell>> rows;
    for (std::size_t i = 0; i < count; ++i) rows.push_back({Cell("Иванов"), Cell("Группа " + std::to_string(i))});
    testing::write_table(input(), {"ФИО", "Группа"}, rows);
    CollectingReporter reporter;
    split_table(input(), 2, SplitVariant::Sheets, out(), reporter);
    if (count == 252) {
      // 252 value sheets and the closing "Sheet" make 253.
      EXPECT_EQ(list_sheets(out() / "Вариант А один файл 13_05_07.xlsx").size(), 253u);
      EXPECT_EQ(list_sheets(out() / "Вариант А один файл 13_05_07.xlsx").back(), "Sheet");
    } else {
      EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(split_messages::kTooManyValues)});
      EXPECT_TRUE(std::filesystem::is_empty(out()));
    }
  }
}

TEST_F(SplitTable, RefusalsEndWithTheirMessageAndWriteNothing) {
  const auto not_a_workbook = dir_ / "текст.xlsx";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // split_table opens the file.
  std::ofstream(not_a_workbook) << "не таблица";
  struct Case {
    std::filesystem::path file;
    std::int64_t column;
    std::string message;
  };
  // Zero, a number past the three columns and a negative number each have their own message, while
  // a missing file and an empty path share one.
  const std::vector<Case> cases = {
      {input(), 0, std::string(split_messages::kZeroColumn)},
      {input(), 4, std::string(split_messages::kNoColumn)},
      {input(), -2, split_messages::negative_column(-2)},
      {dir_ / "нет такого.xlsx", 1, std::string(split_messages::kPathNotFound)},
      {std::filesystem::path(), 1, std::string(split_messages::kPathNotFound)},
  };
  for (const auto& c : cases) {
    CollectingReporter reporter;
    testing::run_as_tab("split_table", reporter,
                        [&] { split_table(c.file, c.column, SplitVariant::Files, out(), reporter); });
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{c.message}) << c.column;
    EXPECT_TRUE(std::filesystem::is_empty(out()));
  }
  for (const auto variant : {SplitVariant::Sheets, SplitVariant::Files}) {  // a cancelled folder dialog
    CollectingReporter reporter;
    testing::run_as_tab("split_table", reporter,
                        [&] { split_table(input(), 2, variant, std::filesystem::path(), reporter); });
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(split_messages::kPathNotFound)});
  }
  split_table(not_a_workbook, 1, SplitVariant::Files, out(), reporter_);
  const auto errors = reporter_.texts(MessageKind::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("В таблице не найден указанный лист ('")) << errors[0];
  EXPECT_TRUE(errors[0].ends_with("',)")) << errors[0];
  // The case above compares the message with this same function's result, so only this line proves
  // that the number is in the text.
  EXPECT_NE(split_messages::negative_column(-2).find("-2"), std::string::npos);
}

TEST_F(SplitTable, AHeaderWithoutRowsWarnsAndWritesNothing) {
  testing::write_table(input(), kHeader, {});
  for (const auto variant : {SplitVariant::Sheets, SplitVariant::Files}) {
    CollectingReporter reporter;
    split_table(input(), 2, variant, out(), reporter);
    // The whole list is compared, so a second message of any kind after the warning would fail the
    // test.
    EXPECT_EQ(reporter.messages(), (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                                          std::string(split_messages::kNoRows)}}));
    EXPECT_TRUE(std::filesystem::is_empty(out()));
  }
}

TEST_F(SplitTable, HandlerChecksTheColumnNumberThenTheSelections) {
  run::TabInput input;
  // The local variable hides the fixture's method of the same name, hence this->.
  input.selections["data_file"] = to_utf8(this->input());
  input.selections["out_folder"] = to_utf8(out());
  input.radios["variant"] = 1;
  for (const std::string entry : {"abc", "1.5", "", "2x"}) {
    input.entries["column"] = entry;
    CollectingReporter reporter;
    run::run_handler(run::processing_split_table, input, reporter);
    EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(split_messages::kNotInteger)})
        << entry;
  }
  // Blanks around the number are accepted. This input serves the successful run at the end, so the
  // folder is removed from a copy.
  input.entries["column"] = " 2 ";
  run::TabInput missing = input;
  missing.selections.erase("out_folder");
  CollectingReporter refused;
  run::run_handler(run::processing_split_table, missing, refused);
  EXPECT_EQ(refused.texts(MessageKind::Error), std::vector<std::string>{std::string(split_messages::kMissingSelection)});

  run::run_handler(run::processing_split_table, input, reporter_);
  EXPECT_FALSE(reporter_.has_error());
  EXPECT_EQ(testing::file_names(out()).size(), 4u);
}

}  // namespace
}  // namespace tarvena::tools
