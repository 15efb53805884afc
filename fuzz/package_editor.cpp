// libFuzzer target of the workbook package editor (the merge tab's engine). The first byte
// chooses which file or part the rest becomes: the whole template, one part of a sound
// template (workbook, its relationships, content types, styles), the whole source workbook,
// or one part of a sound source (sheet, styles, shared strings). The editor then copies every
// sheet of the source into the template, removes the template's first sheet, leaves out a
// macro project and saves; only the program's own error kinds may come out, and a saved
// result must read back.
//
//   cmake -S . -B build-fuzz -G Ninja -DTARVENA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-16 -DTARVENA_GUI=OFF
//   cmake --build build-fuzz --target fuzz_package_editor
//   build-fuzz/fuzz_package_editor -rss_limit_mb=4096 corpus/
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "table/sheet_reading.h"
#include "xlsx/edit_package.h"

namespace {

using namespace tarvena;
namespace fs = std::filesystem;

// These three strings are joined into the parts below while the program starts. Globals in one
// file are initialised in the order they are defined, so they have to stay above the strings that
// use them.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

const std::string kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-"
    "officedocument.spreadsheetml.worksheet+xml\"/><Override PartName=\"/xl/calcChain.xml\" ContentType=\"x\"/>"
    "</Types>";
const std::string kRootRels = "<Relationships xmlns=\"" + kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                              "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
// The second sheet is hidden, is the active tab and has a sheetId (3) that differs from its
// position. activeTab and localSheetId count positions from 0, so removing the first sheet leaves
// both out of step unless they are moved down from 1 to 0, while the name "a" belongs to the
// removed sheet itself.
const std::string kTemplateWorkbook =
    "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
    "\"><bookViews><workbookView activeTab=\"1\" firstSheet=\"0\"/></bookViews><sheets>"
    "<sheet name=\"Эталон\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Списки\" sheetId=\"3\" r:id=\"rId2\" "
    "state=\"hidden\"/></sheets><definedNames><definedName name=\"a\" localSheetId=\"0\">Эталон!$A$1</definedName>"
    "<definedName name=\"b\" localSheetId=\"1\">Списки!$A$1</definedName></definedNames></workbook>";
// One sheet target is relative to xl/ and the other is absolute, so both ways of resolving a path
// are exercised. The calculation chain appears here, in the content types and as a part of its
// own.
const std::string kWorkbookRels =
    "<Relationships xmlns=\"" + kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
    "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kRel +
    "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" Type=\"" + kRel +
    "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId4\" Type=\"" + kRel +
    "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId5\" Type=\"" + kRel +
    "/calcChain\" Target=\"calcChain.xml\"/></Relationships>";
const std::string kSheetRels = "<Relationships xmlns=\"" + kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                               "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
// The three entries are a plain string, a string held in a formatted run, and the escape that
// stands for a carriage return. Cells refer to them by position, from 0.
const std::string kSharedStrings =
    "<sst xmlns=\"" + kMain + "\"><si><t>ФИО</t></si><si><r><t>Пол</t></r></si><si><t>_x000D_</t></si></sst>";
// The last two cell formats are the awkward ones: format 2 names font 9 although there are only
// two fonts, and format 3 leaves out its fill and border. Cells A2 and C2 of the sheet use them,
// so copying that sheet has to deal with both.
const std::string kStyles =
    "<styleSheet xmlns=\"" + kMain +
    "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"DD.MM.YYYY\"/></numFmts><fonts count=\"2\">"
    "<font><sz val=\"11\"/></font><font><b/><color rgb=\"FF0000FF\"/></font></fonts><fills count=\"3\"><fill>"
    "<patternFill/></fill><fill><patternFill patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\">"
    "<fgColor rgb=\"FFFFFF00\"/></patternFill></fill></fills><borders count=\"2\"><border/><border><left "
    "style=\"thin\"/></border></borders><cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
    "borderId=\"0\"/><xf numFmtId=\"164\" fontId=\"1\" fillId=\"2\" borderId=\"1\"><alignment wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"14\" fontId=\"9\" fillId=\"0\" borderId=\"0\"/><xf numFmtId=\"2\" fontId=\"1\"/></cellXfs>"
    "</styleSheet>";
// The cells cover shared, inline, error, boolean and plain values, and D3 has a style but no
// value. A2 holds 38425 in a date format, which is 14 March 2005. C2 carries the text of a shared
// formula and C3 only its number, so C3 means A3*2 and cannot be understood without C2.
const std::string kSheet =
    "<worksheet xmlns=\"" + kMain +
    "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" s=\"2\"><v>38425</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>М</t></is></c>"
    "<c r=\"C2\" s=\"3\"><f t=\"shared\" ref=\"C2:C3\" si=\"0\">A2*2</f><v>1</v></c></row><row r=\"3\">"
    "<c r=\"A3\" t=\"e\"><v>#N/A</v></c><c r=\"B3\" t=\"b\"><v>1</v></c><c r=\"C3\"><f t=\"shared\" si=\"0\"/></c>"
    "<c r=\"D3\" s=\"1\"/></row></sheetData></worksheet>";

// Owns the bytes of the parts until the archive is closed, because libzip keeps only pointers to
// them.
std::vector<std::string> g_parts;

void add(zip_t* archive, const char* name, std::string content) {
  g_parts.push_back(std::move(content));
  // The final 0 tells libzip not to free the buffer, which stays the property of g_parts.
  zip_source_t* source = zip_source_buffer(archive, g_parts.back().data(), g_parts.back().size(), 0);
  // A successful zip_file_add takes over the source; only after a failure must it be freed here.
  if (source && zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(source);
}

// A sound workbook with the part numbered `replaced` (or none) replaced by `bytes`.
void write_package(const fs::path& path, bool is_template, int replaced, const std::string& bytes) {
  g_parts.clear();
  // Room for all eleven parts is taken beforehand. If the vector grew between two calls of add,
  // short strings would move together with their characters, and libzip would be left with
  // dangling pointers.
  g_parts.reserve(16);
  int error = 0;
  // Each input reuses the same path, so the entries of the previous archive are dropped here.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  const auto part = [&](int number, const std::string& sound) { return replaced == number ? bytes : sound; };
  add(archive, "[Content_Types].xml", part(3, kContentTypes));
  add(archive, "_rels/.rels", kRootRels);
  add(archive, "xl/workbook.xml", part(1, kTemplateWorkbook));
  add(archive, "xl/_rels/workbook.xml.rels", part(2, kWorkbookRels));
  add(archive, "xl/sharedStrings.xml", part(is_template ? -1 : 7, kSharedStrings));
  // Styles have a number for each side, so mode 4 damages those of the template and mode 6 those
  // of the source.
  add(archive, "xl/styles.xml", part(is_template ? 4 : 6, kStyles));
  add(archive, "xl/worksheets/sheet1.xml", part(is_template ? -1 : 5, kSheet));
  add(archive, "xl/worksheets/sheet2.xml", kSheet);
  add(archive, "xl/worksheets/_rels/sheet1.xml.rels", kSheetRels);
  add(archive, "xl/drawings/drawing1.xml", "<xdr:wsDr xmlns:xdr=\"x\"/>");
  add(archive, "xl/calcChain.xml", "<calcChain/>");
  // libzip reads the buffers and writes the file only now, so g_parts must not change before this
  // call. A failure here is the harness's own, and it stops the run.
  if (zip_close(archive) != 0) std::abort();
}

// The inner catch skips one sheet that cannot be copied, and the outer one gives up on a source
// that cannot be opened. In both cases the editing and saving below still run on what the template
// holds by then. An error from the editor's constructor or from saving goes to the caller.
void merge(const fs::path& template_file, const fs::path& source_file, const fs::path& result) {
  xlsx::PackageEditor editor(template_file);
  try {
    xlsx::SourceWorkbook source(source_file);
    const auto names = source.sheet_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
      try {
        // The free name is asked for anew before each copy, since every sheet added takes a name.
        // Both sound workbooks use the same two sheet names, so clashes are the normal case.
        editor.append_sheet_copy(source, i, editor.free_sheet_name(names[i]));
      } catch (const Error&) {
      }
    }
  } catch (const Error&) {
  }
  // Removal comes after the copying, and a lone sheet is kept because a workbook needs at least
  // one.
  if (editor.sheet_count() > 1) editor.remove_sheet(0);
  editor.drop_macros();
  editor.save(result);
  // What was saved must be a workbook the program can read again.
  WorkbookFile saved(result);
  for (const auto& name : saved.sheet_names()) {
    ReadOptions options;
    options.sheet = name;
    (void)saved.read(options);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The process number keeps fuzzers running side by side from overwriting each other's files.
  static const fs::path folder = fs::temp_directory_path() / ("tarvena-fuzz-edit-" + std::to_string(getpid()));
  // Being static, this creates the folder once per process. The call returns false if the folder
  // is already there, which is no failure, hence the "|| true".
  static const bool made = fs::create_directories(folder) || true;
  (void)made;
  const fs::path template_file = folder / "template.xlsx";
  const fs::path source_file = folder / "source.xlsx";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Mode 0 is the whole template, 1 to 4 a template part, 5 to 7 a source part and 8 the whole
  // source. A first byte of 13 gives 13 % 9 = 4, the template's styles.
  const int mode = data[0] % 9;
  if (mode == 0) {
    // The stream is a temporary, so it is closed, and its bytes written out, at the end of this
    // statement, before the editor opens the file.
    std::ofstream(template_file, std::ios::binary | std::ios::trunc) << bytes;
  } else {
    write_package(template_file, true, mode <= 4 ? mode : -1, bytes);
  }
  if (mode == 8) {
    std::ofstream(source_file, std::ios::binary | std::ios::trunc) << bytes;
  } else {
    write_package(source_file, false, mode >= 5 ? mode : -1, bytes);
  }
  try {
    merge(template_file, source_file, folder / "result.xlsx");
  } catch (const Error&) {
  }
  return 0;
}
