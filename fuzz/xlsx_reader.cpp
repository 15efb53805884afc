// libFuzzer target of the workbook reader. The first byte chooses what the rest becomes:
// the whole file, or one part (sheet, shared strings, styles, workbook) of an otherwise
// sound package, so that mutations reach the XML readers and the reading rules rather
// than dying in the zip layer. Every sheet is then read in one of several modes; only the
// program's own error kinds may come out.
//
//   cmake -S . -B build-fuzz -G Ninja -DTARVENA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DTARVENA_GUI=OFF
//   cmake --build build-fuzz --target fuzz_xlsx_reader
//   build-fuzz/fuzz_xlsx_reader -rss_limit_mb=4096 corpus/ fuzz/seeds/xlsx_reader/
// (seeds made by fuzz/seeds/make_xlsx_reader_seeds.py; its regressions/ are run by name).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "table/sheet_reading.h"
#include "xlsx/compression.h"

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

// The package is laid out by hand in memory and written with one call: libzip's writer
// (temporary file, rename, a deflater set up per entry) cost the harness several times
// what the reader takes to read the package.
void put16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

class PackageBytes {
 public:
  // The sound parts are stored; the fuzzer's part is stored or deflated as asked.
  void add(const std::string& name, std::string_view content, bool deflate) {
    const std::string data = deflate ? xlsx::deflate_text(content, true) : std::string(content);
    std::string fields;  // shared by the local header and the directory entry
    put16(fields, 20);   // version needed
    put16(fields, 0x0800);  // UTF-8 names
    put16(fields, deflate ? 8 : 0);
    put32(fields, 0);  // time and date
    put32(fields, xlsx::crc32_update(0, content));
    put32(fields, static_cast<std::uint32_t>(data.size()));
    put32(fields, static_cast<std::uint32_t>(content.size()));
    put16(fields, static_cast<unsigned>(name.size()));
    put16(fields, 0);  // extra field length

    put32(central_, 0x02014b50);
    put16(central_, 20);  // made by
    central_ += fields;
    put16(central_, 0);  // comment length
    put16(central_, 0);  // disk number
    put16(central_, 0);  // internal attributes
    put32(central_, 0);  // external attributes
    put32(central_, static_cast<std::uint32_t>(bytes_.size()));
    central_ += name;

    put32(bytes_, 0x04034b50);
    bytes_ += fields;
    bytes_ += name;
    bytes_ += data;
    ++entries_;
  }

  std::string finish() {
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    bytes_ += central_;
    put32(bytes_, 0x06054b50);
    put32(bytes_, 0);
    put16(bytes_, entries_);
    put16(bytes_, entries_);
    put32(bytes_, static_cast<std::uint32_t>(central_.size()));
    put32(bytes_, offset);
    put16(bytes_, 0);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  std::string central_;
  unsigned entries_ = 0;
};

// A sound package with one part replaced by the fuzzer's bytes.
std::string package_with(int replaced, std::string_view bytes, bool deflate) {
  PackageBytes package;
  package.add("_rels/.rels", kRootRels, false);
  package.add("xl/workbook.xml", replaced == 4 ? bytes : kWorkbook, deflate && replaced == 4);
  package.add("xl/_rels/workbook.xml.rels", kWorkbookRels, false);
  package.add("xl/sharedStrings.xml", replaced == 2 ? bytes : kSharedStrings, deflate && replaced == 2);
  package.add("xl/styles.xml", replaced == 3 ? bytes : kStyles, deflate && replaced == 3);
  package.add("xl/worksheets/sheet1.xml", replaced == 1 ? bytes : kSheet, deflate && replaced == 1);
  package.add("xl/worksheets/sheet2.xml", replaced == 1 ? kSheet : bytes, deflate && replaced != 1);
  return package.finish();
}

// Reads every sheet in one of four ways (the input's first byte says which: one way per
// input keeps inputs fast, and the corpus covers every way).
void read_sheets(const std::filesystem::path& path, int way) {
  WorkbookFile book(path);
  ReadOptions options;
  options.mode = way % 2 ? ReadMode::Typed : ReadMode::Text;
  options.missing_markers = way != 2;
  options.header = way != 3;
  options.skip_rows = way == 2 ? 1 : 0;
  if (way == 3) options.columns = std::make_pair(1u, 2u);
  // Lowered bounds keep each input fast; the checks are the same at any size.
  options.max_cells = 10'000;
  options.max_text_bytes = 256u << 10;
  for (const auto& name : book.sheet_names()) {
    options.sheet = name;
    try {
      const Table table = book.read(options);
      for (const auto& column : table.columns()) {
        for (const auto& cell : column.cells) (void)cell.to_text();
      }
    } catch (const Error&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tarvena-fuzz-" + std::to_string(getpid()) + ".xlsx");
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int mode = data[0] % 5;
  const std::string file = mode == 0 ? std::string(bytes) : package_with(mode, bytes, (data[0] / 5) % 2 == 0);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  try {
    read_sheets(path, (data[0] / 10) % 4);
  } catch (const Error&) {
  }
  return 0;
}
