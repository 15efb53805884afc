// Date readers and formatters with "today" fixed by the clock.
#include <string>
#include <vector>

#include "base/clock.h"
#include "rule_cases.h"
#include "rules/cells/error_text.h"
#include "rules/cells/trim.h"
#include "rules/dates/checker_dates.h"
#include "rules/dates/date_reading.h"
#include "rules/dates/list_dates.h"
#include "rules/dates/parameter_dates.h"

namespace tarvena::rules {
namespace {
using namespace testing_rules;

// Pins the exact cells and messages that the date rules produce, mostly by running a reader and
// then its formatter over tables of inputs. A reader gives a date cell, an error text or an empty
// cell, and the formatter turns that into DD.MM.YYYY text or passes the error on. The fixture
// fixes the clock first and takes the current date from it, so limits such as "sixteen full years"
// keep the same answer on whatever day the tests run. The message helpers repeat the rules'
// wording to the letter, including the double space in the text for an invalid date.
std::string invalid(const std::string& value) { return "Ошибка: " + value + ", проверьте  правильность даты"; }
// Takes the date as DD.MM.YYYY even when the input had another form, because the rule quotes the
// parsed date here and not the cell's own text.
std::string future(const std::string& date) {
  return "Ошибка: " + date + ", превышает текущую дату. Проверьте значение или системное время на компьютере";
}
// One text covers two failures, a date after today and a date with too few full years. The minimum
// is part of the text: 16 for the birth date rule, 14 for the issue date rule.
std::string range(const std::string& date, int years) {
  return "Ошибка: " + date + ", превышает текущую дату или не входит в допустимый диапазон от " + std::to_string(years) +
         " лет. Проверьте значение или системное время на компьютере";
}

class DateRules : public ::testing::Test {
 protected:
  // 15 June 2024, in the morning: the time of day must not matter.
  FixedClockScope clock_{DateTime::from_parts({2024, 6, 15, 10, 30, 0})};
  // Must stay declared after clock_: members are initialised in order of declaration, and today()
  // has to read the fixed clock and not the real one.
  DateTime today_ = today();
};

// The fixed clock stands at 10:30, so this holds only if today() drops the time. The limits below
// compare whole days and rely on that.
TEST_F(DateRules, TodayIsTheClocksDateAtMidnight) { EXPECT_EQ(today_, DateTime::from_date(2024, 6, 15)); }

// Runs the same inputs through both reader and formatter pairs, so that their differences stand
// side by side. Two show up: the list pair understands a bare year-first date, and its formatter
// puts "Ошибка - " before error text.
TEST_F(DateRules, CommonReadingStepsInCheckerAndListVariants) {
  struct Case {
    Cell input;
    Cell checker;  // reader of the checkers, then their formatter
    Cell list;     // the list-preparation pair
  };
  // A bare 2007-03-05 loses its hyphens in the checkers, and 20070305 is then cut as day 20, month
  // 07, year 0305, which is a real date and passes. With 2024-02-31 the same cut gives month 24,
  // so it is rejected. The integer 5032007 has lost its leading zero, and seven digits are not
  // enough. One-digit days and months are read only in the form with a time, so 5.3.2007 fails
  // while 2007-3-5 9:05:00 passes.
  const std::vector<Case> cases = {
      {T("2007-03-05 00:00:00"), T("05.03.2007"), T("05.03.2007")},
      {T("2007-3-5 9:05:00"), T("05.03.2007"), T("05.03.2007")},
      {T("2007-03-05 14:22:01.250000"), T("05.03.2007"), T("05.03.2007")},
      {D(2007, 3, 5), T("05.03.2007"), T("05.03.2007")},
      {T("05.03.2007"), T("05.03.2007"), T("05.03.2007")},
      {T("05/03/2007"), T("05.03.2007"), T("05.03.2007")},
      {T("05-03-2007"), T("05.03.2007"), T("05.03.2007")},
      {T("05032007"), T("05.03.2007"), T("05.03.2007")},
      {T("05.03.2007 г."), T("05.03.2007"), T("05.03.2007")},
      {T("29.02.2024"), T("29.02.2024"), T("29.02.2024")},
      // Year first: only the list preparation knows it; the checkers read eight digits.
      {T("2007-03-05"), T("20.07.0305"), T("05.03.2007")},
      {T("2024-02-31"), T(invalid("2024-02-31")), T("Ошибка - " + invalid("2024-02-31"))},
      {T("5.3.2007"), T(invalid("5.3.2007")), T("Ошибка - " + invalid("5.3.2007"))},
      {T("31.02.2024"), T(invalid("31.02.2024")), T("Ошибка - " + invalid("31.02.2024"))},
      {T("29.02.2023"), T(invalid("29.02.2023")), T("Ошибка - " + invalid("29.02.2023"))},
      {T("15.13.2024"), T(invalid("15.13.2024")), T("Ошибка - " + invalid("15.13.2024"))},
      {T("2024-02-30 00:00:00"), T(invalid("2024-02-30 00:00:00")), T("Ошибка - " + invalid("2024-02-30 00:00:00"))},
      {T("05.03.2007 12:00"), T(invalid("05.03.2007 12:00")), T("Ошибка - " + invalid("05.03.2007 12:00"))},
      {T("01010000"), T(invalid("01010000")), T("Ошибка - " + invalid("01010000"))},
      {T("вчера"), T(invalid("вчера")), T("Ошибка - " + invalid("вчера"))},
      {T(""), T(invalid("")), T("Ошибка - " + invalid(""))},
      {T("Ошибка: Не заполнено"), T("Ошибка: Не заполнено"), T("Ошибка - Ошибка: Не заполнено")},
      {I(5032007), T(invalid("5032007")), T("Ошибка - " + invalid("5032007"))},
  };
  // Reader and formatter are tested as a chain: an error from the reader must come through the
  // checkers' formatter unchanged, while the list formatter wraps it, even when the input cell
  // already held the error.
  for (const auto& c : cases) {
    EXPECT_EQ(create_doc_convert_date_egisso_checking(convert_to_date_egisso_checking(c.input, today_)), c.checker);
    EXPECT_EQ(preparation_list::create_doc_convert_date(preparation_list::convert_to_date_prep_list(c.input, today_)),
              c.list);
  }
}

// The limit includes today itself: 15.06.2024 is accepted and the next day is refused.
TEST_F(DateRules, NotAfterToday) {
  EXPECT_EQ(convert_to_date_egisso_checking(T("15.06.2024"), today_), D(2024, 6, 15));
  EXPECT_EQ(convert_to_date_egisso_checking(T("16.06.2024"), today_), T(future("16.06.2024")));
  // The input has a year-first form with a time, yet the message shows 16.06.2024, so the
  // comparison and the text both use the parsed date.
  EXPECT_EQ(convert_to_date_egisso_checking(T("2024-06-16 00:00:00"), today_), T(future("16.06.2024")));
  // The reader alone gives the plain message; the "Ошибка - " prefix appears only once the list
  // formatter has run.
  EXPECT_EQ(preparation_list::convert_to_date_prep_list(T("2030-01-01"), today_), T(future("01.01.2030")));
}

// This reader takes no current date, so it has nothing to compare with and accepts 31.12.2030. An
// empty cell is a valid answer here and must stay empty through the formatter too.
TEST_F(DateRules, StartFinishKeepsEmptyAndHasNoBound) {
  EXPECT_EQ(convert_to_date_start_finish_egisso_checking(N()), N());
  EXPECT_EQ(create_doc_convert_date_egisso_checking(convert_to_date_start_finish_egisso_checking(N())), N());
  EXPECT_EQ(convert_to_date_start_finish_egisso_checking(T("31.12.2030")), D(2030, 12, 31));
  // A cell of spaces only is empty text after the trim, and empty text is no date.
  EXPECT_EQ(convert_to_date_start_finish_egisso_checking(strip_if_string(T("   "))),
            T("Ошибка: , проверьте  правильность даты"));
}

// Someone born on 15.06.2008 turns 16 on the fixed day and passes, while 16.06.2008 is one day
// short, at 15 full years. A birth date in the future gets the same range message, but an
// impossible date is reported as invalid before any range is considered.
TEST_F(DateRules, GirVuBirthDateNeedsSixteenFullYears) {
  const std::vector<std::pair<std::string, Cell>> cases = {
      {"15.06.2008", D(2008, 6, 15)},
      {"01.01.1990", D(1990, 1, 1)},
      {"16.06.2008", T(range("16.06.2008", 16))},
      {"16.06.2024", T(range("16.06.2024", 16))},
      {"31.02.2008", T(invalid("31.02.2008"))},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(convert_to_date_gir_vu_checking(T(input), today_), expected) << input;
}

// The issue date must be at least fourteen full years after the birth date. The birth cell comes
// in as formatted text, so it may also hold an error message left by the birth date rule.
TEST_F(DateRules, IssueDateAgainstFormattedBirthDate) {
  struct Case {
    std::string issue;
    Cell birth;
    Cell expected;
  };
  // For a birth on 05.03.2000 the first accepted day is 05.03.2014. An issue date before the
  // birth, such as 01.01.1999, fails through the same limit and not through a message of its own.
  // An issue cell that already holds an error is returned as it stands.
  const std::vector<Case> cases = {
      {"05.03.2014", T("05.03.2000"), D(2014, 3, 5)},
      {"04.03.2014", T("05.03.2000"), T(range("04.03.2014", 14))},
      {"01.01.1999", T("05.03.2000"), T(range("01.01.1999", 14))},
      // Born on 29 February: the fourteenth birthday in a common year falls on 1 March.
      {"28.02.2022", T("29.02.2008"), T(range("28.02.2022", 14))},
      {"01.03.2022", T("29.02.2008"), D(2022, 3, 1)},
      // A birth date with an error sets no bound; neither does one that is not a date.
      {"01.01.1990", T(range("16.06.2008", 16)), D(1990, 1, 1)},
      {"01.01.1990", N(), D(1990, 1, 1)},
      {"32.01.2014", T("05.03.2000"), T(invalid("32.01.2014"))},
      {"Ошибка: Ячейка не заполнена", T("05.03.2000"), T("Ошибка: Ячейка не заполнена")},
  };
  for (const auto& c : cases) EXPECT_EQ(convert_to_date_egisso_diff(T(c.issue), c.birth), c.expected) << c.issue;
}

// The end of studies may equal the admission date and may lie in the future, as 30.06.2030 does.
// When the admission cell holds an error there is nothing to compare with, so 01.01.2000 is
// accepted. An impossible end date is reported as invalid without reaching the comparison.
TEST_F(DateRules, EndOfStudiesNotBeforeAdmission) {
  struct Case {
    std::string finish;
    Cell admission;
    Cell expected;
  };
  const std::vector<Case> cases = {
      {"01.09.2020", T("01.09.2020"), D(2020, 9, 1)},
      {"30.06.2030", T("01.09.2020"), D(2030, 6, 30)},
      {"31.08.2020", T("01.09.2020"), T("Ошибка: Дата завершения обучения 31.08.2020, раньше чем дата поступления.")},
      {"01.01.2000", T(future("16.06.2024")), D(2000, 1, 1)},
      {"31.02.2025", T("01.09.2020"), T(invalid("31.02.2025"))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(convert_to_date_future_checking(T(c.finish), c.admission), c.expected) << c.finish;
}

// A year counts as full once the month and day of birth are reached. For 29 February in a common
// year, 28 February is still too early, so 2001-02-28 gives 0 and 2001-03-01 gives 1.
TEST(FullYears, BirthdaysAndTwentyNinthOfFebruary) {
  const auto d = [](int y, int m, int day) { return DateTime::from_date(y, m, day); };
  EXPECT_EQ(full_years(d(2000, 3, 5), d(2014, 3, 5)), 14);
  EXPECT_EQ(full_years(d(2000, 3, 5), d(2014, 3, 4)), 13);
  EXPECT_EQ(full_years(d(2000, 2, 29), d(2001, 2, 28)), 0);
  EXPECT_EQ(full_years(d(2000, 2, 29), d(2001, 3, 1)), 1);
  EXPECT_EQ(full_years(d(2000, 2, 29), d(2004, 2, 29)), 4);
  EXPECT_EQ(full_years(d(2000, 2, 29), d(2004, 2, 28)), 3);
}

// Years are padded to four digits, hence 0305. The checkers' formatter passes text through and
// reports a number by its value, while the list formatter turns an empty cell into an error.
TEST(DateFormatters, CheckerAndListFormatters) {
  EXPECT_EQ(create_doc_convert_date_egisso_checking(D(305, 7, 20)), T("20.07.0305"));
  EXPECT_EQ(create_doc_convert_date_egisso_checking(T("любой текст")), T("любой текст"));
  EXPECT_EQ(create_doc_convert_date_egisso_checking(I(5)),
            T("Ошибка: Не удалось конвертировать 5 в формат ДД.ММ.ГГГГ"));
  EXPECT_EQ(preparation_list::create_doc_convert_date(N()), T("Ошибка: Не заполнено"));
  EXPECT_EQ(preparation_list::create_doc_convert_date(D(2007, 3, 5)), T("05.03.2007"));
}

// Accepts only DD.MM.YYYY text, the year-first form with a time, and real date cells. Anything
// else, impossible dates included, becomes an empty cell, so a caller cannot tell a wrong date
// from a missing one.
TEST(ParameterDates, TwoFormsOrEmptyWithoutMessage) {
  const std::vector<std::pair<Cell, Cell>> cases = {
      {T("05.03.2007"), T("05.03.2007")},
      {T("2007-03-05 00:00:00"), T("05.03.2007")},
      {D(2007, 3, 5), T("05.03.2007")},
      {T("Нет статуса"), N()},
      {N(), N()},
      {T("32.01.2024"), N()},
      {T("05032007"), N()},
      {T("05/03/2007"), N()},
      {T("2007-03-05"), N()},
      {I(5), N()},
  };
  for (const auto& [input, expected] : cases) {
    // The unqualified name is the formatter of the parameter dates. The one in preparation_list
    // would turn these empty results into "Ошибка: Не заполнено".
    const Cell result = create_doc_convert_date(convert_to_date(input));
    EXPECT_EQ(result, expected);
    EXPECT_FALSE(is_error(result));
  }
}

}  // namespace
}  // namespace tarvena::rules
