// The worksheet scanner: cells, merged areas and errors must not depend on where the chunks
// of the inflated part end, so each case is read with 1-byte chunks as well as whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "support/test_support.h"
#include "xlsx/read_sheet_scanner.h"
#include "xlsx/read_worksheet.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {
namespace {

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

class Recorder : public SheetVisitor {
 public:
  bool cell(const RawCell& c) override {
    std::string text = std::to_string(c.row) + "," + std::to_string(c.column) + ":";
    switch (c.kind) {
      case ValueKind::Number: text += "n" + std::to_string(c.number); break;
      case ValueKind::Text: text += "t[" + std::string(c.text) + "]"; break;
      case ValueKind::Bool: text += c.boolean ? "b1" : "b0"; break;
      case ValueKind::Error: text += "e" + std::string(c.text); break;
      default: text += "date"; break;
    }
    out.push_back(text);
    return true;
  }
  void merged_area(const CellRange& r) override {
    out.push_back("m" + std::to_string(r.first_row) + "," + std::to_string(r.first_column) + "-" +
                  std::to_string(r.last_row) + "," + std::to_string(r.last_column));
  }
  std::vector<std::string> out;
};

class SheetScannerTest : public ::testing::Test {
 protected:
  SheetScannerTest() { strings.add("общая"); }

  std::vector<std::string> read(const std::string& xml, std::size_t chunk) {
    const auto path = dir / ("w" + std::to_string(counter++) + ".zip");
    {
      ZipWriter writer(path);
      writer.add("sheet.xml", xml);
      writer.close();
    }
    ZipReader zip(path);
    Recorder recorder;
    WorksheetContext context{&strings, &styles, false};
    read_worksheet_in_chunks(zip, "sheet.xml", context, recorder, chunk);
    return recorder.out;
  }

  testing::TempDir dir;
  SharedStrings strings;
  Styles styles;
  int counter = 0;
};

TEST_F(SheetScannerTest, CellsAreTheSameWhateverTheChunkSize) {
  struct Case {
    std::string body;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {"<sheetData><row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r='B1' t='s'><v>0</v></c></row></sheetData>",
       {"0,0:n1.500000", "0,1:t[общая]"}},
      // Attributes in any order, prefixes, blanks around '=' and before '>'.
      {"<x:sheetData><x:row r=\"2\" ><x:c t = \"b\"  r=\"C2\"><x:v>1</x:v></x:c></x:row></x:sheetData>", {"1,2:b1"}},
      // A formula's text is skipped, its cached value kept; a formula without one gives nothing.
      {"<sheetData><row><c><f>SUM(A1:A2)&lt;3</f><v>7</v></c><c><f>1+1</f></c><c t=\"str\"><f>A1</f><v>x</v></c>"
       "</row></sheetData>",
       {"0,0:n7.000000", "0,2:t[x]"}},
      // Inline strings, plain and rich, with references, CDATA and a phonetic run left out.
      {"<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&amp;b &#x41;&#66;&quot;&apos;&lt;&gt;</t></is></c>"
       "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>Жир</t></r><r><t xml:space=\"preserve\"> ный</t></r>"
       "<rPh><t>ignored</t></rPh></is></c>"
       "<c r=\"C1\" t=\"inlineStr\"><is><t><![CDATA[<&>]]>!</t></is></c>"
       "<c r=\"D1\" t=\"inlineStr\"><is><t>line\r\nend\rx</t></is></c></row></sheetData>",
       {"0,0:t[a&b AB\"'<>]", "0,1:t[Жир ный]", "0,2:t[<&>!]", "0,3:t[line\nend\nx]"}},
      // Comments, processing instructions, unknown elements and empty elements skipped.
      {"<!-- c --><sheetPr><tabColor rgb=\"FF0000\"/></sheetPr><?pi x?><sheetData><row r=\"3\"/>"
       "<row r=\"4\"><!-- <c r=\"A4\"><v>9</v></c> --><c r=\"B4\"/><c r=\"C4\" t=\"e\"><v>#N/A</v></c></row>"
       "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells>",
       {"3,2:e#N/A", "m0,0-1,1"}},
      // Values taken whole and values that need the careful path, side by side: blanks in
      // end tags, a reference, text with spaces, a non-ASCII value, an empty value.
      {"<sheetData><row r=\"1\"><c r=\"A1\"><v>12</v ></c><c r=\"B1\"><v>3</v></c ><c r=\"C1\" t=\"str\"><v>a&lt;b</v></c>"
       "<c r=\"D1\" t=\"str\"><v> x y </v></c><c r=\"E1\" t=\"str\"><v>ёж</v></c><c r=\"F1\" t=\"str\"><v></v></c>"
       "<c r=\"G1\" t=\"str\"><v>a>b]c</v></c></row></sheetData>",
       {"0,0:n12.000000", "0,1:n3.000000", "0,2:t[a<b]", "0,3:t[ x y ]", "0,4:t[ёж]", "0,5:t[]", "0,6:t[a>b]c]"}},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string(kHead) + c.body + "</worksheet>";
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 18}) {
      EXPECT_EQ(read(xml, chunk), c.cells) << c.body << " chunk " << chunk;
    }
  }
}

TEST_F(SheetScannerTest, MalformedPartsAreDamagedWorkbooks) {
  const std::vector<std::string> bodies = {
      "<sheetData><row></sheetData>",                                   // tags do not match
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",         // unclosed at the end
      "<sheetData><c r=\"A1\" r=\"B1\"/></sheetData>",                   // attribute twice
      "<sheetData><c r=A1/></sheetData>",                                // value without quotes
      "<sheetData><c r=\"A1\"t=\"s\"/></sheetData>",                     // no blank between attributes
      "<sheetData><c r=\"A<1\"/></sheetData>",                           // '<' in a value
      "<sheetData><c><v>&bogus;</v></c></sheetData>",                    // undefined entity
      "<sheetData><c><v>&#0;</v></c></sheetData>",                       // no such character
      "<sheetData><c><v>&#xD800;</v></c></sheetData>",                   // a surrogate
      "<sheetData><c><v>a &amp b</v></c></sheetData>",                   // unterminated reference
      "<sheetData><c><v>\x01</v></c></sheetData>",                       // control character
      "<sheetData><c><v>\xC3\x28</v></c></sheetData>",                   // broken UTF-8
      "<sheetData><c><v>]]></v></c></sheetData>",                        // ']]>' in text
      "<!-- a -- b --><sheetData/>",                                     // '--' in a comment
      "<!-- never closed",
      "<sheetData><c r=\"A1\"><v>1</v></c></sheetData></worksheet><worksheet>",  // second root
      "<sheetData/></worksheet>text after",                             // text after the root
      "<sheetData><c r=\"XFE1\"><v>1</v></c></sheetData>",  // beyond the last column
      "<sheetData><row r=\"0\"/></sheetData>",
      "<sheetData><c t=\"s\"><v>5</v></c></sheetData>",  // no such shared string
      "<sheetData><1c/></sheetData>",
      "<sheetData><c r=\"A1\"><v>1</v></cc></sheetData>",              // a value, then the wrong end tag
      "<sheetData><c r=\"A1\"><v>1</w></c></sheetData>",
      "<sheetData><c r=\"A1\"><v>a]]>b</v></c></sheetData>",
      "<sheetData><?xml version=\"1.0\"?></sheetData>",
  };
  for (const auto& body : bodies) {
    const std::string xml = std::string(kHead) + body + (body.find("</worksheet>") == std::string::npos &&
                                                                 body.find("never") == std::string::npos
                                                             ? "</worksheet>"
                                                             : "");
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 18}) {
      EXPECT_THROW(read(xml, chunk), NotAWorkbook) << body << " chunk " << chunk;
    }
  }
  for (const std::string& xml :
       {std::string("<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaa\">]><worksheet>&a;</worksheet>"),
        std::string(""), std::string("   "), std::string("<worksheet>"), std::string("<worksheet><sheetData></worksheet>"),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet/>")}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 18}) {
      EXPECT_THROW(read(xml, chunk), NotAWorkbook) << xml << " chunk " << chunk;
    }
  }
}

TEST_F(SheetScannerTest, EveryChunkSizeGivesTheSameCellsOfAMixedSheet) {
  std::string xml = "\xEF\xBB\xBF" + std::string(kHead) + "<dimension ref=\"A1:E40\"/><sheetData>";
  for (int r = 1; r <= 40; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\" spans=\"1:5\">";
    xml += "<c r=\"A" + std::to_string(r) + "\" s=\"0\"><v>" + std::to_string(r * 1.25) + "</v></c>";
    xml += "<c r='B" + std::to_string(r) + "' t='s'><v>0</v></c>";
    xml += "<c r=\"C" + std::to_string(r) + "\" t=\"inlineStr\"><is><r><t>Имя &#1046;" + std::to_string(r) +
           "</t></r></is></c>";
    xml += "<c><f>A1*2</f><v>" + std::to_string(r) + "</v></c><!-- note --><c t=\"b\"><v>0</v></c></row>";
  }
  xml += "</sheetData><mergeCells><mergeCell ref=\"C3:E4\"/></mergeCells></worksheet>";
  const auto whole = read(xml, std::size_t{1} << 18);
  ASSERT_EQ(whole.size(), 40u * 5 + 1);
  EXPECT_EQ(whole[2], "0,2:t[Имя Ж1]");
  for (std::size_t chunk = 1; chunk <= 13; ++chunk) EXPECT_EQ(read(xml, chunk), whole) << "chunk " << chunk;
}

}  // namespace
}  // namespace tarvena::xlsx
