/*
 * Copies sheets from other workbooks into a template package and checks what the saved result
 * holds. A typical test opens an editor on the template, appends sheet 0 of a source workbook,
 * removes the template's own first sheet and saves into a temporary folder. The result is then
 * judged by the raw text of its parts, by the program's own reader, by openpyxl cell by cell, or
 * by opening it in LibreOffice. Sources are fixtures or tiny packages written here as raw XML, so
 * that damage can be placed exactly. The checks that need openpyxl or LibreOffice are skipped
 * where those are absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/errors.h"
#include "base/paths.h"
#include "base/system.h"
#include "base/utf8.h"
#include "check_workbooks/workbook_probe.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/edit_package.h"
#include "xlsx/read_workbook.h"
#include "xlsx/zip_writer.h"

namespace tarvena {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

fs::path merge_fixture(const std::string& name) { return testing::fixture("merge/" + name); }

// Gives an empty string when the workbook has no such sheet. Looking the part up by sheet name
// keeps the tests free of assumptions about how parts are numbered.
std::string part_of_sheet(const fs::path& file, const std::string& sheet) {
  xlsx::WorkbookReader reader(file);
  const auto index = reader.find_sheet(sheet);
  return index ? reader.sheets()[*index].part : std::string();
}

// The part comes out inflated, so comparisons made with it concern its content and not how it was
// compressed.
std::string part_bytes(const fs::path& file, const std::string& part) { return xlsx::ZipReader(file).read_all(part); }

// The number of cell formats of a workbook's styles part.
std::size_t cell_format_count(const fs::path& file) {
  // Only the stretch between the cellXfs tags is counted, because cellStyleXfs holds xf elements
  // too. The opening cellXfs tag does not itself match "<xf". A search that finds nothing gives
  // npos, which is not below end, so the loop stops then as well.
  const std::string styles = part_bytes(file, "xl/styles.xml");
  const auto begin = styles.find("<cellXfs");
  const auto end = styles.find("</cellXfs>");
  std::size_t count = 0;
  for (auto at = styles.find("<xf", begin); at < end; at = styles.find("<xf", at + 1)) ++count;
  return count;
}

// The template with the group sheet "ПК-1" of `source` appended and the template sheet removed.
void merge_one(const fs::path& source, const fs::path& result) {
  // The copy lands after the template's sheets, so index 0 still means the template sheet when it
  // is removed.
  xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
  xlsx::SourceWorkbook group(source);
  editor.append_sheet_copy(group, 0, editor.free_sheet_name("ПК-1"));
  editor.remove_sheet(0);
  editor.save(result);
}

// Every cell of the source sheet, as openpyxl sees it (value, formula text, font, fill, border,
// number format, alignment, protection), against the same cell of the copy.
const char* kCompareCells = R"(
import sys
source = openpyxl.load_workbook(sys.argv[2])['ПК-1']
copy = wb['ПК-1']
def look(c):
    f, b, a, p = c.font, c.border, c.alignment, c.protection
    colour = lambda c: None if c is None else (c.rgb if c.type == 'rgb' else (c.type, c.theme, c.indexed))
    side = lambda s: None if s is None else (s.style, colour(s.color))
    return (c.value, f.name, f.sz, f.b, f.i, f.u, colour(f.color),
            c.fill.fill_type, c.fill.fgColor.rgb, side(b.left), side(b.right), side(b.top), side(b.bottom),
            c.number_format, a.horizontal, a.vertical, a.wrap_text, p.locked, p.hidden)
bad = 0
for row in source.iter_rows():
    for c in row:
        if type(c).__name__ == 'MergedCell' or (c.value is None and not c.has_style):
            continue
        # Cells left unformatted (like B2) show each workbook's default look: only values compare.
        formatted = c.has_style and look(c)[1:] != look(source['B2'])[1:]
        seen = look(c) if formatted else c.value
        got = look(copy[c.coordinate]) if formatted else copy[c.coordinate].value
        if seen != got:
            bad += 1
            print(c.coordinate, seen, got)
print('checked' if bad == 0 and not copy['B2'].has_style else 'differ')
)";

// The parameter is the name of a fixture in the merge folder, so one set of checks covers files
// saved by different programs.
class CopyFromEachWriter : public ::testing::TestWithParam<const char*> {};

TEST_P(CopyFromEachWriter, ValuesFormulasAndStylesReadBackEqual) {
  TempDir dir;
  const fs::path source = merge_fixture(GetParam());
  merge_one(source, dir / "result.xlsx");
  EXPECT_EQ(list_sheets(dir / "result.xlsx"),
            (std::vector<std::string>{"Данные для выпадающих списков", "ПК-1"}));
  // The program's own reader sees the texts and numbers of the copy.
  const Table copy = testing::read_sheet_as_written(dir / "result.xlsx", "ПК-1");
  // The first sheet row became the column names, so index 0 is sheet row 2: this is A2, and column
  // 2 below is C2.
  EXPECT_EQ(testing::column_texts(copy, 0)[0], "Иванов Иван");
  // A date is normally stored as a number that only its cell format marks as a date, so this text
  // also depends on the style having been carried over.
  EXPECT_EQ(testing::column_texts(copy, 2)[0], "2006-03-14 00:00:00");
  // The checks above have already run and still count; only the comparison through openpyxl is
  // skipped.
  if (!testing::openpyxl_available()) GTEST_SKIP() << "no openpyxl";
  // The script takes the source path from sys.argv[2], so the append lands in the right place only
  // if the runner leaves exactly one argument after the program name. It also runs before the
  // script's own import, so the runner must have sys imported already, just as it must provide
  // openpyxl and wb.
  const std::string script = std::string("sys.argv.append('") + source.string() + "')\n" + kCompareCells;
  // Differing cells are printed before the final word, so a failure shows their coordinates with
  // both looks.
  EXPECT_EQ(testing::openpyxl_print(dir / "result.xlsx", script), "checked\n");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CopyFromEachWriter, ::testing::Values("group_openpyxl.xlsx", "group_libreoffice.xlsx"));

TEST(PackageEditor, KeepsUntouchedTemplatePartsByteForByte) {
  TempDir dir;
  merge_one(merge_fixture("group_openpyxl.xlsx"), dir / "result.xlsx");
  const fs::path template_file = merge_fixture("template.xlsx");
  const std::string lists = "Данные для выпадающих списков";
  const std::string kept = part_bytes(template_file, part_of_sheet(template_file, lists));
  // Makes sure the fixture really has drop-down validation; without it the comparison below would
  // say nothing about keeping it.
  EXPECT_NE(kept.find("dataValidation"), std::string::npos);
  EXPECT_EQ(part_bytes(dir / "result.xlsx", part_of_sheet(dir / "result.xlsx", lists)), kept);

  // Parts the merge may rewrite, and the part of the removed sheet. Anything else must stay
  // identical, so a shared strings part of the template, for instance, may not receive the copied
  // texts.
  const std::set<std::string> edited = {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                        "xl/styles.xml", part_of_sheet(template_file, "Эталон")};
  xlsx::ZipReader before(template_file);
  xlsx::ZipReader after(dir / "result.xlsx");
  for (const std::string& part : before.part_names()) {
    if (edited.count(part)) continue;
    // An assertion and not an expectation, so that a lost part ends the test here instead of being
    // read on the next line.
    ASSERT_TRUE(after.contains(part)) << part;
    EXPECT_EQ(after.read_all(part), before.read_all(part)) << part;
  }
  EXPECT_FALSE(after.contains(part_of_sheet(template_file, "Эталон")));
}

TEST(PackageEditor, RemovingASheetKeepsNamesAndViewsValid) {
  TempDir dir;
  merge_one(merge_fixture("group_openpyxl.xlsx"), dir / "result.xlsx");
  const std::string workbook = part_bytes(dir / "result.xlsx", "xl/workbook.xml");
  // The template sheet's print area went with it; the list sheet's scope moved to 0.
  EXPECT_EQ(workbook.find("'Эталон'!"), std::string::npos) << workbook;
  // localSheetId is the zero-based position of a sheet. The list sheet stood at 1 and moves to 0
  // once the template sheet is gone, so its name must be renumbered.
  EXPECT_NE(workbook.find("localSheetId=\"0\">'Данные для выпадающих списков'!$A$1:$A$3"), std::string::npos)
      << workbook;
  // Position 1 now belongs to the copied sheet, so a leftover 1 would tie the list sheet's name to
  // the wrong sheet.
  EXPECT_EQ(workbook.find("localSheetId=\"1\""), std::string::npos) << workbook;
  // The bracket right after the name means that no localSheetId follows: the name still applies to
  // the whole workbook.
  EXPECT_NE(workbook.find("<definedName name=\"Полы\">"), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("activeTab=\"0\""), std::string::npos) << workbook;
  // Asks the spreadsheet program to compute all formulas on opening, so that stored results are
  // not relied on.
  EXPECT_NE(workbook.find("fullCalcOnLoad=\"1\""), std::string::npos) << workbook;
}

TEST(PackageEditor, EqualStylesAreStoredOnce) {
  TempDir dir;
  merge_one(merge_fixture("group_openpyxl.xlsx"), dir / "one.xlsx");
  {
    xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
    for (const char* name : {"ПК-1", "ПК-2", "ПК-3"}) {
      // With separate source objects, sharing cannot rest on what was remembered for one source;
      // equal formats must be recognised among those the editor already has.
      xlsx::SourceWorkbook group(merge_fixture("group_openpyxl.xlsx"));  // a fresh source each time
      editor.append_sheet_copy(group, 0, name);
    }
    editor.remove_sheet(0);
    editor.save(dir / "three.xlsx");
  }
  EXPECT_EQ(cell_format_count(dir / "three.xlsx"), cell_format_count(dir / "one.xlsx"));
  // Cells of one look share one format: the names in A2 and A3, the dates in C2 and C3.
  const std::string sheet = part_bytes(dir / "three.xlsx", part_of_sheet(dir / "three.xlsx", "ПК-3"));
  // Cuts out the text after the closing quote of the reference, up to the end of the style number.
  // For A2 in <c r="A2" s="5"> it starts 9 characters in, looks for the quote from 14, just past
  // the first digit, and gives ' s="5'. This needs the cell to exist and s to follow r directly.
  const auto style_of = [&](const std::string& ref) {
    const auto at = sheet.find("<c r=\"" + ref + "\"");
    return sheet.substr(at + ref.size() + 7, sheet.find('"', at + ref.size() + 12) - at - ref.size() - 7);
  };
  EXPECT_EQ(style_of("A2"), style_of("A3"));
  EXPECT_EQ(style_of("C2"), style_of("C3"));
  // Guards against the two equalities above holding merely because all cells got the same format.
  EXPECT_NE(style_of("A2"), style_of("C2"));
}

TEST(PackageEditor, FreeSheetNamesAreNumberedWithoutRegardToCase) {
  xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
  xlsx::SourceWorkbook group(merge_fixture("group_openpyxl.xlsx"));
  for (const char* name : {"ПК-1", "пк-13", "Длинное имя листа из тридцати1з"}) editor.append_sheet_copy(group, 0, name);
  // The number goes one past the highest in use, not to the first gap: with "пк-13" present the
  // answer is "ПК-14", though "ПК-11" is free. The long name already has the 31 characters a sheet
  // name may have, so its last letter gives way to the digit. Characters not allowed in sheet
  // names become underscores.
  const std::pair<std::string, std::string> cases[] = {
      {"Новый", "Новый"},
      {"эталон", "эталон1"},
      {"ПК-1", "ПК-14"},  // "пк-13" is "ПК-1" followed by 3
      {"Длинное имя листа из тридцати1з", "Длинное имя листа из тридцати11"},
      {"a/b:c", "a_b_c"},
      {"", "Лист"},
  };
  for (const auto& [wanted, expected] : cases) EXPECT_EQ(editor.free_sheet_name(wanted), expected) << wanted;
}

// A package of one sheet whose part is `sheet_xml`, written with the program's zip writer.
void write_package(const fs::path& file, const std::string& sheet_xml) {
  // The sheet text is inserted unchecked, which lets callers write broken XML. The package has no
  // styles and no shared strings part.
  xlsx::ZipWriter zip(file);
  zip.add("[Content_Types].xml",
          R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/></Types>)");
  zip.add("_rels/.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
  zip.add("xl/workbook.xml",
          R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
          R"(<sheets><sheet name="Лист" sheetId="1" r:id="rId1"/></sheets></workbook>)");
  zip.add("xl/_rels/workbook.xml.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
  zip.add("xl/worksheets/sheet1.xml",
          R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + sheet_xml +
              "</sheetData></worksheet>");
  // A zip archive ends with its directory, so it must be finished before a caller opens the file.
  zip.close();
}

TEST(PackageEditor, DamagedSourceSheetsAddNothing) {
  // Each case breaks one rule. Index 7 points to a string although the package has no shared
  // strings, and XFE is column 16385, one past the last column XFD.
  const std::pair<const char*, std::string> cases[] = {
      {"rows out of order", R"(<row r="3"><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)"},
      {"cells out of order", R"(<row r="1"><c r="B1"><v>1</v></c><c r="A1"><v>2</v></c></row>)"},
      {"missing shared string", R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)"},
      {"reference beyond the sheet", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"},
      {"broken XML", R"(<row r="1"><c r="A1"><v>1</c></row>)"},
  };
  TempDir dir;
  for (const auto& [what, xml] : cases) {
    write_package(dir / "bad.xlsx", xml);
    xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
    // Opened outside the expected throw: the damage lies in the sheet's rows, so it must surface
    // only when the sheet is copied.
    xlsx::SourceWorkbook source(dir / "bad.xlsx");
    EXPECT_THROW(editor.append_sheet_copy(source, 0, "Копия"), NotAWorkbook) << what;
    // The template has two sheets, so a count of 2 shows that the failed copy left no half-added
    // sheet behind.
    EXPECT_EQ(editor.sheet_count(), 2u) << what;
  }
  // Without row and cell references, cells follow one another.
  write_package(dir / "plain.xlsx", R"(<row><c><v>1</v></c><c t="inlineStr"><is><t>два</t></is></c></row><row><c t="b"><v>1</v></c></row>)");
  xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
  xlsx::SourceWorkbook source(dir / "plain.xlsx");
  EXPECT_EQ(editor.append_sheet_copy(source, 0, "Копия"), 3u);
  editor.save(dir / "result.xlsx");
  const Table copy = testing::read_sheet_as_written(dir / "result.xlsx", "Копия");
  // The cells without references must land in A1, B1 and A2. The first row is read as column
  // names, which leaves the boolean as the only data row.
  EXPECT_EQ(copy.column_names(), (std::vector<std::string>{"1", "два"}));
  EXPECT_EQ(testing::column_texts(copy, 0), std::vector<std::string>{"True"});
}

// A source cell longer than a cell may hold (only a hostile file has one) is copied cut to
// 32 767 characters, ending in "…"; shared and inline texts alike.
TEST(PackageEditor, CopiedTextsAreCutToTheCellLimit) {
  TempDir dir;
  std::string long_text;
  // The letter takes two bytes in UTF-8, so a limit counted in bytes would give a different length
  // from one counted in characters.
  for (int i = 0; i < 40001; ++i) long_text += "ж";
  write_package(dir / "long.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ключ</t></is></c></row>"
                                    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + long_text +
                                        "</t></is></c></row>");
  xlsx::PackageEditor editor(merge_fixture("template.xlsx"));
  xlsx::SourceWorkbook source(dir / "long.xlsx");
  editor.append_sheet_copy(source, 0, "Копия");
  editor.save(dir / "result.xlsx");
  const std::string copied = testing::column_texts(testing::read_sheet_as_written(dir / "result.xlsx", "Копия"), 0)[0];
  // That is 32766 letters and the ellipsis: the mark counts towards the limit and is not added on
  // top of it.
  EXPECT_EQ(text::length(copied), 32767u);
  EXPECT_TRUE(copied.ends_with("ж…"));
}

TEST(PackageEditor, ResultOpensInLibreOffice) {
  // The check runs LibreOffice through a POSIX shell.
  if (kBuiltForWindows || std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "no LibreOffice";
  TempDir dir;
  merge_one(merge_fixture("group_libreoffice.xlsx"), dir / "result.xlsx");
  // The profile inside the temporary folder keeps this run apart from the user's settings and from
  // a LibreOffice already open. The final -1 of the filter options exports each sheet to its own
  // file, named after the workbook and the sheet, hence result-ПК-1.csv below.
  const std::string command = "cd '" + dir.path().string() + "' && soffice -env:UserInstallation=file://" +
                              (dir / "profile").string() +
                              " --headless --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76,1,,0,false,true,false,false,false,-1 "
                              "--outdir out result.xlsx > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string copied = testing::read_file(dir / "out" / "result-ПК-1.csv");
  EXPECT_NE(copied.find("Иванов Иван"), std::string::npos) << copied;
  EXPECT_NE(copied.find("9"), std::string::npos) << copied;  // =D2*2 computed on opening
}

}  // namespace
}  // namespace tarvena
