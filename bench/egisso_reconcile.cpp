// The EGISSO reconciliation on generated reconciliation workbooks: 20 workbooks × 3 sheets ×
// 20 000 assignments at 1×, and the same with 2× and 4× the rows per sheet, each run with its
// rows per second, its split between reading, writing and the rest, and peak memory; then the
// per-sheet work alone (fill, rules, the duplicate and manual-check search, SNILS comparison,
// sums) on in-memory sheets of 1×, 2× and 4× the rows, to show it stays linear in the rows.
//
// Usage: bench_egisso_reconcile [files] [multipliers…]   (defaults: 20 1 2 4)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

#include "base/clock.h"
#include "base/phase_timer.h"
#include "registers/egisso_reconcile.h"
#include "registers/reconciliation_sheet.h"
#include "table/writers.h"

namespace {

using namespace tarvena;
using namespace tarvena::registers;

constexpr int kSheets = 3;
constexpr int kBaseRows = 20000;
// About one person in eight has an assignment recorded twice, one in sixteen also a second
// amount for the same period; one amount in a thousand is not a number.
constexpr int kPeople = kBaseRows / 4;

std::string digits(std::mt19937& rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
  return s;
}

const char* kMeasures[] = {"Государственная социальная стипендия", "Бесплатное питание обучающихся",
                           "Единовременная материальная помощь"};

Table make_sheet(std::mt19937& rng, int rows) {
  Table t(reconciliation_columns());
  t.reserve_rows(static_cast<std::size_t>(rows));
  std::vector<std::string> people;
  const int person_count = kPeople * rows / kBaseRows;
  for (int p = 0; p < person_count; ++p) people.push_back(digits(rng, 11));
  std::vector<Cell> previous;
  for (int r = 0; r < rows; ++r) {
    std::vector<Cell> row;
    if (!previous.empty() && rng() % 8 == 0) {
      row = previous;  // recorded twice
      if (rng() % 2 == 0 && row[13].is_number()) row[13] = Cell::of_real(row[13].as_number() + 100);  // another amount
    } else {
      const int measure = static_cast<int>(rng() % 3);
      const int month = 1 + static_cast<int>(rng() % 12);
      const std::string& person = people[rng() % people.size()];
      row = {Cell("г. Москва"), Cell::of_int(77), Cell("ПИ-77"), Cell("Колледж связи № 54"), Cell("7701.000054"),
             Cell("ГБПОУ «Колледж связи № 54»"), Cell("0401"), Cell(kMeasures[measure]),
             Cell::of_int(1001 + measure), Cell(kMeasures[measure]), Cell(DateTime::from_date(2024, month, 1)),
             Cell(DateTime::from_date(2024, month, 28)), Cell(DateTime::from_date(2023, 12, 20)),
             Cell::of_real(1000.0 + 250.0 * (rng() % 8)), Cell(digits(rng, 12)), Cell(digits(rng, 12)),
             Cell(person), Cell(rng() % 10 == 0 ? digits(rng, 11) : person)};
      if (rng() % 1000 == 0) row[13] = Cell("нет суммы");
    }
    previous = row;
    t.append_row(std::move(row));
  }
  return t;
}

void make_workbooks(int files, int rows, const std::filesystem::path& folder) {
  std::mt19937 rng(17);
  for (int f = 0; f < files; ++f) {
    SheetMap sheets;
    for (int s = 0; s < kSheets; ++s) sheets.set("Выгрузка " + std::to_string(s + 1), make_sheet(rng, rows));
    const auto sub = folder / ("Отделение " + std::to_string(f % 4));
    std::filesystem::create_directories(sub);
    export_plain(sheets, sub / ("Выверка " + std::to_string(f) + ".xlsx"));
  }
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void whole_run(int files, int multiplier) {
  const int rows = kBaseRows * multiplier;
  const auto root = std::filesystem::temp_directory_path() / "tarvena-bench-egisso-reconcile";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "out");
  // Generated in a child process, so that the peak memory below is the run's own.
  const pid_t child = fork();
  if (child == 0) {
    make_workbooks(files, rows, root / "data");
    std::_Exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double before = peak_mb();

  FixedClockScope clock(DateTime::from_parts({2025, 1, 15, 10, 0, 0}));
  PhaseTotals::reset();
  CollectingReporter reporter;
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  final_checking_files_egisso(root / "data", root / "out", reporter);
  const double all = seconds(std::chrono::steady_clock::now() - start);
  const double cpu = cpu_seconds() - cpu_start;
  for (const auto& m : reporter.messages()) std::printf("  message: %s\n", m.text.c_str());
  const double read = seconds(PhaseTotals::total(Phase::Read));
  const double write = seconds(PhaseTotals::total(Phase::Write));
  const double total_rows = static_cast<double>(files) * kSheets * rows;
  std::printf("%dx: %d files x %d sheets x %d rows = %.0f rows\n", multiplier, files, kSheets, rows, total_rows);
  std::printf("  total: %.2f s, %.0f rows/s (processor time %.2f s, %.0f rows/s)\n", all, total_rows / all, cpu,
              total_rows / cpu);
  std::printf("  reading %.2f s, writing %.2f s, sheet work %.2f s\n", read, write, all - read - write);
  std::printf("  peak memory of the process so far: %.1f MB (%.1f MB before this run)\n", peak_mb(), before);
  std::filesystem::remove_all(root);
}

// The per-sheet work alone, on one in-memory sheet, best of three.
void sheet_work(int multiplier) {
  std::mt19937 rng(5);
  const int rows = kBaseRows * multiplier;
  const Table sheet = make_sheet(rng, rows);
  double best = 1e9;
  std::size_t found = 0;
  for (int i = 0; i < 3; ++i) {
    Table copy = sheet;
    const double start = cpu_seconds();
    const ReconciledSheet result = reconcile_sheet(std::move(copy));
    best = std::min(best, cpu_seconds() - start);
    found = result.duplicates.row_count() + result.manual.row_count();
  }
  std::printf("  %dx: %d rows in %.3f s (%.0f rows/s, %.2f us a row), %zu block rows\n", multiplier, rows, best,
              rows / best, 1e6 * best / rows, found);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures appear as they are measured
  const int files = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<int> multipliers;
  for (int i = 2; i < argc; ++i) multipliers.push_back(std::atoi(argv[i]));
  if (multipliers.empty()) multipliers = {1, 2, 4};
  for (const int m : multipliers) whole_run(files, m);
  std::printf("per-sheet work alone (fill, rules, duplicate and manual-check search, SNILS, sums):\n");
  for (const int m : multipliers) sheet_work(m);
  return 0;
}
