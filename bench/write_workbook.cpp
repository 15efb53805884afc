// Writing speed and memory of the workbook writer: 100 000 rows × 30 columns (a third
// texts, a third numbers, a third dates), in an in-memory sheet and in a streaming sheet,
// and through the styled table writer. Each run happens in a child process, so that its
// peak memory (the child's maximum resident set) is its own; runs at half and at the full
// row count show that the streaming sheet's memory does not grow with the rows.
//
// Beside the streaming sheet, the same data written by libxlsxwriter in its constant-memory
// mode, as a yardstick (when the bench was built with it), and the sheet part deflated at
// each ISA-L level and at zlib's levels 1 and 6: speed and size of each.
//
// Usage: bench_write_workbook [rows]
// TARVENA_BENCH_ONLY=memory|streaming|styled|levels runs one group (for profiling).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "table/writers.h"
#include "xlsx/compression.h"
#include "xlsx/write_xml.h"
#include "xlsx/zip_reader.h"

#ifdef TARVENA_HAVE_ZLIB
#include <zlib.h>
#endif
#ifdef TARVENA_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

namespace fs = std::filesystem;
using tarvena::Cell;
using tarvena::DateTime;
using tarvena::xlsx::SheetMode;
using tarvena::xlsx::Workbook;
using tarvena::xlsx::Worksheet;

constexpr std::uint32_t kColumns = 30;

// Texts that repeat, as names, groups and statuses do, and texts that do not; built in a
// reused buffer so that the figures are the writer's, not the generator's.
std::string_view text_value(std::uint32_t row, std::uint32_t col, std::string& buffer) {
  static const char* kWords[] = {"Иванов Иван Иванович", "Группа ИТ-21", "обучается", "Нет статуса", "очная"};
  if (col % 2 == 0) return kWords[(row + col) % 5];
  buffer.assign("Строка ");
  buffer += std::to_string(row);
  buffer += " колонка ";
  buffer += std::to_string(col);
  return buffer;
}

DateTime date_value(std::uint32_t row, std::uint32_t col) {
  constexpr std::int64_t kDay = tarvena::kMicrosPerDay;
  return DateTime::from_micros((7000 + static_cast<std::int64_t>((row * 7 + col) % 12000)) * kDay);
}

void write_rows(Worksheet& sheet, std::uint32_t rows) {
  std::string buffer;
  for (std::uint32_t c = 0; c < kColumns; ++c) sheet.write_text(0, c, "Колонка " + std::to_string(c));
  for (std::uint32_t r = 1; r <= rows; ++r) {
    for (std::uint32_t c = 0; c < kColumns; ++c) {
      switch (c % 3) {
        case 0: sheet.write_text(r, c, text_value(r, c, buffer)); break;
        case 1:
          if (c % 2) {
            sheet.write_integer(r, c, static_cast<std::int64_t>(r) * 31 + c);
          } else {
            sheet.write_number(r, c, r * 0.25 + c);
          }
          break;
        default: sheet.write_datetime(r, c, date_value(r, c)); break;
      }
    }
  }
}

tarvena::Table make_table(std::uint32_t rows) {
  std::vector<std::string> names;
  for (std::uint32_t c = 0; c < kColumns; ++c) names.push_back("Колонка " + std::to_string(c));
  tarvena::Table table(names);
  table.reserve_rows(rows);
  std::vector<Cell> row(kColumns);
  std::string buffer;
  for (std::uint32_t r = 1; r <= rows; ++r) {
    for (std::uint32_t c = 0; c < kColumns; ++c) {
      switch (c % 3) {
        case 0: row[c] = Cell(text_value(r, c, buffer)); break;
        case 1: row[c] = c % 2 ? Cell::of_int(static_cast<std::int64_t>(r) * 31 + c) : Cell::of_real(r * 0.25 + c); break;
        default: row[c] = Cell(date_value(r, c)); break;
      }
    }
    table.append_row(row);
  }
  return table;
}

struct Figures {
  double wall = 0;
  double cpu = 0;
  long peak_kb = 0;
  std::uintmax_t bytes = 0;
};

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs `prepare` (untimed) and then `work` (timed) in a child process.
Figures measure(const std::function<void()>& prepare, const std::function<void(const fs::path&)>& work,
                const fs::path& file) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    prepare();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    work(file);
    Figures f;
    f.cpu = cpu_seconds() - cpu_start;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.bytes = fs::file_size(file);
    if (write(channel[1], &f, sizeof f) != sizeof f) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  Figures f;
  const bool got = read(channel[0], &f, sizeof f) == sizeof f;
  close(channel[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "run failed\n");
    return {};
  }
  f.peak_kb = usage.ru_maxrss;
  return f;
}

void report(const char* what, std::uint32_t rows, const Figures& f) {
  const double cells = static_cast<double>(rows + 1) * kColumns;
  std::printf("%-28s %7u rows  wall %5.2f s  cpu %5.2f s  %5.2f M cells/s (cpu)  %5.2f M cells/s (wall)  "
              "peak %6.1f MB  file %5.1f MB\n",
              what, rows, f.wall, f.cpu, cells / f.cpu / 1e6, cells / f.wall / 1e6,
              static_cast<double>(f.peak_kb) / 1024.0, static_cast<double>(f.bytes) / 1048576.0);
}

#ifdef TARVENA_HAVE_XLSXWRITER
// The same cells through libxlsxwriter, rows in order as its constant-memory mode wants;
// dates as serial numbers with the date-time format our writer gives them.
void write_with_libxlsxwriter(const fs::path& out, std::uint32_t rows) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(out.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Данные");
  lxw_format* date_format = workbook_add_format(book);
  format_set_num_format(date_format, std::string(tarvena::xlsx::kDateTimeFormat).c_str());
  std::string buffer;
  for (std::uint32_t c = 0; c < kColumns; ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), ("Колонка " + std::to_string(c)).c_str(), nullptr);
  }
  for (std::uint32_t r = 1; r <= rows; ++r) {
    for (std::uint32_t c = 0; c < kColumns; ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      switch (c % 3) {
        case 0: {
          const std::string_view text = text_value(r, c, buffer);
          // Repeating texts are literals, distinct ones live in the buffer: both end in a NUL.
          worksheet_write_string(sheet, r, col, text.data(), nullptr);
          break;
        }
        case 1:
          worksheet_write_number(sheet, r, col, c % 2 ? static_cast<double>(static_cast<std::int64_t>(r) * 31 + c)
                                                       : r * 0.25 + c, nullptr);
          break;
        default: worksheet_write_number(sheet, r, col, tarvena::xlsx::excel_serial(date_value(r, c)), date_format); break;
      }
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter could not write the workbook");
}
#endif

// The sheet part of a written workbook, inflated.
std::string sheet_part_xml(const fs::path& file) {
  tarvena::xlsx::ZipReader zip(file);
  tarvena::xlsx::ZipEntryStream stream = zip.open("xl/worksheets/sheet1.xml");
  std::string xml;
  std::vector<char> buffer(1 << 20);
  while (const std::size_t n = stream.read(buffer.data(), buffer.size())) xml.append(buffer.data(), n);
  return xml;
}

// Deflates `xml` in the writer's 64 KiB slices with `deflate_slice`, timing it; prints speed
// and size.
void report_level(const char* what, const std::string& xml,
                  const std::function<std::size_t(std::string_view slice, bool last)>& deflate_slice) {
  constexpr std::size_t kSlice = 1 << 16;
  std::size_t compressed = 0;
  const double start = cpu_seconds();
  for (std::size_t at = 0; at < xml.size(); at += kSlice) {
    compressed += deflate_slice(std::string_view(xml).substr(at, kSlice), at + kSlice >= xml.size());
  }
  const double cpu = cpu_seconds() - start;
  std::printf("%-16s %7.1f MB/s (cpu)  %6.2f MB  %5.2f %% of %.1f MB\n", what,
              static_cast<double>(xml.size()) / 1048576.0 / cpu, static_cast<double>(compressed) / 1048576.0,
              100.0 * static_cast<double>(compressed) / static_cast<double>(xml.size()),
              static_cast<double>(xml.size()) / 1048576.0);
}

void report_levels(const fs::path& file) {
  const std::string xml = sheet_part_xml(file);
  for (int level = 0; level <= 3; ++level) {
    tarvena::xlsx::Deflater deflater(level);
    std::string out;
    const std::string label = "ISA-L level " + std::to_string(level) + (level == tarvena::xlsx::Deflater::kLevel ? "*" : "");
    report_level(label.c_str(), xml, [&](std::string_view slice, bool last) {
      out.clear();
      deflater.write(slice, out);
      if (last) deflater.flush(out, true);
      return out.size();
    });
  }
#ifdef TARVENA_HAVE_ZLIB
  for (const int level : {1, 6}) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(1 << 17);
    const std::string label = "zlib level " + std::to_string(level);
    report_level(label.c_str(), xml, [&](std::string_view slice, bool last) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));
      z.avail_in = static_cast<uInt>(slice.size());
      std::size_t produced = 0;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        produced += out.size() - z.avail_out;
      } while (z.avail_out == 0);
      return produced;
    });
    deflateEnd(&z);
  }
#endif
  std::printf("(* the level the writer uses)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t rows = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 100000;
  const fs::path folder = fs::temp_directory_path() / ("bench_write_workbook_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "out.xlsx";
  const auto nothing = [] {};
  const char* only = std::getenv("TARVENA_BENCH_ONLY");
  const auto wanted = [&](const char* name) { return !only || std::string(only) == name; };

  const auto direct = [](SheetMode mode, std::uint32_t n) {
    return [mode, n](const fs::path& out) {
      Workbook book;
      book.remove_sheet("Sheet");
      write_rows(book.add_sheet("Данные", mode), n);
      book.save(out);
    };
  };

  std::printf("%u columns: 10 texts (half repeating, half distinct), 10 numbers, 10 dates; a header row\n", kColumns);
  std::printf("baseline: an empty workbook's child process peaks at %.1f MB\n",
              static_cast<double>(measure(nothing, [](const fs::path& out) { Workbook().save(out); }, file).peak_kb) /
                  1024.0);
  if (wanted("memory")) {
    report("in-memory sheet", rows / 2, measure(nothing, direct(SheetMode::InMemory, rows / 2), file));
    report("in-memory sheet", rows, measure(nothing, direct(SheetMode::InMemory, rows), file));
  }
  if (wanted("streaming")) {
    report("streaming sheet", rows / 2, measure(nothing, direct(SheetMode::Streaming, rows / 2), file));
    const Figures ours = measure(nothing, direct(SheetMode::Streaming, rows), file);
    report("streaming sheet", rows, ours);
#ifdef TARVENA_HAVE_XLSXWRITER
    const Figures yardstick = measure(nothing, [rows](const fs::path& out) { write_with_libxlsxwriter(out, rows); }, file);
    report("libxlsxwriter constant mem.", rows, yardstick);
    std::printf("streaming sheet / libxlsxwriter: time %.2f (cpu), %.2f (wall); file size %.2f\n",
                ours.cpu / yardstick.cpu, ours.wall / yardstick.wall,
                static_cast<double>(ours.bytes) / static_cast<double>(yardstick.bytes));
#else
    std::printf("libxlsxwriter comparison skipped: the bench was built without libxlsxwriter\n");
#endif
  }

  if (wanted("styled")) {
    // The styled writer from a ready Table (the table's own memory is in the peak).
    static tarvena::Table table;
    const auto build_table = [rows] { table = make_table(rows); };
    const auto styled = [](const fs::path& out) {
      tarvena::SheetMap map;
      map.set("Данные", std::move(table));
      Workbook book = tarvena::write_df_to_excel(map, false);
      tarvena::del_sheet(book, {"Sheet"});
      book.save(out);
    };
    report("write_df_to_excel (styled)", rows, measure(build_table, styled, file));
  }

  if (wanted("levels")) {
    std::printf("the streaming sheet's part deflated in 64 KiB slices:\n");
    measure(nothing, direct(SheetMode::Streaming, rows), file);
    report_levels(file);
  }

  fs::remove_all(folder);
  return 0;
}
