/*
 * Checks how cells turn into text, compare for equality and sort, and how calendar dates survive
 * the way into DateTime and back. The expected texts are exact, so a change in number formatting
 * or in the order of mixed cells shows up here. Equality and ordering are tested separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "table/cell.h"

namespace tarvena {
namespace {

// A real keeps a decimal point where an integer has none (17.0 against 17), and it shows as many
// digits as are needed to tell it from its neighbours, hence 0.30000000000000004 for 0.1 + 0.2. An
// empty cell and a real NaN share the text "nan".
TEST(Cell, TextForms) {
  struct Case {
    Cell cell;
    const char* text;
  } cases[] = {
      {Cell(), "nan"},
      {Cell("  как есть "), "  как есть "},
      {Cell::of_int(17), "17"},
      {Cell::of_int(-5), "-5"},
      {Cell::of_real(17.0), "17.0"},
      {Cell::of_real(0.1), "0.1"},
      {Cell::of_real(2.5), "2.5"},
      {Cell::of_real(-2.5), "-2.5"},
      {Cell::of_real(1e-05), "1e-05"},
      {Cell::of_real(0.0001), "0.0001"},
      {Cell::of_real(0.00012345), "0.00012345"},
      {Cell::of_real(1.5e16), "1.5e+16"},
      {Cell::of_real(1e16), "1e+16"},
      {Cell::of_real(1e15), "1000000000000000.0"},
      {Cell::of_real(123456789012.0), "123456789012.0"},
      {Cell::of_real(0.1 + 0.2), "0.30000000000000004"},
      {Cell::of_real(1.0 / 3), "0.3333333333333333"},
      {Cell::of_real(2.5e-300), "2.5e-300"},
      {Cell::of_real(0.0), "0.0"},
      {Cell::of_real(std::numeric_limits<double>::quiet_NaN()), "nan"},
      {Cell::of_real(std::numeric_limits<double>::infinity()), "inf"},
      {Cell(DateTime::from_parts({2005, 3, 14})), "2005-03-14 00:00:00"},
      {Cell(DateTime::from_parts({2005, 3, 14, 8, 30, 5, 120})), "2005-03-14 08:30:05.000120"},
      {Cell(TimeOfDay::from_parts(9, 5, 0)), "09:05:00"},
      {Cell::of_bool(true), "True"},
      {Cell::of_bool(false), "False"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cell.to_text(), c.text);
}

// Over many magnitudes: a real reads back as the same double, and takes the exponent form
// exactly below 0.0001 and from 1e16 on.
TEST(Cell, RealTextsRoundTripAndChooseTheirFormByMagnitude) {
  // A fixed seed makes the sequence the same on every run, so a failing value can be reproduced.
  std::uint64_t seed = 42;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 53 bits, as many as a double holds exactly, so the quotient lies in [0, 1).
    const double mantissa = static_cast<double>(seed >> 11) / static_cast<double>(1ULL << 53);
    const int exponent = static_cast<int>(seed % 48) - 24;
    const int digits = static_cast<int>(seed >> 3 & 7);
    // Rounds the mantissa to 0 to 7 decimals, then scales it by 10^-24 to 10^23: 0.123456 with 3
    // digits and exponent 5 becomes 0.123 and then about 12300. Short and long texts both occur
    // this way.
    double value = std::round(mantissa * std::pow(10.0, digits)) / std::pow(10.0, digits) * std::pow(10.0, exponent);
    if (seed & 1) value = -value;
    // Rounding can give zero, for instance 0.3 with no digits. Zero is written "0.0" although it
    // lies below 0.0001, so the rule on magnitude does not fit it.
    if (value == 0) continue;
    const std::string text = Cell::of_real(value).to_text();
    EXPECT_EQ(std::stod(text), value) << text;
    const double magnitude = std::fabs(value);
    const bool exponent_form = text.find('e') != std::string::npos;
    EXPECT_EQ(exponent_form, magnitude < 1e-4 || magnitude >= 1e16) << text;
    if (!exponent_form) EXPECT_NE(text.find('.'), std::string::npos) << text;
  }
}

// Integer 1 equals real 1.0, but neither the text "1" nor the boolean true equals integer 1, and
// an empty cell differs from an empty text.
TEST(Cell, EqualityTreatsNumbersByValueAndKeepsKindsApart) {
  EXPECT_EQ(Cell::of_int(1), Cell::of_real(1.0));
  EXPECT_NE(Cell::of_int(1), Cell("1"));
  EXPECT_NE(Cell(), Cell(""));
  EXPECT_EQ(Cell("Да"), Cell("Да"));
  EXPECT_NE(Cell::of_bool(true), Cell::of_int(1));
}

// Bytewise order of UTF-8 is code point order, so std::sort on plain strings gives the expected
// list. Ё (U+0401) comes before А (U+0410) and ё (U+0451) after я (U+044F), unlike in the Russian
// alphabet.
TEST(Cell, TextsOrderByCodePoint) {
  std::vector<std::string> words = {"яблоко", "Ёж", "Яков", "ёлка", "Zeta", "alpha", "Аист", "9", "Ω"};
  std::sort(words.begin(), words.end());
  const std::vector<std::string> expected = {"9", "Zeta", "alpha", "Ω", "Ёж", "Аист", "Яков", "яблоко", "ёлка"};
  EXPECT_EQ(words, expected);
  EXPECT_LT(compare_cells(Cell("Ёж"), Cell("Аист")), 0);
  EXPECT_GT(compare_cells(Cell("ёлка"), Cell("яблоко")), 0);
  EXPECT_LT(compare_cells(Cell("ab"), Cell("abc")), 0);
}

TEST(Cell, MixedKeysOrderNumbersBeforeTexts) {
  std::vector<Cell> keys = {Cell("б"), Cell::of_real(2.5), Cell("А"), Cell::of_int(10), Cell::of_int(-1), Cell("10")};
  std::stable_sort(keys.begin(), keys.end(), [](const Cell& a, const Cell& b) { return compare_cells(a, b) < 0; });
  std::vector<std::string> texts;
  for (const auto& k : keys) texts.push_back(k.to_text());
  EXPECT_EQ(texts, (std::vector<std::string>{"-1", "2.5", "10", "10", "А", "б"}));
  // Integer 10 and the text "10" print alike, so only their kinds show that the number came first.
  EXPECT_TRUE(keys[2].is_int());
  EXPECT_TRUE(keys[3].is_text());
}

TEST(DateTime, CalendarRoundTripAndValidity) {
  // The dates include a leap day, a year's end and two days before 1970.
  for (auto [y, m, d] : {std::tuple{1900, 1, 1}, {1970, 1, 1}, {2000, 2, 29}, {2024, 12, 31}, {1899, 12, 30}}) {
    const auto parts = DateTime::from_date(y, m, d).parts();
    EXPECT_EQ(parts.year, y);
    EXPECT_EQ(parts.month, m);
    EXPECT_EQ(parts.day, d);
  }
  // A day the month does not have is refused, not carried over into the next month: 29 February
  // exists in 2024 but not in 2023.
  EXPECT_FALSE(DateTime::make({2023, 2, 29}));
  EXPECT_FALSE(DateTime::make({2024, 2, 30}));
  EXPECT_TRUE(DateTime::make({2024, 2, 29}));
  EXPECT_EQ(DateTime::from_date(2024, 9, 1).dotted_date_text(), "01.09.2024");
}

}  // namespace
}  // namespace tarvena
