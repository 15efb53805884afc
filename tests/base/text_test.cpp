#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/paths.h"
#include "base/utf8.h"

namespace tarvena {
namespace {

TEST(Utf8, LengthAndPrefixCountCharactersNotBytes) {
  EXPECT_EQ(text::length("Ёжик"), 4u);
  EXPECT_EQ(text::first_chars("ОВЗ_Инвалид (детства)", 7), "ОВЗ_Инв");
  EXPECT_EQ(text::drop_chars("Привет", 4), "ет");
  EXPECT_EQ(text::first_chars("ab", 10), "ab");
  // A truncated multi-byte sequence still counts, as one replacement character.
  EXPECT_EQ(text::length(std::string("a\xD0", 2)), 2u);
  EXPECT_FALSE(text::is_valid_utf8(std::string("a\xD0", 2)));
  EXPECT_TRUE(text::is_valid_utf8("Тарвена"));
}

TEST(Utf8, CaseMappingCoversCyrillic) {
  struct Case {
    const char* in;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"ИВАНОВ Пётр", "иванов пётр", "ИВАНОВ ПЁТР"},
      {"Straße", "straße", "STRASSE"},
      {"abc XYZ", "abc xyz", "ABC XYZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::to_lower(c.in), c.lower) << c.in;
    EXPECT_EQ(text::to_upper(c.in), c.upper) << c.in;
  }
  EXPECT_EQ(text::capitalize("иВАНОВ"), "Иванов");
}

TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(text::trim("\t  Иванов\u00A0\n"), "Иванов");
  EXPECT_EQ(text::trim("\u2003 a b \u3000"), "a b");
  EXPECT_EQ(text::trim("   "), "");
  EXPECT_EQ(text::trim_left("  a "), "a ");
  EXPECT_EQ(text::trim_right("  a "), "  a");
  EXPECT_TRUE(text::is_letter(U'ё'));
  EXPECT_TRUE(text::is_digit(U'٣'));
  EXPECT_FALSE(text::is_word_char(U'-'));
}

TEST(Clock, CurrentTimeUsesTwoDigitFields) {
  FixedClockScope fixed(DateTime::from_parts({2024, 9, 1, 9, 5, 7}));
  EXPECT_EQ(current_time(), "09_05_07");
  fixed.set(DateTime::from_parts({2024, 9, 1, 23, 59, 0}));
  EXPECT_EQ(current_time(), "23_59_00");
}

TEST(Paths, SafeFileNameNeverLeavesItsFolder) {
  using namespace std::string_literals;
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"..", "_"},        {".", "_"},           {"", "_"},           {"   ", "_"},
      {"a/b", "a_b"},     {"..\\..\\x", "___.._x"}, {"Иванов И.", "Иванов И"}, {"CON", "_CON"},
      // A leading dot would hide the file.
      {"../Архив", "___Архив"}, {" .bashrc", "_bashrc"}, {"a.b", "a.b"},
      {"ok name", "ok name"},
      // Control characters, NUL included, never cut a name short.
      {"Иванов\0А.docx"s, "Иванов_А.docx"}, {"a\x01\x1f\x7f b", "a___ b"}, {"a\u0085b", "a_b"},
      {"Справка Иванов И.И..docx", "Справка Иванов И.И..docx"}, {"nul.txt", "_nul.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.in), c.out) << c.in;
}

TEST(Paths, FitFileNameCountsBytesAndNeverEmpties) {
  EXPECT_EQ(fit_file_name("Иванов", ".xlsx", 10), "Ив");        // 4 bytes + 5 of the ending
  EXPECT_EQ(fit_file_name("Иванов", ".xlsx", 6), "_");          // no room for one letter
  EXPECT_EQ(fit_file_name("ab. c", ".x", 6), "ab");             // cut ends in a blank and a dot
  EXPECT_EQ(fit_file_name(std::string(300, 'a'), "").size(), 255u);
  // A dot before the ending stays unless a cut leaves it there.
  EXPECT_EQ(fit_file_name("Иванов И.И.", ".docx"), "Иванов И.И.");
  EXPECT_EQ(fit_file_name("Иванов И.И.", ""), "Иванов И.И");
}

TEST(Paths, UniqueFileNamesNumberRepeatsWithoutRegardToCase) {
  UniqueFileNames names;
  EXPECT_EQ(names.claim("Группа", ".xlsx"), "Группа.xlsx");
  EXPECT_EQ(names.claim("группа", ".xlsx"), "группа (2).xlsx");
  EXPECT_EQ(names.claim("Группа", ".xlsx"), "Группа (3).xlsx");
  EXPECT_EQ(names.claim("Группа (2)", ".xlsx"), "Группа (2) (2).xlsx");
  EXPECT_EQ(names.claim("Группа", ".docx"), "Группа.docx");
  EXPECT_TRUE(names.taken("ГРУППА", ".docx"));
  EXPECT_FALSE(names.taken("Группа", ".pdf"));
  UniqueFileNames tight;
  EXPECT_EQ(tight.claim("abcdef", ".x", 8), "abcdef.x");
  EXPECT_EQ(tight.claim("abcdef", ".x", 8), "ab (2).x");  // the number always fits
  EXPECT_EQ(tight.claim("abcdef", ".x", 8), "ab (3).x");
}

TEST(Paths, UniqueFileNamesSkipNumbersGivenAsNames) {
  UniqueFileNames names;
  // Claimed in this order: a numbered form given as a name is skipped by later repeats.
  const std::pair<const char*, const char*> claims[] = {
      {"Справка (2)", "Справка (2).docx"}, {"Справка", "Справка.docx"},         {"Справка", "Справка (3).docx"},
      {"Справка (4)", "Справка (4).docx"}, {"СПРАВКА", "СПРАВКА (5).docx"},
  };
  for (const auto& [name, expected] : claims) EXPECT_EQ(names.claim(name, ".docx"), expected) << name;
  // A column with one value in every row: each repeat gets the next number.
  std::string last;
  for (int row = 0; row < 5000; ++row) last = names.claim("Группа", ".docx");
  EXPECT_EQ(last, "Группа (5000).docx");
}

}  // namespace
}  // namespace tarvena
