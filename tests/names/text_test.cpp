// The text helpers that name declension leans on hardest: their fast paths (ASCII and
// Cyrillic case mapping, trimming from the end) must agree with the general ones.
#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/utf8.h"

namespace tarvena::text {
namespace {

std::string icu_case(const std::string& s, bool upper) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  if (upper) {
    u.toUpper(icu::Locale::getRoot());
  } else {
    u.toLower(icu::Locale::getRoot());
  }
  std::string out;
  u.toUTF8String(out);
  return out;
}

TEST(TextForNames, CaseMappingAgreesWithIcuForLatinAndCyrillic) {
  for (char32_t c = 1; c < 0x530; ++c) {
    const std::string s = encode(c);
    EXPECT_EQ(to_upper(s), icu_case(s, true)) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(to_lower(s), icu_case(s, false)) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(to_lower("ПЕТРОВ-ВОДКИН Ёлкин"), "петров-водкин ёлкин");
  EXPECT_EQ(to_upper("straße ёж"), "STRASSE ЁЖ");  // mixed text goes the general way
  EXPECT_EQ(capitalize("иВАНОВ"), "Иванов");
}

TEST(TextForNames, TrimmingHandlesWideWhiteSpaceAndBrokenBytes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Иванов  ", "Иванов"},
      {"\tИванов Иван\u00a0\u3000", "Иванов Иван"},
      {"\u2003", ""},
      {"", ""},
      {"Иванов\xD0", "Иванов\xD0"},             // a broken last byte is no white space
      {"Иванов \x80 ", "Иванов \x80"},
      {"\u0410", "\u0410"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(trim_view(text), expected) << text;
}

}  // namespace
}  // namespace tarvena::text
