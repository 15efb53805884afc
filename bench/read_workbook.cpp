// Reading speed and memory of the .xlsx reader on a generated workbook of 100 000 rows ×
// 30 columns (a third shared-string texts, a third numbers, a third dates): the bare time
// of inflating the sheet part, the streaming parse alone, and whole reads into a Table as
// text and typed, with the peak memory of each read, and the JSON printing of
// `tarvena-cli read` against its reading. Rates are cells per second of wall
// time: the sheet part is inflated on a second thread while it is parsed, so processor
// time adds up both threads. The parse is also timed with the process held to one
// processor, where inflating and parsing take turns: their sum on one core.
//
//   bench_read_workbook [rows] [columns] [workbook]
// A workbook path given and present is read instead of generating one (for profiling).
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "table/sheet_reading.h"
#include "table/table_json.h"
#include "xlsx/cell_ref.h"
#include "xlsx/read_workbook.h"
#include "xlsx/zip_reader.h"

namespace fs = std::filesystem;
using namespace tarvena;

namespace {

constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";

// ---------------------------------------------------------------------------------------
// Generating the workbook
// ---------------------------------------------------------------------------------------

const char* const kSurnames[] = {"Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов", "Попова", "Васильев", "Новикова"};
const char* const kNames[] = {"Иван", "Анна", "Пётр", "Мария", "Алексей", "Ольга", "Дмитрий", "Елена"};
const char* const kPatronymics[] = {"Иванович", "Петровна", "Сергеевич", "Алексеевна", "Андреевич", "Павловна"};

std::vector<std::string> make_strings(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(std::string(kSurnames[i % 8]) + " " + kNames[i / 8 % 8] + " " + kPatronymics[i / 64 % 6] + " " +
                  std::to_string(i));
  }
  return out;
}

std::string shared_strings_xml(const std::vector<std::string>& strings) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (const auto& s : strings) xml += "<si><t>" + s + "</t></si>";
  return xml + "</sst>";
}

std::string sheet_xml(std::size_t rows, std::size_t columns, std::size_t string_count) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
      "2006/main\"><dimension ref=\"A1:" +
      xlsx::cell_ref(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(columns - 1)) +
      "\"/><sheetData><row r=\"1\">";
  for (std::size_t c = 0; c < columns; ++c) {
    xml += "<c r=\"" + xlsx::cell_ref(0, static_cast<std::uint32_t>(c)) + "\" t=\"inlineStr\"><is><t>Столбец_" +
           std::to_string(c) + "</t></is></c>";
  }
  xml += "</row>";
  std::uint64_t seed = 12345;
  for (std::size_t r = 1; r <= rows; ++r) {
    xml += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t c = 0; c < columns; ++c) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      const std::uint64_t random = seed >> 33;
      const std::string ref = xlsx::cell_ref(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
      if (c % 3 == 0) {
        xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(random % string_count) + "</v></c>";
      } else if (c % 3 == 1) {
        const std::string number =
            random % 2 ? std::to_string(10000000000ULL + random % 90000000000ULL) : std::to_string(random % 1000) + ".25";
        xml += "<c r=\"" + ref + "\"><v>" + number + "</v></c>";
      } else {
        xml += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::to_string(30000 + random % 15000) + "</v></c>";
      }
    }
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

// The parts' contents, kept until the archive is written.
std::vector<std::string> g_parts;

void add_part(zip_t* archive, const char* name, std::string content) {
  g_parts.push_back(std::move(content));
  zip_source_t* source = zip_source_buffer(archive, g_parts.back().data(), g_parts.back().size(), 0);
  if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
    std::fprintf(stderr, "cannot add %s\n", name);
    std::exit(1);
  }
}

void write_workbook(const fs::path& path, std::size_t rows, std::size_t columns) {
  g_parts.reserve(8);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  add_part(archive, "[Content_Types].xml",
           "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
  add_part(archive, "_rels/.rels",
           "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + ns + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  add_part(archive, "xl/workbook.xml",
           "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"" + ns + "\"><sheets><sheet name=\"Данные\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  add_part(archive, "xl/_rels/workbook.xml.rels",
           "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"" + ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" + ns + "/styles\" Target=\"styles.xml\"/></Relationships>");
  add_part(archive, "xl/styles.xml",
           "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>");
  const std::size_t string_count = rows / 4 + 1;
  add_part(archive, "xl/sharedStrings.xml", shared_strings_xml(make_strings(string_count)));
  add_part(archive, kSheetPart, sheet_xml(rows, columns, string_count));
  if (zip_close(archive) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// A copy of the workbook with every part stored uncompressed: reading its sheet costs
// the scan alone (and a copy), which shows what the parse costs apart from inflating.
void store_uncompressed(const fs::path& from, const fs::path& to) {
  xlsx::ZipReader zip(from);
  int error = 0;
  zip_t* archive = zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                           "xl/styles.xml", "xl/sharedStrings.xml", kSheetPart}) {
    std::string content;
    xlsx::ZipEntryStream stream = zip.open(name);
    std::vector<char> buffer(1 << 20);
    while (const std::size_t n = stream.read(buffer.data(), buffer.size())) content.append(buffer.data(), n);
    add_part(archive, name, std::move(content));
    zip_set_file_compression(archive, zip_name_locate(archive, name, 0), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) {
    std::fprintf(stderr, "cannot write %s\n", to.c_str());
    std::exit(1);
  }
}

// Generates in a child process, so that the generator's memory does not count as the
// reader's peak.
void generate(const fs::path& path, std::size_t rows, std::size_t columns) {
  const pid_t child = fork();
  if (child == 0) {
    write_workbook(path, rows, columns);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
}

// ---------------------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------------------

long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

// Memory of this process held in transparent huge pages.
long huge_pages_kb() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("AnonHugePages:", 0) == 0) return std::atol(line.c_str() + 14);
  }
  return 0;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Timing {
  double wall = 0;
  double cpu = 0;  // this process's processor time: steadier than wall time on a busy machine
};

double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Timing time_of(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = cpu_now();
  body();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpu_now() - cpu_start};
}

// Keeps this process (and the threads it starts) on the processor it runs on.
void hold_to_one_processor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(sched_getcpu(), &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}

// Runs one measurement in a child process of its own, so that memory freed by an earlier
// one does not hide this one's peak.
void in_child(const std::function<void()>& body) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    body();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

// The heap a table's cells hold: the cell array and the characters of long texts.
std::size_t table_bytes(const Table& table) {
  std::size_t bytes = 0;
  for (const auto& column : table.columns()) {
    bytes += column.cells.capacity() * sizeof(Cell);
    for (const auto& cell : column.cells) {
      if (cell.is_text() && cell.as_text().capacity() > 15) bytes += (cell.as_text().capacity() + 1 + 15) / 16 * 16;
    }
  }
  return bytes;
}

struct CellCounter : xlsx::SheetVisitor {
  bool cell(const xlsx::RawCell&) override {
    ++cells;
    return true;
  }
  std::size_t cells = 0;
};

double measure_inflate(const fs::path& path) {
  std::size_t inflated = 0;
  const Timing t = time_of([&] {
    xlsx::ZipReader zip(path);
    xlsx::ZipEntryStream stream = zip.open(kSheetPart);
    std::vector<char> buffer(256 * 1024);
    while (const std::size_t n = stream.read(buffer.data(), buffer.size())) inflated += n;
  });
  std::printf("inflate sheet part   %6.3f s (cpu %6.3f s)  %6.1f MB/s  sheet part %.1f MB\n", t.wall, t.cpu,
              static_cast<double>(inflated) / (1 << 20) / t.cpu, static_cast<double>(inflated) / (1 << 20));
  return t.wall;
}

// Expat alone on the sheet part, without handlers: the floor of any expat-based reader.
void measure_expat(const fs::path& path) {
  const Timing t = time_of([&] {
    xlsx::ZipReader zip(path);
    xlsx::ZipEntryStream stream = zip.open(kSheetPart);
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (;;) {
      void* buffer = XML_GetBuffer(parser, 256 * 1024);
      const std::size_t n = stream.read(static_cast<char*>(buffer), 256 * 1024);
      if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) != XML_STATUS_OK || n == 0) break;
    }
    XML_ParserFree(parser);
  });
  std::printf("inflate + bare expat %6.3f s (cpu %6.3f s)\n", t.wall, t.cpu);
}

double measure_parse(const fs::path& path, const char* label = "inflate + parse        ") {
  CellCounter counter;
  const Timing t = time_of([&] {
    xlsx::WorkbookReader book(path);
    book.read_sheet(0, counter);
  });
  std::printf("%s %6.3f s (cpu %6.3f s)  %5.2f M cells/s\n", label, t.wall, t.cpu,
              static_cast<double>(counter.cells) / t.wall / 1e6);
  return t.wall;
}

void measure_read(const fs::path& path, ReadMode mode, const char* label) {
  ReadOptions options;
  options.mode = mode;
  const long base_kb = status_kb("VmRSS");
  reset_peak();
  Table table;
  const Timing t = time_of([&] { table = read_sheet(path, options); });
  const long peak_kb = status_kb("VmHWM");
  const long held_kb = status_kb("VmRSS");  // what the finished table keeps
  const double table_mb = static_cast<double>(table_bytes(table)) / (1 << 20);
  const double cells = static_cast<double>(table.row_count() * table.column_count());
  std::printf("read as %-5s        %6.3f s (cpu %6.3f s)  %5.2f M cells/s  peak %6.1f MB  table %6.1f MB"
              " (resident after the read %.1f MB, in 2 MB pages %.0f MB)\n",
              label, t.wall, t.cpu, cells / t.wall / 1e6, static_cast<double>(peak_kb - base_kb) / 1024, table_mb,
              static_cast<double>(held_kb - base_kb) / 1024, static_cast<double>(huge_pages_kb()) / 1024);
  // Again in the same process, into memory the first table gave back: what a run that has
  // already read a workbook costs, without the first touch of fresh pages.
  // TARVENA_BENCH_AGAIN=N repeats it N times (steadier figures, profiling).
  const char* again_env = std::getenv("TARVENA_BENCH_AGAIN");
  const int repeats = again_env ? std::max(1, std::atoi(again_env)) : 1;
  for (int i = 0; i < repeats; ++i) {
    table = Table();
    const Timing again = time_of([&] { table = read_sheet(path, options); });
    std::printf("  again, same process %6.3f s (cpu %6.3f s)  %5.2f M cells/s\n", again.wall, again.cpu,
                cells / again.wall / 1e6);
  }
}

// What `tarvena-cli read` does: the sheet read as text, then printed as JSON (to /dev/null).
// Printing should add at most a third to the reading.
void measure_json(const fs::path& path) {
  Table table;
  const Timing read = time_of([&] { table = read_sheet(path); });
  FILE* null = std::fopen("/dev/null", "wb");
  std::size_t bytes = 0;
  const Timing print = time_of([&] {
    write_table_json(table, [&](std::string_view block) {
      bytes += block.size();
      std::fwrite(block.data(), 1, block.size(), null);
    });
  });
  std::fclose(null);
  std::printf("read as text         %6.3f s (cpu %6.3f s)\n", read.wall, read.cpu);
  std::printf("print as JSON        %6.3f s (cpu %6.3f s)  %6.1f MB/s of processor time  %.1f MB\n", print.wall,
              print.cpu, static_cast<double>(bytes) / (1 << 20) / print.cpu, static_cast<double>(bytes) / (1 << 20));
  std::printf("printing / reading: %.2f wall, %.2f cpu (at most 0.33 wanted)\n", print.wall / read.wall,
              print.cpu / read.cpu);
}

// The command itself, when it was built beside this program: `read --header-only` scans
// the whole sheet without keeping it; `read` reads and prints it.
void measure_cli(const fs::path& path) {
  const fs::path cli = fs::read_symlink("/proc/self/exe").parent_path() / "tarvena-cli";
  if (!fs::exists(cli)) return;
  // Wall time, and the processor time of the command's process (both of its threads).
  auto run = [&](std::vector<std::string> arguments) {
    double cpu = 0;
    Timing t = time_of([&] {
      std::fflush(stdout);
      const pid_t child = fork();
      if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv{const_cast<char*>(cli.c_str()), const_cast<char*>("read")};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(const_cast<char*>(path.c_str()));
        argv.push_back(nullptr);
        execv(cli.c_str(), argv.data());
        _exit(127);
      }
      int status = 0;
      rusage usage{};
      wait4(child, &status, 0, &usage);
      cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    });
    t.cpu = cpu;
    return t;
  };
  for (const auto& [label, arguments] : {std::pair<const char*, std::vector<std::string>>{"--header-only", {"--header-only"}},
                                         {"", {}},
                                         {"--typed", {"--typed"}}}) {
    const Timing t = run(arguments);
    std::printf("tarvena-cli read %-13s %6.3f s (cpu %6.3f s)\n", label, t.wall, t.cpu);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const std::size_t columns = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 30;
  const fs::path folder = fs::temp_directory_path() / ("tarvena-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const bool reuse = argc > 3 && fs::exists(argv[3]);
  const fs::path path = reuse ? fs::path(argv[3]) : argc > 3 ? fs::path(argv[3]) : folder / "большая.xlsx";
  const Timing generated = time_of([&] {
    if (!reuse) generate(path, rows, columns);
  });
  std::printf("workbook: %zu rows × %zu columns, %.1f MB on disk (generated in %.1f s)\n", rows, columns,
              static_cast<double>(fs::file_size(path)) / (1 << 20), generated.wall);
  // TARVENA_BENCH_ONLY=inflate|parse|scan|expat|text|typed|json|cli runs one measurement (for profiling).
  const char* only = std::getenv("TARVENA_BENCH_ONLY");
  auto wanted = [&](const char* name) { return !only || std::string(only) == name; };
  if (wanted("inflate") || wanted("parse")) {
    // Both in one child, one after the other, so that the ratio compares like with like.
    in_child([&] {
      const double inflate = wanted("inflate") ? measure_inflate(path) : 0;
      const double parse = wanted("parse") ? measure_parse(path) : 0;
      if (inflate > 0 && parse > 0) std::printf("inflate + parse / inflate alone: %.2f\n", parse / inflate);
    });
  }
  if (wanted("parse")) in_child([&] {
    hold_to_one_processor();
    measure_parse(path, "inflate + parse, 1 core");
  });
  if (wanted("scan")) {
    const fs::path stored = folder / "без сжатия.xlsx";
    in_child([&] { store_uncompressed(path, stored); });
    in_child([&] { measure_parse(stored, "parse alone (stored)"); });
    fs::remove(stored);
  }
  if (wanted("expat")) in_child([&] { measure_expat(path); });
  if (wanted("text")) in_child([&] { measure_read(path, ReadMode::Text, "text"); });
  if (wanted("typed")) in_child([&] { measure_read(path, ReadMode::Typed, "typed"); });
  if (wanted("json")) in_child([&] { measure_json(path); });
  if (wanted("cli")) measure_cli(path);
  fs::remove_all(folder);
  return 0;
}
