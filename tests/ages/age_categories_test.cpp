// Ages, adulthood, the age groups of the four forms, month names and the checked birth-date
// text.
#include <gtest/gtest.h>

#include "rules/ages/age_categories.h"

namespace tarvena::ages {
namespace {

// Takes the day first, as the dates are written in the expected texts, and turns the order round
// for from_date, which wants the year first.
DateTime date(int day, int month, int year) { return DateTime::from_date(year, month, day); }

// adulthood() receives the age and not the dates, so each row checks the two functions separately:
// a wrong age does not spoil the second check.
TEST(AgeAt, WholeYearsAtTheReferenceDate) {
  struct Case {
    DateTime birth, reference;
    std::int64_t age;
    std::string adult;
  };
  // The year difference drops by one while the birthday is still ahead: 02.09.2006 on 01.09.2024
  // gives 18 - 1 = 17. Someone born on 29 February turns 18 on 1 March of a common year, not on 28
  // February. Births after the reference go below zero by the same rule: 02.09.2024 gives 0 - 1 =
  // -1, and 01.01.2030 gives 2024 - 2030 = -6, with nothing more taken off because 1 January comes
  // before 1 September.
  const std::vector<Case> cases = {
      {date(1, 9, 2006), date(1, 9, 2024), 18, "совершеннолетний"},
      {date(2, 9, 2006), date(1, 9, 2024), 17, "несовершеннолетний"},
      {date(29, 2, 2008), date(28, 2, 2026), 17, "несовершеннолетний"},
      {date(29, 2, 2008), date(1, 3, 2026), 18, "совершеннолетний"},
      {date(29, 2, 2008), date(29, 2, 2024), 16, "несовершеннолетний"},
      {date(1, 9, 2024), date(1, 9, 2024), 0, "несовершеннолетний"},
      {date(2, 9, 2024), date(1, 9, 2024), -1, "отрицательный возраст"},
      {date(1, 1, 2030), date(1, 9, 2024), -6, "отрицательный возраст"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(age_at(c.birth, c.reference), c.age) << c.birth.dotted_date_text();
    EXPECT_EQ(adulthood(c.age), c.adult) << c.age;
  }
  // Only the reference's day counts, not its time.
  EXPECT_EQ(age_at(date(1, 9, 2006), DateTime::from_parts({2024, 9, 1, 23, 59, 59})), 18);
}

// One age is put through all four scales, since they split and end differently. The rows sit on
// both sides of the edges, such as 24 and 25, 39 and 40, or 101 and 102.
TEST(AgeGroup, OpenClosedIntervalsOfEveryForm) {
  struct Case {
    std::int64_t age;
    std::string one_pk, one_po, spo_one, rosstat;
  };
  // The filler expected wherever an age falls outside a scale, zero and negative ages included.
  const std::string W(kWrongValue);
  // Single years carry the Russian noun form their number needs: "21 год", "23 года", "25 лет".
  // The scales stop at different ages: 102 is already the filler for OnePo and SpoOne, Rosstat
  // goes on to 200, and OnePk keeps its own text from 102 to 10000. The two spaces in that text
  // are part of the expected value, as the comparison is exact.
  const std::vector<Case> cases = {
      {-1, W, W, W, W},
      {0, W, W, W, W},
      {1, "моложе 25 лет", "моложе 14 лет", "моложе 13 лет", "0-4"},
      {4, "моложе 25 лет", "моложе 14 лет", "моложе 13 лет", "0-4"},
      {5, "моложе 25 лет", "моложе 14 лет", "моложе 13 лет", "5-9"},
      {12, "моложе 25 лет", "моложе 14 лет", "моложе 13 лет", "10-14"},
      {13, "моложе 25 лет", "моложе 14 лет", "13 лет", "10-14"},
      {14, "моложе 25 лет", "14 лет", "14 лет", "10-14"},
      {17, "моложе 25 лет", "17 лет", "17 лет", "15-19"},
      {21, "моложе 25 лет", "21 год", "21 год", "20-24"},
      {23, "моложе 25 лет", "23 года", "23 года", "20-24"},
      {24, "моложе 25 лет", "24 года", "24 года", "20-24"},
      {25, "25-29", "25 лет", "25 лет", "25-29"},
      {29, "25-29", "29 лет", "29 лет", "25-29"},
      {30, "30-34", "30-34 лет", "30-34 лет", "30-34"},
      {39, "35-39", "35-39 лет", "35-39 лет", "35-39"},
      {40, "40-44", "40-44 лет", "40 лет и старше", "40-44"},
      {64, "60-64", "60-64 лет", "40 лет и старше", "60-64"},
      {65, "65 и более", "65 лет и старше", "40 лет и старше", "65-69"},
      {70, "65 и более", "65 лет и старше", "40 лет и старше", "70 лет и старше"},
      {101, "65 и более", "65 лет и старше", "40 лет и старше", "70 лет и старше"},
      {102, "Возраст  больше 101", W, W, "70 лет и старше"},
      {200, "Возраст  больше 101", W, W, "70 лет и старше"},
      {201, "Возраст  больше 101", W, W, W},
      {10000, "Возраст  больше 101", W, W, W},
      {10001, W, W, W, W},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(age_group(AgeScale::OnePk, c.age), c.one_pk) << c.age;
    EXPECT_EQ(age_group(AgeScale::OnePo, c.age), c.one_po) << c.age;
    EXPECT_EQ(age_group(AgeScale::SpoOne, c.age), c.spo_one) << c.age;
    EXPECT_EQ(age_group(AgeScale::Rosstat, c.age), c.rosstat) << c.age;
  }
}

TEST(MonthName, FromTheProgramsOwnTable) {
  const std::vector<std::string> expected = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                             "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  // Months count from 1 and the vector from 0, so month 9 is compared with element 8, "Сентябрь".
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(month_name(m), expected[static_cast<std::size_t>(m - 1)]);
  // Numbers just outside the year give the filler instead of an exception.
  EXPECT_EQ(month_name(0), kWrongValue);
  EXPECT_EQ(month_name(13), kWrongValue);
}

// The two functions judge differently: checked_birth_text() looks at the shape of the text alone,
// while read_birth_date() also needs the day to exist. So 31.02.2005 gives no date, yet its text
// comes back without the error message.
TEST(BirthDate, ReadAndCheckedText) {
  const std::string message = "Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - ";
  // An error text already standing in the cell gets no special treatment: it is quoted after the
  // message like other wrong content.
  const std::string r3_error = "Некорректный формат даты - 14.3.2005, проверьте лишние пробелы,наличие точек";
  struct Case {
    Cell cell;
    std::optional<DateTime> date;
    std::string checked;
  };
  // Nothing is trimmed or converted: a leading space, a trailing line break or a missing zero is
  // enough to refuse the text. A cell holding a real date is refused too, and quoted in its text
  // form, "2006-09-01 00:00:00".
  const std::vector<Case> cases = {
      {Cell("01.09.2006"), date(1, 9, 2006), "01.09.2006"},
      {Cell("29.02.2008"), date(29, 2, 2008), "29.02.2008"},
      {Cell("31.02.2005"), std::nullopt, "31.02.2005"},  // the right shape, but no such day
      {Cell(""), std::nullopt, message},
      {Cell(), std::nullopt, message + "Пустая ячейка"},
      {Cell("1.9.2006"), std::nullopt, message + "1.9.2006"},
      {Cell("01.09.2006\n"), std::nullopt, message + "01.09.2006\n"},
      {Cell(" 01.09.2006"), std::nullopt, message + " 01.09.2006"},
      {Cell("2006-09-01"), std::nullopt, message + "2006-09-01"},
      {Cell(r3_error), std::nullopt, message + r3_error},
      {Cell(date(1, 9, 2006)), std::nullopt, message + "2006-09-01 00:00:00"},
      {Cell::of_int(2006), std::nullopt, message + "2006"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_birth_date(c.cell), c.date) << c.cell.to_text();
    EXPECT_EQ(checked_birth_text(c.cell), c.checked) << c.cell.to_text();
  }
}

// The table already has an age column, filled with stale text, to show that it is overwritten in
// its old place. The other eight columns are appended, which makes 3 + 8 = 11.
TEST(AddAgeColumns, NineColumnsIntegersAndFillers) {
  Table table({"ФИО", "Текущий_возраст", "Дата_рождения"});
  table.append_row({Cell("А"), Cell("старое"), Cell("02.09.2006")});
  table.append_row({Cell("Б"), Cell("старое"), Cell("")});
  table.append_row({Cell("В"), Cell("старое"), Cell("15.03.1922")});
  // Birth dates come as a separate list, one for each row in the same order; a row without a date
  // gets the filler in all nine columns.
  add_age_columns(table, {date(2, 9, 2006), std::nullopt, date(15, 3, 1922)}, date(1, 9, 2024));

  EXPECT_EQ(table.column_names(),
            (std::vector<std::string>{"ФИО", "Текущий_возраст", "Дата_рождения", "Совершеннолетие",
                                      "Порядковый_номер_месяца_рождения", "Название_месяца_рождения",
                                      "Год_рождения", "Один_ПК", "Один_ПО", "СПО_Один", "Росстат"}));
  // The first person turns 18 a day after the reference and is still 17. The third is 2024 - 1922
  // = 102, past the end of two scales but still inside Rosstat's last group.
  const std::vector<std::vector<std::string>> expected = {
      {"17", "несовершеннолетний", "9", "Сентябрь", "2006", "моложе 25 лет", "17 лет", "17 лет", "15-19"},
      std::vector<std::string>(9, std::string(kWrongValue)),
      {"102", "совершеннолетний", "3", "Март", "1922", "Возраст  больше 101", std::string(kWrongValue),
       std::string(kWrongValue), "70 лет и старше"},
  };
  // The order here must follow the values in `expected`, since both are walked with the same
  // index; it is not the table's own order of columns.
  const std::vector<std::string> columns = {"Текущий_возраст", "Совершеннолетие", "Порядковый_номер_месяца_рождения",
                                            "Название_месяца_рождения", "Год_рождения", "Один_ПК", "Один_ПО",
                                            "СПО_Один", "Росстат"};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(table.at(row, columns[i]).to_text(), expected[row][i]) << row << " " << columns[i];
    }
  }
  // to_text() cannot tell the number 17 from the text "17", so the cell type is checked apart. Row
  // 1 is left out because it holds fillers.
  for (const char* integer : {"Текущий_возраст", "Порядковый_номер_месяца_рождения", "Год_рождения"}) {
    EXPECT_TRUE(table.at(0, integer).is_int()) << integer;
    EXPECT_TRUE(table.at(2, integer).is_int()) << integer;
  }
}

}  // namespace
}  // namespace tarvena::ages
