// libFuzzer target of the workbook reader. The first byte chooses what the rest becomes:
// the whole file, or one part (sheet, shared strings, styles, workbook) of an otherwise
// sound package, so that mutations reach the XML readers and the reading rules rather
// than dying in the zip layer. Every sheet is then read in several modes; only the
// program's own error kinds may come out.
//
//   cmake -S . -B build-fuzz -G Ninja -DTARVENA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DTARVENA_GUI=OFF
//   cmake --build build-fuzz --target fuzz_xlsx_reader
//   build-fuzz/fuzz_xlsx_reader -rss_limit_mb=4096 corpus/ fuzz/seeds/xlsx_reader/
// (seeds made by fuzz/seeds/make_xlsx_reader_seeds.py; its regressions/ are run by name).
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

namespace {

using namespace tarvena;

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

const std::string kRootRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
const std::string kWorkbook = "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                              "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"Лист2\" sheetId=\"2\" r:id=\"rId2\" state=\"hidden\"/></sheets></workbook>";
const std::string kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/></Relationships>";
const std::string kSharedStrings = "<sst xmlns=\"" + kMain +
                                   "\"><si><t>ФИО</t></si><si><r><t>NA</t></r></si><si><t>_x000D_</t></si>"
                                   "<si><t>2024</t><rPh><t>x</t></rPh></si></sst>";
const std::string kStyles = "<styleSheet xmlns=\"" + kMain +
                            "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts><cellXfs>"
                            "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"21\"/>"
                            "</cellXfs></styleSheet>";
const std::string kSheet = "<worksheet xmlns=\"" + kMain +
                           "\"><dimension ref=\"A1:D3\"/><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                           "<c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>3</v></c></row><row r=\"2\">"
                           "<c r=\"A2\" s=\"1\"><v>38425</v></c><c r=\"B2\" s=\"2\"><v>1.5</v></c><c r=\"C2\" t=\"s\">"
                           "<v>2</v></c><c r=\"D2\" s=\"3\"><v>0.5</v></c></row><row r=\"3\"><c r=\"A3\" t=\"e\">"
                           "<v>#N/A</v></c><c r=\"D3\" t=\"b\"><v>1</v></c></row></sheetData>"
                           "<mergeCells><mergeCell ref=\"A3:B3\"/></mergeCells></worksheet>";

std::vector<std::string> g_parts;

// The sound parts are stored; the fuzzer's part is stored or deflated as its first byte
// says (deflating costs the harness more than the reader takes to read the part, so it is
// kept to one input in four).
void add(zip_t* archive, const char* name, std::string content, bool deflate) {
  g_parts.push_back(std::move(content));
  zip_source_t* source = zip_source_buffer(archive, g_parts.back().data(), g_parts.back().size(), 0);
  if (!source) return;
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return;
  }
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                           deflate ? 1 : 0);
}

// A sound package with one part replaced by the fuzzer's bytes.
void write_package(const std::filesystem::path& path, int replaced, const std::string& bytes, bool deflate) {
  g_parts.clear();
  g_parts.reserve(8);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  add(archive, "_rels/.rels", kRootRels, false);
  add(archive, "xl/workbook.xml", replaced == 4 ? bytes : kWorkbook, deflate && replaced == 4);
  add(archive, "xl/_rels/workbook.xml.rels", kWorkbookRels, false);
  add(archive, "xl/sharedStrings.xml", replaced == 2 ? bytes : kSharedStrings, deflate && replaced == 2);
  add(archive, "xl/styles.xml", replaced == 3 ? bytes : kStyles, deflate && replaced == 3);
  add(archive, "xl/worksheets/sheet1.xml", replaced == 1 ? bytes : kSheet, deflate && replaced == 1);
  add(archive, "xl/worksheets/sheet2.xml", replaced == 1 ? kSheet : bytes, deflate && replaced != 1);
  if (zip_close(archive) != 0) std::abort();
}

void read_every_way(const std::filesystem::path& path) {
  WorkbookFile book(path);
  for (const auto& name : book.sheet_names()) {
    for (int way = 0; way < 4; ++way) {
      ReadOptions options;
      options.sheet = name;
      options.mode = way % 2 ? ReadMode::Typed : ReadMode::Text;
      options.missing_markers = way != 2;
      options.header = way != 3;
      options.skip_rows = way == 2 ? 1 : 0;
      if (way == 3) options.columns = std::make_pair(1u, 2u);
      // Lowered bounds keep each input fast; the checks are the same at any size.
      options.max_cells = 200'000;
      options.max_text_bytes = 4u << 20;
      try {
        const Table table = book.read(options);
        for (const auto& column : table.columns()) {
          for (const auto& cell : column.cells) (void)cell.to_text();
        }
      } catch (const Error&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tarvena-fuzz-" + std::to_string(getpid()) + ".xlsx");
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int mode = data[0] % 5;
  if (mode == 0) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  } else {
    write_package(path, mode, bytes, (data[0] / 5) % 4 == 0);
  }
  try {
    read_every_way(path);
  } catch (const Error&) {
  }
  return 0;
}
