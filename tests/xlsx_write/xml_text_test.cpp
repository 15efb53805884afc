// Texts become valid XML 1.0 whatever they hold, and read back unchanged by the
// "_xHHHH_" convention of spreadsheets; numbers and dates get their stored forms.
#include <gtest/gtest.h>

#include <expat.h>

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {
namespace {

std::string cell_text(std::string_view s) {
  std::string out;
  append_cell_text(out, s);
  return out;
}

// Expat refuses what XML 1.0 forbids, as Excel does.
bool well_formed(const std::string& xml) {
  // The explicit encoding overrides any declaration in the document, so malformed UTF-8 is an
  // error too.
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The final 1 marks this as the last chunk, so an unclosed element also counts as a failure.
  const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

TEST(CellText, EscapesMarkupControlCharactersAndLiteralEscapes) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // A bare carriage return is escaped because XML parsers turn it into a line feed. Only an
  // underscore that opens a complete escape is itself escaped: lowercase hex digits count, a
  // capital X or three digits do not. Each malformed byte becomes one U+FFFD. The split before
  // "byte" keeps its b out of the hex escape.
  const Case cases[] = {
      {"Иванов Иван", "Иванов Иван"},
      {"ООО \"Рога & копыта\" <филиал>", "ООО \"Рога &amp; копыта\" &lt;филиал&gt;"},
      {"a\tb\nc", "a\tb\nc"},
      {"a\rb", "a_x000D_b"},
      {std::string("nul\0end", 7), "nul_x0000_end"},
      {"bell\x07\x1F", "bell_x0007__x001F_"},
      {"_x0041_", "_x005F_x0041_"},
      {"_xabcd_ and _X0041_ and _x004_", "_x005F_xabcd_ and _X0041_ and _x004_"},
      {"snake_case_x", "snake_case_x"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "_xFFFE__xFFFF_"},
      {"bad\xC3 \xFF" "byte", "bad\xEF\xBF\xBD \xEF\xBF\xBD" "byte"},
      {"emoji 😀", "emoji 😀"},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_text(c.input), c.expected) << c.input;
}

TEST(CellText, EveryByteValueGivesWellFormedXml) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // These sequences have the shape of UTF-8 but encode U+D800 and U+110000, which XML forbids.
  all += "_x0000_ \xED\xA0\x80 (a surrogate) \xF4\x90\x80\x80 (beyond U+10FFFF)";
  std::string xml = "<t>";
  append_cell_text(xml, all);
  xml += "</t><a v=\"";
  append_attribute(xml, all);
  xml += "\"/>";
  ASSERT_FALSE(well_formed("<r>\x01</r>"));  // the check itself is strict
  EXPECT_TRUE(well_formed("<r>" + xml + "</r>"));
}

TEST(Attribute, EscapesQuotesAndKeepsLineBreaks) {
  EXPECT_EQ(attribute("a\"b'c&<>"), "a&quot;b'c&amp;&lt;&gt;");
  // Parsers turn literal tabs and line breaks in attribute values into spaces; character
  // references survive.
  EXPECT_EQ(attribute("x\ty\nz\r"), "x&#9;y&#10;z&#13;");
  // The explicit length keeps the embedded NUL. Attributes drop control characters, where cell
  // text writes them as _xHHHH_.
  EXPECT_EQ(attribute(std::string("a\0b\x01", 4)), "ab");
}

TEST(CellText, PreserveMarksLeadingTrailingBlanksAndLineBreaks) {
  EXPECT_FALSE(needs_preserve(""));
  EXPECT_FALSE(needs_preserve("a b"));
  EXPECT_TRUE(needs_preserve(" a"));
  EXPECT_TRUE(needs_preserve("a "));
  EXPECT_TRUE(needs_preserve("   "));
  EXPECT_TRUE(needs_preserve("a\nb"));
}

TEST(Numbers, ShortestFormThatReadsBack) {
  // The last value must keep all its digits, since 0.07 reads back as a different double.
  const std::pair<double, std::string> cases[] = {
      {7, "7"}, {2.5, "2.5"}, {0.1, "0.1"}, {-17, "-17"}, {1e16, "1e+16"}, {0.06999999999999999, "0.06999999999999999"},
  };
  for (const auto& [value, text] : cases) {
    std::string out;
    append_number(out, value);
    EXPECT_EQ(out, text);
  }
}

TEST(Dates, SerialNumbersOfThe1900System) {
  struct Case {
    DateTime value;
    double serial;
  };
  // The fraction is the share of the day: 18:00 gives 18 / 24 = 0.75, and 500000 microseconds give
  // 0.5 / 86400.
  const Case cases[] = {
      {DateTime::from_date(1900, 1, 1), 1},
      {DateTime::from_date(1900, 2, 28), 59},
      {DateTime::from_date(1900, 3, 1), 61},  // 60 is Excel's phantom 29 February 1900
      {DateTime::from_date(2005, 3, 14), 38425},
      {DateTime::from_parts({2024, 2, 29, 18, 0, 0}), 45351.75},
      {DateTime::from_parts({1970, 1, 1, 0, 0, 0, 500000}), 25569 + 0.5 / 86400},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(excel_serial(c.value), c.serial) << c.value.iso_text();
  // A time alone has no day part, so 6 / 24 = 0.25.
  EXPECT_DOUBLE_EQ(excel_serial(TimeOfDay::from_parts(6, 0, 0)), 0.25);
}

}  // namespace
}  // namespace tarvena::xlsx
