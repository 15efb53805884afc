/*
 * Checks the log through the file it leaves on disk: the layout of a record, the level below which
 * nothing is written, and that a new start drops the records of the one before. The log is one
 * state shared by the whole process. Each test therefore resets it, points it at a file in its own
 * folder, writes, and resets it again before reading the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "support/test_support.h"

namespace tarvena {
namespace {

TEST(Log, RecordLayoutAndFailureRecord) {
  testing::TempDir dir;
  const auto file = dir / "error.log";
  FixedClockScope fixed(DateTime::from_parts({2024, 9, 1, 14, 3, 9}));
  log::reset_for_tests();
  log::configure(file);
  log::write(log::Level::Info, "mod", "fn", 1, "not recorded: below WARNING");
  log::write(log::Level::Warning, "social_report", "create_social_report", 42, "внимание");
  try {
    throw NotColumn("ФИО");
  } catch (const std::exception& e) {
    log::failure("Tarvena_GUI", e);
  }
  log::reset_for_tests();
  const std::string text = testing::read_file(file);
  EXPECT_EQ(text.find("not recorded"), std::string::npos);
  EXPECT_NE(text.find("14:03:09 - social_report - WARNING - create_social_report: 42 - внимание\n"), std::string::npos);
  // TestBody is the method that the TEST macro puts around this code, so the record names the
  // function that holds the failure call.
  EXPECT_NE(text.find("14:03:09 - Tarvena_GUI - ERROR - TestBody: "), std::string::npos) << text;
  EXPECT_NE(text.find(" - AN ERROR HAS OCCURRED\n"), std::string::npos);
  EXPECT_NE(text.find("NotColumn: ФИО"), std::string::npos);
  EXPECT_NE(text.find("log_test.cpp"), std::string::npos) << "the failure's origin is recorded";
}

TEST(Log, SecondStartLeavesOnlyItsOwnRecords) {
  testing::TempDir dir;
  const auto file = dir / "error.log";
  log::reset_for_tests();
  log::configure(file);
  log::write(log::Level::Error, "m", "f", 1, "first start");
  log::reset_for_tests();
  log::configure(file);
  log::configure(file);  // a second configuration has no further effect
  log::write(log::Level::Error, "m", "f", 2, "second start");
  log::reset_for_tests();
  const std::string text = testing::read_file(file);
  EXPECT_EQ(text.find("first start"), std::string::npos);
  EXPECT_NE(text.find("second start"), std::string::npos);
}

}  // namespace
}  // namespace tarvena
