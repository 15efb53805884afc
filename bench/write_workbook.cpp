// Writing speed and memory of the workbook writer: 100 000 rows × 30 columns (a third
// texts, a third numbers, a third dates), in an in-memory sheet and in a streaming sheet,
// and through the styled table writer. Each run happens in a child process, so that its
// peak memory (the child's maximum resident set) is its own; runs at half and at the full
// row count show that the streaming sheet's memory does not grow with the rows.
// Usage: bench_write_workbook [rows]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "table/writers.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t rows = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 100000;
  const fs::path folder = fs::temp_directory_path() / ("bench_write_workbook_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "out.xlsx";
  const auto nothing = [] {};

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
  report("in-memory sheet", rows / 2, measure(nothing, direct(SheetMode::InMemory, rows / 2), file));
  report("in-memory sheet", rows, measure(nothing, direct(SheetMode::InMemory, rows), file));
  report("streaming sheet", rows / 2, measure(nothing, direct(SheetMode::Streaming, rows / 2), file));
  report("streaming sheet", rows, measure(nothing, direct(SheetMode::Streaming, rows), file));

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

  fs::remove_all(folder);
  return 0;
}
