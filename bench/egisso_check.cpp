// The EGISSO upload files check on a generated folder of 50 upload files × 2 000 rows, about
// one cell in fifty faulty: rows per second for the whole run, its split between reading the
// files, writing the results and the rest (the column rules and the summary tables), the
// column rules alone, and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include "base/clock.h"
#include "base/paths.h"
#include "base/phase_timer.h"
#include "registers/check_columns.h"
#include "registers/egisso_columns.h"
#include "registers/egisso_prepare.h"
#include "registers/lmsz_register.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace {

using namespace tarvena;
using namespace tarvena::registers;

int kFiles = 50;  // the first argument overrides it
constexpr int kRows = 2000;
// A chance drawn for each cell, not a quota, so the number of faults varies from file to file.
constexpr int kFaultOneIn = 50;

const char* kSurnames[] = {"Иванова", "Петров", "Смирнова", "Кузнецов", "Попова", "Соколов", "Лебедева", "Козлов"};
const char* kNames[] = {"Мария", "Алексей", "Анна", "Максим", "Дарья", "Егор", "Полина", "Кирилл"};
const char* kPatronymics[] = {"Ивановна", "Сергеевич", "Андреевна", "", "Олегович"};

// Hyphens go in before digits 8, 12, 16 and 20, which gives the 8-4-4-4-12 grouping of a GUID, 36
// characters in all.
std::string identifier(std::mt19937& rng) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) s += '-';
    s += kHex[rng() % 16];
  }
  return s;
}

// The two vectors run in parallel: categories[m] holds the category identifiers that belong to
// measures[m].
struct Register {
  std::vector<std::string> measures;
  std::vector<std::vector<std::string>> categories;
};

// Writes one row per pair of measure and category, 5 x 3 = 15 rows, and returns the same
// identifiers, so that the uploads can refer to entries the check will find in the register file.
Register make_register(std::mt19937& rng, const std::filesystem::path& file) {
  Register r;
  Table sheet({"Идентификатор ЛМСЗ", "код ЛМСЗ", "Наименование ЛМСЗ", "КБК", "Идентификатор категории получателей",
               "Код категории получателей", "Наименование категории получателей", "Дата"});
  for (int m = 0; m < 5; ++m) {
    r.measures.push_back(identifier(rng));
    r.categories.emplace_back();
    for (int c = 0; c < 3; ++c) {
      r.categories.back().push_back(identifier(rng));
      sheet.append_row({Cell(r.measures.back()), Cell(std::to_string(1000 + m)), Cell("Мера " + std::to_string(m)),
                        Cell("000"), Cell(r.categories.back().back()), Cell(std::to_string(c)),
                        Cell("Категория " + std::to_string(m) + "-" + std::to_string(c)), Cell("01.01.2024")});
    }
  }
  export_plain(sheet, file, "Реестр");
  return r;
}

std::string digits(std::mt19937& rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// Days stop at 28 so that the date exists in every month. The last year is from_year + years - 1:
// 1975 and 30 give 1975 to 2004.
std::string date(std::mt19937& rng, int from_year, int years) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04u", 1 + rng() % 28, 1 + rng() % 12, from_year + rng() % years);
  return buf;
}

// The valid text of a column in a row, as clerks type it (some values to be repaired).
Cell valid_value(const std::string& column, std::mt19937& rng, const Register& reg, std::size_t measure) {
  // The first matching test wins. Tests by prefix let one rule serve columns that differ only in
  // their ending, such as those of different persons.
  if (column == "RecType") return Cell("Fact");
  if (column == "LMSZID") return Cell(reg.measures[measure]);
  // Drawn from the row's own measure, so the pair with LMSZID exists in the register. The 3 must
  // match the number of categories made per measure in make_register.
  if (column == "categoryID") return Cell(reg.categories[measure][rng() % 3]);
  if (column == "ONMSZCode") return Cell("1234.567890");
  if (column.starts_with("SNILS")) return Cell(digits(rng, 11));
  // The divisors here and in the next two lines are the lengths of the arrays; a larger one would
  // read past the end.
  if (column.starts_with("FamilyName")) return Cell(kSurnames[rng() % 8]);
  if (column.starts_with("Name_")) return Cell(kNames[rng() % 8]);
  if (column.starts_with("Patronymic")) return Cell(kPatronymics[rng() % 5]);
  if (column.starts_with("Gender")) return Cell(rng() % 2 ? "М" : "ж");
  // The year ranges keep a row's dates in order: birth 1975 to 2004, document issue 2010 to 2023,
  // decision and start on 2024-09-01, finish 2025 or 2026.
  if (column.starts_with("BirthDate")) return Cell(date(rng, 1975, 30));
  // Three in four are "3". The series below is drawn separately, so a type "05" can stand beside a
  // series of digits.
  if (column.starts_with("doctype")) return Cell(rng() % 4 ? "3" : "05");
  if (column.starts_with("doc_Series")) return Cell(rng() % 4 ? digits(rng, 2) + " " + digits(rng, 2) : "IV-АБ");
  if (column.starts_with("doc_Number")) return Cell(digits(rng, 6));
  if (column.starts_with("doc_IssueDate")) return Cell(date(rng, 2010, 14));
  if (column.starts_with("doc_Issuer")) return Cell("ГУ МВД России  по Тарвенской области");
  if (column == "decision_date" || column == "dateStart") return Cell("2024-09-01 00:00:00");
  if (column == "dateFinish") return Cell(date(rng, 2025, 2));
  if (column == "usingSign") return Cell("нет");
  if (column == "FormCode") return Cell("1");
  // From "1000,50" to "5999,50", with a decimal comma.
  if (column == "amount") return Cell(std::to_string(1000 + rng() % 5000) + ",50");
  return Cell();
}

// A typical fault of the column: a Latin letter, a missing digit, a date in words, …
Cell faulty_value(const std::string& column, std::mt19937& rng) {
  // One letter is Latin and looks the same as the Cyrillic one; retyping the name would remove the
  // fault.
  if (column.starts_with("FamilyName") || column.starts_with("Name_")) return Cell("Ивaнова");
  if (column.starts_with("SNILS")) return Cell(digits(rng, 10));
  // The search is case-sensitive, so both spellings are needed: "Date" finds BirthDate and
  // doc_IssueDate, "date" finds decision_date, dateStart and dateFinish.
  if (column.find("Date") != std::string::npos || column.find("date") != std::string::npos) return Cell("5 марта 2005");
  if (column == "doc_Issuer_recip") return Cell("ГУ МВД Pоссии");
  if (column == "amount") return Cell("1000 руб");
  // Also reached by columns that valid_value leaves empty, so a fault there is an unexpected text.
  return Cell("?");
}

void make_uploads(std::mt19937& rng, const Register& reg, const std::filesystem::path& folder) {
  const auto& columns = egisso_column_names();
  for (int f = 0; f < kFiles; ++f) {
    Table table(columns);
    table.reserve_rows(kRows);
    for (int r = 0; r < kRows; ++r) {
      // Chosen once per row, since LMSZID and categoryID must come from the same measure.
      const std::size_t measure = rng() % reg.measures.size();
      std::vector<Cell> row;
      row.reserve(columns.size());
      for (const auto& column : columns) {
        row.push_back(rng() % kFaultOneIn == 0 ? faulty_value(column, rng) : valid_value(column, rng, reg, measure));
      }
      table.append_row(std::move(row));
    }
    // Files are dealt out over five subfolders, ten to each at the default 50, so the inputs have
    // to be searched for recursively.
    const auto sub = folder / ("Отделение " + std::to_string(f % 5));
    std::filesystem::create_directories(sub);
    export_plain(table, sub / ("Выгрузка " + std::to_string(f) + ".xlsx"), "Лист1");
  }
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

// Processor time of the process (user and system), which the machine's other work does not
// inflate as it does elapsed time.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The column rules alone on the tables of the run, read once beforehand.
double rules_seconds(const std::filesystem::path& folder, const std::filesystem::path& register_file) {
  const LmszRegister lmsz = read_lmsz_register(register_file);
  // Built once from the register, outside the clock, and applied to every file's table.
  const auto columns = egisso_check_columns(lmsz);
  double total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    Table table = read_sheet(entry.path()).select(egisso_column_names());
    // Taken after the file is read and its columns selected, so the sum holds only the time spent
    // in apply_check_columns.
    const double start = cpu_seconds();
    apply_check_columns(table, columns, DateTime::from_date(2025, 1, 15));
    total += cpu_seconds() - start;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kFiles = std::atoi(argv[1]);
  const auto root = std::filesystem::temp_directory_path() / "tarvena-bench-egisso-check";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
  std::filesystem::create_directories(root / "out");
  // The fixed seed repeats the same sequence of draws in each run. The register and the uploads
  // share the generator, so one more draw in the first changes all the data of the second.
  std::mt19937 rng(17);
  const Register reg = make_register(rng, root / "Реестр.xlsx");
  make_uploads(rng, reg, root / "data");
  // ru_maxrss is a high-water mark that does not fall again. If the later figure equals this one,
  // the run stayed within the peak already reached while generating.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);

  // Stays in force to the end of main, so it also covers rules_seconds, which passes the same day,
  // 15 January 2025.
  FixedClockScope clock(DateTime::from_parts({2025, 1, 15, 10, 0, 0}));
  // Reset after the inputs are made, so that nothing timed while generating them counts towards
  // the run.
  PhaseTotals::reset();
  CollectingReporter reporter;
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  fix_files_egisso(root / "data", root / "out", root / "Реестр.xlsx", reporter);
  const double all = seconds(std::chrono::steady_clock::now() - start);
  const double cpu = cpu_seconds() - cpu_start;
  for (const auto& m : reporter.messages()) std::printf("message: %s\n", m.text.c_str());
  // The phase totals and the memory peak must be taken before rules_seconds, which reads all the
  // files again and could raise them.
  const double read = seconds(PhaseTotals::total(Phase::Read));
  const double write = seconds(PhaseTotals::total(Phase::Write));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double rules = rules_seconds(root / "data", root / "Реестр.xlsx");

  const double rows = static_cast<double>(kFiles) * kRows;
  std::printf("files: %d x %d rows, one cell in %d faulty\n", kFiles, kRows, kFaultOneIn);
  std::printf("total: %.2f s, %.0f rows/s\n", all, rows / all);
  std::printf("reading files: %.2f s (%.0f%%)\n", read, 100 * read / all);
  std::printf("writing results: %.2f s (%.0f%%)\n", write, 100 * write / all);
  // What remains after reading and writing: 10 s in all with 4 s and 3 s leaves 3 s, 30%. This
  // holds only while the two phases do not overlap in time.
  std::printf("rules and summary tables: %.2f s (%.0f%%)\n", all - read - write, 100 * (all - read - write) / all);
  std::printf("processor time of the run: %.2f s, %.0f rows/s\n", cpu, rows / cpu);
  // Both figures are processor time, so their ratio is comparable; rules come from the separate
  // pass after the run, not from inside it.
  std::printf("column rules alone: %.2f s of processor time (%.0f%% of the run's)\n", rules, 100 * rules / cpu);
  // Linux gives ru_maxrss in kilobytes, hence the division by 1024.
  std::printf("peak memory: %.1f MB (%.1f MB before the run, while generating)\n", usage.ru_maxrss / 1024.0,
              before.ru_maxrss / 1024.0);
  std::filesystem::remove_all(root);
  return 0;
}
