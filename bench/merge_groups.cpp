// The merge tab on a generated college of styled group workbooks (40 workbooks × 5 sheets ×
// 50 rows × 40 columns, a bold filled header with borders, bordered cells, date and number
// formats, a formula a sheet): cells copied per second and peak memory, for 10 and for 40
// workbooks (the peak should not grow with the count), and the same job done by openpyxl
// (every workbook loaded, every cell copied with its style, the result saved) as the
// yardstick.
//
//   bench_merge_groups [workbooks] [--keep]   (40 by default; --keep leaves the generated
//                                              folder in place and skips openpyxl)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/paths.h"
#include "base/reporter.h"
#include "reports/merge_groups.h"
#include "xlsx/workbook.h"

namespace {

using namespace tarvena;
namespace fs = std::filesystem;

// Builds styled workbooks on disk, merges them with merge_table in a child process, and prints the
// speed, processor time and peak memory. One round is merge_once: generate fills a folder and a
// template, peak_in_child forks and measures the merge, and the wall time comes back through a
// file. The program runs a quarter-size round and then a full one, so that the two peaks can be
// compared. It then times a Python script on the full round's folder and template, so the
// temporary folder must outlive that step.
constexpr int kSheets = 5;
constexpr int kRows = 50;
constexpr int kColumns = 40;

// The ids come from add_style on one particular workbook, so generate asks for a new set for each
// workbook it builds.
struct Styles {
  xlsx::StyleId header, plain, date, number, marked;
};

Styles add_styles(xlsx::Workbook& workbook) {
  const xlsx::Border border = xlsx::Border::thin();
  xlsx::Style header;
  header.font = xlsx::Font{};
  header.font->bold = true;
  header.fill = xlsx::Fill::solid("FFDDEBF7");
  header.border = border;
  header.alignment = xlsx::Alignment{xlsx::HAlign::Center, xlsx::VAlign::Top, true};
  xlsx::Style plain;
  plain.border = border;
  xlsx::Style date = plain;
  date.number_format = "DD.MM.YYYY";
  xlsx::Style number = plain;
  number.number_format = "0.0";
  xlsx::Style marked = plain;
  marked.fill = xlsx::Fill::solid("FFFFFF00");
  // The order must follow the fields of Styles: the ids share one type, so a swapped pair would
  // still compile and give cells the wrong look.
  return {workbook.add_style(header), workbook.add_style(plain), workbook.add_style(date), workbook.add_style(number),
          workbook.add_style(marked)};
}

void write_header(xlsx::Worksheet& sheet, const Styles& styles) {
  for (int c = 0; c < kColumns; ++c) sheet.write_text(0, c, "Колонка_" + std::to_string(c + 1), styles.header);
}

void generate(const fs::path& folder, const fs::path& template_file, int workbooks) {
  fs::create_directories(folder);
  {
    xlsx::Workbook workbook;
    workbook.rename_sheet("Sheet", "Эталон");
    write_header(workbook.sheet(0), add_styles(workbook));
    workbook.add_sheet("Данные для выпадающих списков").write_text(0, 0, "Статус");
    workbook.save(template_file);
  }
  // The fixed seed restarts the sequence on each call, so the small round repeats the start of the
  // full one: with 40 workbooks asked for, numbers 0 to 9 have the same contents in both rounds.
  std::mt19937 rng(7);
  for (int f = 0; f < workbooks; ++f) {
    xlsx::Workbook workbook;
    const Styles styles = add_styles(workbook);
    for (int s = 0; s < kSheets; ++s) {
      xlsx::Worksheet& sheet = workbook.add_sheet("Группа " + std::to_string(f) + "-" + std::to_string(s));
      write_header(sheet, styles);
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
          switch (c % 5) {
            case 0: sheet.write_text(r, c, "Студент " + std::to_string(rng() % 1000), styles.plain); break;
            // Days stop at 28 so that every month drawn gives a valid date, February included.
            case 1: sheet.write_datetime(r, c, DateTime::from_date(2005, 1 + rng() % 12, 1 + rng() % 28), styles.date); break;
            case 2: sheet.write_number(r, c, (rng() % 400) / 10.0, styles.number); break;
            // Two separate draws: about one cell in ten says "да" and, independently of the text,
            // about one in ten has the yellow fill.
            case 3: sheet.write_text(r, c, rng() % 10 ? "нет" : "да", rng() % 10 ? styles.plain : styles.marked); break;
            default: sheet.write_integer(r, c, rng() % 100, styles.plain);
          }
        }
      }
      // Rows count from 0 here but from 1 in the formula: data rows 1 to 50 are C2:C51, and the
      // sum lands in row 52. The range is literal text, so it has to change together with kRows.
      sheet.write_formula(kRows + 1, 2, "SUM(C2:C51)", styles.number);
    }
    // Dropped only after the group sheets exist, so the workbook is not left without a sheet on
    // the way.
    workbook.remove_sheet("Sheet");
    workbook.save(folder / ("Отделение " + std::to_string(f) + ".xlsx"));
  }
}

// Adds user and system time. For example, 2 s + 300000 µs of user time and 1 s + 900000 µs of
// system time give 3 + 1.2 = 4.2 s.
double cpu_seconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `job` in a child process and returns its peak resident memory in megabytes, so that
// the figure is the job's own and not the generator's; `cpu` gets its processor time (the
// fair figure on a machine shared with other work).
template <typename Job>
double peak_in_child(Job job, double& cpu) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    job();
    std::fflush(stdout);
    // _exit skips the parent's exit handlers and static destructors, but also the flushing of
    // stdio, hence the explicit flush before it.
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  cpu = cpu_seconds(usage);
  // Linux gives ru_maxrss in kilobytes.
  return usage.ru_maxrss / 1024.0;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes three paths in order: template, source folder, output file. The template's first sheet is
// removed at the end, once the copied sheets stand beside it.
const char* kOpenpyxlJob = R"(
import copy, os, sys, openpyxl
template, folder, out = sys.argv[1:4]
result = openpyxl.load_workbook(template)
for name in sorted(os.listdir(folder)):
    source = openpyxl.load_workbook(os.path.join(folder, name))
    for ws in source.worksheets:
        target = result.create_sheet(ws.title)
        for row in ws.iter_rows():
            for cell in row:
                copied = target.cell(row=cell.row, column=cell.column, value=cell.value)
                if cell.has_style:
                    copied.font = copy.copy(cell.font)
                    copied.border = copy.copy(cell.border)
                    copied.fill = copy.copy(cell.fill)
                    copied.number_format = copy.copy(cell.number_format)
                    copied.protection = copy.copy(cell.protection)
                    copied.alignment = copy.copy(cell.alignment)
result.remove(result.worksheets[0])
result.save(out)
)";

void merge_once(const fs::path& root, int workbooks, double& cpu, double& peak) {
  const fs::path data = root / ("данные " + std::to_string(workbooks));
  const fs::path template_file = root / "Эталон.xlsx";
  const fs::path out = root / ("итог " + std::to_string(workbooks));
  generate(data, template_file, workbooks);
  fs::create_directories(out);
  // Per sheet: a header and 50 rows of 40 cells, plus the formula, so 51 × 40 + 1 = 2041. Five
  // sheets make 10205 per workbook, and 40 workbooks make 408200.
  const double cells = static_cast<double>(workbooks) * kSheets * ((kRows + 1) * kColumns + 1);
  fs::path timing = root / "timing.txt";
  peak = peak_in_child([&] {
    CollectingReporter reporter;
    const auto start = std::chrono::steady_clock::now();
    merge_table(template_file, data, out, reporter);
    const double seconds = seconds_since(start);
    // The child works on its own copy of memory, so assigning to a variable of the parent would be
    // lost. The file carries the figure across, and the next round overwrites it.
    std::ofstream(timing) << seconds;
    if (reporter.has_error()) std::fprintf(stderr, "the merge failed: %s\n", reporter.messages().front().text.c_str());
  }, cpu);
  double seconds = 0;
  std::ifstream(timing) >> seconds;
  std::printf("merge of %d workbooks: %.0f cells in %.3f s (%.3f s of processor time), %.0f cells/s (%.0f per "
              "processor second), peak memory %.1f MB\n",
              workbooks, cells, seconds, cpu, cells / seconds, cells / cpu, peak);
}

}  // namespace

int main(int argc, char** argv) {
  const int workbooks = argc > 1 ? std::atoi(argv[1]) : 40;
  // The flag is looked for only in second place, so a count has to come before it.
  const bool keep = argc > 2 && std::string(argv[2]) == "--keep";
  const fs::path root = fs::temp_directory_path() / ("tarvena-bench-merge-" + std::to_string(getpid()));
  fs::create_directories(root);

  double small_cpu = 0, small_peak = 0, cpu = 0, peak = 0;
  // At least one workbook even when the quarter rounds down to nothing: 40 gives 10, while 3 / 4 =
  // 0 becomes 1.
  merge_once(root, std::max(1, workbooks / 4), small_cpu, small_peak);
  merge_once(root, workbooks, cpu, peak);
  std::printf("peak memory: %.1f MB for %d workbooks, %.1f MB for %d\n", small_peak, std::max(1, workbooks / 4), peak,
              workbooks);

  if (keep) {
    std::printf("generated files kept in %s\n", root.c_str());
    return 0;
  }
  const fs::path script = root / "openpyxl_merge.py";
  std::ofstream(script) << kOpenpyxlJob;
  // Must spell the same folder name as merge_once. The name contains a space, which is why the
  // command puts the paths in quotes.
  const std::string data = (root / ("данные " + std::to_string(workbooks))).string();
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + (root / "Эталон.xlsx").string() +
                              "' '" + data + "' '" + (root / "openpyxl.xlsx").string() + "'";
  // RUSAGE_CHILDREN adds up every child already waited for, the two merges included, so only the
  // difference around the call belongs to the script.
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = seconds_since(start);
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  const double python_cpu = cpu_seconds(after) - cpu_seconds(before);
  if (status == 0) {
    const double cells = static_cast<double>(workbooks) * kSheets * ((kRows + 1) * kColumns + 1);
    std::printf("openpyxl: %.3f s (%.3f s of processor time), %.0f cells per processor second; the merge is %.1f "
                "times faster by processor time\n",
                seconds, python_cpu, cells / python_cpu, python_cpu / cpu);
  } else {
    // Any nonzero status ends here, whether Python or openpyxl is absent or the script stopped
    // with an error. The merge figures are already printed by then.
    std::printf("openpyxl: not available (status %d)\n", status);
  }
  std::error_code ignored;
  // With an error code passed in, a folder that cannot be removed does not end the run with a
  // filesystem exception.
  fs::remove_all(root, ignored);
  return 0;
}
