/*
 * Checks the conventions that tab handlers share: reading the typed report date, finding
 * selections that were not made, refusing equal source and output folders, and turning an
 * exception that leaves a handler into a message and a log record. A CollectingReporter gathers
 * the messages, so texts, kinds and counts can be compared. The log is shared state: the tests
 * that read it reset it, point it at a file in a temporary folder, run the code, and reset it
 * again before reading the file.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "run/conventions.h"
#include "support/test_support.h"

namespace tarvena::run {
namespace {

TEST(ReportDate, FirstDottedRunReadDayFirst) {
  struct Case {
    const char* entry;
    int year, month, day;
  };
  // Text around the dotted numbers is ignored. In "12.25.2024" the day-first reading would need
  // month 25, so the numbers swap and give 25 December.
  const Case cases[] = {
      {"25.12.2024", 2024, 12, 25},
      {"отчет на 25.12.2024", 2024, 12, 25},
      {"на 01.09.2024 г.", 2024, 9, 1},
      {"12.25.2024", 2024, 12, 25},  // second number cannot be a month
      {"05.09.2024", 2024, 9, 5},    // both can: day first
      {"29.02.2024", 2024, 2, 29},
      {"01.02.2024 и 03.04.2025", 2024, 2, 1},  // the first run wins
      {" 14.06.2024 ", 2024, 6, 14},
  };
  for (const auto& c : cases) {
    const auto date = parse_report_date(c.entry);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(date.has_value()) << c.entry;
    EXPECT_EQ(*date, DateTime::from_date(c.year, c.month, c.day)) << c.entry;
  }
}

TEST(ReportDate, RefusedEntries) {
  // Both orders must fail before an entry is refused: "13.13.2024" has no month either way, and
  // "31.02.2024" is neither 31 February nor a date in month 31. One-digit days and two-digit years
  // are refused too, and so are blanks, unlike the empty entry below.
  for (const char* entry : {"5.9.2024", "29.02.2023", "31.02.2024", "   ", "13.13.2024", "00.05.2024",
                            "25.12.24", "завтра", "25/12/2024", "01.01.0000"}) {
    EXPECT_FALSE(parse_report_date(entry).has_value()) << '"' << entry << '"';
  }
}

TEST(ReportDate, EmptyEntryIsNowAndRefusalShowsTheMessage) {
  const DateTime fixed = DateTime::from_parts({2024, 9, 1, 10, 30, 15});
  // With the clock fixed, the empty entry can be compared exactly, down to the time of day
  // 10:30:15.
  FixedClockScope clock(fixed);
  EXPECT_EQ(parse_report_date(""), fixed);

  CollectingReporter reporter;
  EXPECT_FALSE(read_report_date("31.02.2024", reporter).has_value());
  ASSERT_EQ(reporter.messages().size(), 1u);
  EXPECT_EQ(reporter.messages()[0],
            (Message{MessageKind::Error, std::string(kDefaultTitle),
                     "Введено некорректное значение даты.\nВведите дату в формате: ДД.ММ.ГГГГ например 14.06.2024"}));
}

TEST(MissingSelection, NeverMadeOrEmptyPathIsMissing) {
  TabInput input;
  input.selections["template"] = "/data/эталон.xlsx";
  input.selections["out_folder"] = "";      // an empty path must not become the working folder
  input.selections["data_folder"] = "  ";   // blanks only: no path either
  // Any text that is not blank counts as a selection, so this one passes as made.
  input.selections["egisso_params"] = "Не выбрано";
  // The result keeps the order of the request, not the sorted order of keys, which would put
  // "data_file" first. That key was never stored at all and is reported like a blank one.
  EXPECT_EQ(missing_selections(input, {"template", "data_folder", "out_folder", "egisso_params", "data_file"}),
            (std::vector<std::string>{"data_folder", "out_folder", "data_file"}));

  CollectingReporter reporter;
  EXPECT_TRUE(require_selections(input, {"template", "egisso_params"}, "не показывается", reporter));
  EXPECT_TRUE(reporter.messages().empty());
  EXPECT_FALSE(require_selections(input, {"template", "out_folder"},
                                  "Выберите файл с параметрами,папку с данными, конечную папку", reporter));
  EXPECT_EQ(reporter.texts(MessageKind::Error),
            std::vector<std::string>{"Выберите файл с параметрами,папку с данными, конечную папку"});
}

TEST(MissingSelection, FailureRecordOnlyWhenTheTabKeepsOne) {
  testing::TempDir dir;
  log::reset_for_tests();
  log::configure(dir / "error.log");
  TabInput input;
  CollectingReporter reporter;
  // The last argument decides only about the log: the user gets this message, but no record is
  // written.
  require_selections(input, {"data_file"}, "без записи", reporter, false);
  require_selections(input, {"data_file", "out_folder"}, "с записью", reporter, true);
  handler_error(reporter, "Введите целое числа начиная с 1 !!!", true);
  log::reset_for_tests();
  const std::string text = testing::read_file(dir / "error.log");
  // The record names the calling function, which is TestBody inside a GoogleTest test.
  EXPECT_NE(text.find(" - Tarvena_GUI - ERROR - TestBody: "), std::string::npos) << text;
  // The record lists the missing keys. Both appear together only in the second call, so this line
  // cannot come from the first.
  EXPECT_NE(text.find("MissingSelection: Не выбрано: data_file, out_folder"), std::string::npos) << text;
  EXPECT_NE(text.find("Введите целое числа начиная с 1 !!!"), std::string::npos);
  EXPECT_EQ(text.find("без записи"), std::string::npos);
  EXPECT_EQ(reporter.messages().size(), 3u);
}

TEST(SameFolder, EqualTextsThrowWithTheMessage) {
  TabInput input;
  input.selections["data_folder"] = "/home/user/группы";
  // An absent key never equals a chosen folder, whereas two keys stored with empty texts do count
  // as equal at the end of this test.
  EXPECT_NO_THROW(ensure_different_folders(input, "data_folder", "out_folder"));  // output not chosen yet
  input.selections["out_folder"] = "/home/user/группы/";
  EXPECT_NO_THROW(ensure_different_folders(input, "data_folder", "out_folder"));  // compared as texts
  input.selections["out_folder"] = "/home/user/группы";
  try {
    ensure_different_folders(input, "data_folder", "out_folder");
    FAIL() << "equal folders accepted";
  } catch (const SameFolder& e) {
    EXPECT_STREQ(e.what(), "Выберите разные папки в качестве исходной и конечной");
  }
  input.selections["data_folder"] = "";
  input.selections["out_folder"] = "";  // both dialogs cancelled: equal texts too
  EXPECT_THROW(ensure_different_folders(input, "data_folder", "out_folder"), SameFolder);
}

TEST(RunHandler, EscapedFailureBecomesAMessageAndARecord) {
  testing::TempDir dir;
  log::reset_for_tests();
  log::configure(dir / "error.log");
  CollectingReporter reporter;
  // The exception must stop inside run_handler. The user sees only the general text, while the
  // exception's type and detail go to the log.
  run_handler([](const TabInput&, Reporter& r) {
        r.progress("Файл: группа.xlsx");
        throw NotGoodSheet("лист ПК-1");
      },
      TabInput{}, reporter);
  TabInput input;
  input.entries["date"] = "ok";
  // A second run on the same reporter shows that a normal return adds no error: the list of errors
  // still holds one text.
  run_handler([](const TabInput& in, Reporter& r) { r.info(in.entry("date")); }, input, reporter);
  log::reset_for_tests();
  EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(kUnexpectedFailureText)});
  EXPECT_EQ(reporter.texts(MessageKind::Info), std::vector<std::string>{"ok"});
  EXPECT_NE(testing::read_file(dir / "error.log").find("NotGoodSheet: лист ПК-1"), std::string::npos);
}

}  // namespace
}  // namespace tarvena::run
