/*
 * Checks the conversion of chosen columns, given by positions from 0, into text cells inside the
 * table itself. Both variants write an empty cell as "nan" and return the number of positions they
 * couldn't use. They differ in whether blanks around a text are trimmed.
 */
#include "tools/column_conversion.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tarvena::tools {
namespace {

Table sample() {
  Table table({"ФИО", "Год"});
  table.append_row({Cell("  Иванов Иван \t"), Cell::of_int(2005)});
  table.append_row({Cell(), Cell::of_real(17.5)});
  return table;
}

TEST(ConvertColumnsToStr, TrimsTextsAndWritesTextFormsOfOtherCells) {
  Table table = sample();
  CollectingReporter reporter;
  EXPECT_EQ(convert_columns_to_str(table, {0, 1}, reporter), 0u);
  EXPECT_EQ(testing::column_texts(table, 0), (std::vector<std::string>{"Иванов Иван", "nan"}));
  EXPECT_EQ(testing::column_texts(table, 1), (std::vector<std::string>{"2005", "17.5"}));
  // The texts above would look the same for a number left as it was, so the kind of the cell is
  // checked too.
  EXPECT_TRUE(table.at(0, 1).is_text());
  EXPECT_TRUE(reporter.messages().empty());
}

TEST(ConvertColumnsToStr, PreciseKeepsBlanks) {
  Table table = sample();
  CollectingReporter reporter;
  EXPECT_EQ(convert_columns_to_str_precise(table, {0}, reporter), 0u);
  EXPECT_EQ(table.at(0, 0).as_text(), "  Иванов Иван \t");
  EXPECT_EQ(table.at(1, 0).as_text(), "nan");
}

TEST(ConvertColumnsToStr, EachPositionPastTheLastColumnIsReportedAndSkipped) {
  Table table = sample();
  CollectingReporter reporter;
  // The sample has two columns, so 5 and 2 are both out of range; each adds one to the result and
  // sends its own message.
  EXPECT_EQ(convert_columns_to_str(table, {5, 0, 2}, reporter), 2u);
  EXPECT_EQ(table.at(0, 0).as_text(), "Иванов Иван");  // the good position in between is converted
  const auto messages = reporter.messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& message : messages) {
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_EQ(message.title, kToolsTitle);
    EXPECT_EQ(message.text, kBadColumnNumbersText);
  }
}

}  // namespace
}  // namespace tarvena::tools
