// The standard report on a generated college of 10 000 students (40 workbooks × 5 sheets ×
// 50 rows): total time, its split between reading the inputs, writing the outputs and the
// processing in between, and peak memory. The college's template has 8 benefit triples and
// about a third of the students hold one benefit; the run is made without and then with an
// EGISSO parameters workbook of 40 rows (5 categories per benefit), and the EGISSO step is
// also timed alone on the general table the first run wrote.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "base/clock.h"
#include "base/paths.h"
#include "base/phase_timer.h"
#include "reports/egisso_data.h"
#include "reports/egisso_files.h"
#include "reports/standard_report.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "tool_bench.h"

namespace {

using namespace tarvena;

// The student total is the product of these three: 40 × 5 × 50 = 10,000. The summary in main
// computes it from them, but the titles printed there carry "40 rows" and "8 benefits" as plain
// text and do not follow a change here.
constexpr int kFiles = 40;
constexpr int kSheets = 5;
constexpr int kRows = 50;
constexpr int kBenefits = 8;
constexpr int kCategories = 5;

// value_for draws from this list and the two after it with the fixed moduli 8, 8 and 4, so an
// entry taken out needs its modulus lowered too, or the index runs past the end of the array.
const char* kSurnames[] = {"Иванов", "Петров", "Смирнов", "Кузнецов", "Попов", "Соколов", "Лебедев", "Козлов"};
const char* kNames[] = {"Иван", "Алексей", "Дмитрий", "Максим", "Артём", "Егор", "Никита", "Кирилл"};
const char* kPatronymics[] = {"Иванович", "Сергеевич", "Андреевич", "Олегович"};
// Repeated entries act as weights, because pick draws each position with equal chance: "Обучается"
// fills three of five places, so about 60 % of the students study and each other status gets about
// 20 %. The blanks in the two lists below work the same way.
const char* kStudy[] = {"Обучается", "Обучается", "Обучается", "Отчислен", "Академический отпуск(декрет)"};
const char* kOrphan[] = {"", "", "", "", "дети-сироты, находящиеся под опекой"};
const char* kMeals[] = {"", "", "питается в ПОО", "получает компенсацию за питание"};

// Each name is the common ending of three template columns, and generate_parameters builds its
// reference to the status column from the same array. That keeps the parameter rows and the
// template in step when a name changes.
const char* kBenefitNames[kBenefits] = {"Проезд",        "Питание_льгота",   "Стипендия_соц", "Общежитие_льгота",
                                       "Мат_помощь",    "Компенсация_одежда", "Пособие_сироты", "Проезд_межгород"};

// Adds 2 + 8 × 3 = 26 columns to the required ones. The template header and every group sheet are
// built from this one list, so their columns agree in name and order.
std::vector<std::string> template_columns() {
  auto columns = required_report_columns();
  for (const char* extra : {"Подсчет_Пропуски", "Список_Кружки"}) columns.emplace_back(extra);
  for (const char* benefit : kBenefitNames) {
    columns.push_back(std::string("Статус_") + benefit);
    columns.push_back(std::string("Реквизит_") + benefit);
    columns.push_back(std::string("Дата_окончания_") + benefit);
  }
  return columns;
}

// Both the students' status cells and the parameter rows take their text from here, so the two
// match exactly. The index counts from 0 and the text from 1: category 0 gives "Категория 1".
std::string category_name(int category) { return "Категория " + std::to_string(category + 1); }

// The benefit cells of a student holding benefit `benefit` (-1: none).
std::optional<Cell> benefit_value(const std::string& column, int benefit, std::mt19937& rng) {
  // An empty Cell means a benefit column the student does not fill, while nullopt means the column
  // belongs to no benefit and value_for must go on. With benefit 1, "Статус_Питание_льгота" gets a
  // category and "Статус_Проезд" an empty cell. Whole names are compared, so "Проезд" does not
  // catch the columns of "Проезд_межгород".
  for (int b = 0; b < kBenefits; ++b) {
    const std::string name = kBenefitNames[b];
    const bool held = b == benefit;
    if (column == "Статус_" + name) return held ? Cell(category_name(static_cast<int>(rng() % kCategories))) : Cell();
    if (column == "Реквизит_" + name) return held ? Cell("Справка № " + std::to_string(rng() % 1000)) : Cell();
    if (column == "Дата_окончания_" + name) return held ? Cell("30.06.2025") : Cell();
  }
  return std::nullopt;
}

// The order of the tests matters. Benefit columns go first and the named status columns next,
// because the search for "Статус_" near the end would otherwise claim them and write "да" or
// nothing. A column that no test recognises gets a numbered filler text.
Cell value_for(const std::string& column, std::mt19937& rng, int row, int benefit) {
  // Taking the options by reference to the array keeps its length known to std::size; a plain
  // pointer would not compile here.
  auto pick = [&](const auto& options) { return Cell(options[rng() % std::size(options)]); };
  if (auto cell = benefit_value(column, benefit, rng)) return *cell;
  if (column == "ФИО") {
    return Cell(std::string(kSurnames[rng() % 8]) + " " + kNames[rng() % 8] + " " + kPatronymics[rng() % 4]);
  }
  // Years run from 2003 to 2008, and days stop at 28 so that the date exists in every month,
  // February included.
  if (column == "Дата_рождения") return Cell(DateTime::from_date(2003 + static_cast<int>(rng() % 6), 1 + rng() % 12, 1 + rng() % 28));
  if (column == "Статус_ОП") return Cell("09.02.07 Информационные системы и программирование");
  if (column == "Статус_Учёба") return pick(kStudy);
  if (column == "Статус_Сиротство") return pick(kOrphan);
  if (column == "Статус_Питание") return pick(kMeals);
  // The result has eleven digits in every case: the generator yields at most 4294967295, so the
  // sum lies between 10000000000 and 14294967295.
  if (column == "СНИЛС") return Cell(std::to_string(10000000000ULL + rng() % 89999999999ULL));
  if (column == "Пол") return Cell(row % 2 ? "М" : "Ж");
  if (column == "Серия_паспорта") return Cell(std::to_string(1000 + rng() % 9000));
  if (column == "Номер_паспорта") return Cell(std::to_string(100000 + rng() % 900000));
  if (column == "Дата_выдачи_паспорта") return Cell(DateTime::from_date(2020, 1 + rng() % 12, 1 + rng() % 28));
  if (column == "Подсчет_Пропуски") return Cell::of_int(rng() % 40);
  if (column == "Список_Кружки") return Cell(row % 3 ? "Футбол, Шахматы" : "");
  // One draw in thirty is zero and gives "состоит". This has to stand before the general status
  // test, which would mark about one in ten with "да" instead.
  if (column == "Статус_КДН" || column == "Статус_ПДН" || column == "Статус_Внутр_учет") {
    return rng() % 30 ? Cell() : Cell("состоит");
  }
  // Most students have no mark in a status column; about one in ten has "да".
  if (column.find("Статус_") != std::string::npos) return rng() % 10 ? Cell() : Cell("да");
  return Cell("значение " + std::to_string(rng() % 100));
}

// The data folder must exist already; main creates it before either call. The template is a single
// sheet with a header and no rows.
void generate_college(const std::filesystem::path& data, const std::filesystem::path& template_file) {
  const auto columns = template_columns();
  SheetMap header;
  header.set("Эталон", Table(columns));
  write_df_to_excel_report_zolk(header, false).save(template_file);
  // One generator with a fixed seed serves all the workbooks in turn. An added or removed draw in
  // value_for therefore shifts the values of all later cells, and figures from before and after
  // such a change describe different data.
  std::mt19937 rng(7);
  for (int f = 0; f < kFiles; ++f) {
    SheetMap sheets;
    for (int s = 0; s < kSheets; ++s) {
      Table sheet(columns);
      for (int r = 0; r < kRows; ++r) {
        std::vector<Cell> row;
        // Chosen once per row, before its cells, so that status, document and end date belong to
        // the same benefit. The second draw happens only for the third of students who hold one;
        // -1 equals no benefit index and leaves all the triples empty.
        const int benefit = rng() % 3 == 0 ? static_cast<int>(rng() % kBenefits) : -1;
        for (const auto& c : columns) row.push_back(value_for(c, rng, r, benefit));
        sheet.append_row(std::move(row));
      }
      sheets.set("Группа " + std::to_string(f) + "-" + std::to_string(s), std::move(sheet));
    }
    auto workbook = write_df_to_excel(sheets, false);
    del_sheet(workbook, {"Sheet"});
    workbook.save(data / ("Отделение " + std::to_string(f) + ".xlsx"));
  }
}

// 40 parameter rows: every category of every benefit.
void generate_parameters(const std::filesystem::path& file) {
  Table params(egisso::required_parameter_columns());
  for (int b = 0; b < kBenefits; ++b) {
    for (int c = 0; c < kCategories; ++c) {
      std::vector<Cell> row;
      for (const auto& column : egisso::required_parameter_columns()) {
        // This text and the category name are what tie a parameter row to the students' cells.
        // Columns not named in the chain get a text made of column, benefit and category, such as
        // "x-3-2" for a column x, so it differs from row to row.
        if (column == "Название колонки с льготой") row.emplace_back(std::string("Статус_") + kBenefitNames[b]);
        else if (column == "Наименование категории") row.emplace_back(category_name(c));
        else if (column == "decision_date") row.emplace_back(DateTime::from_date(2024, 9, 2));
        else if (column == "dateStart") row.emplace_back("01.09.2024");
        else if (column == "dateFinish") row.emplace_back("30.06.2025");
        else if (column == "amount" || column == "equivalentAmount") row.emplace_back("850.50");
        else row.emplace_back(column + "-" + std::to_string(b) + "-" + std::to_string(c));
      }
      params.append_row(std::move(row));
    }
  }
  SheetMap sheets;
  sheets.set("Параметры", std::move(params));
  write_df_to_excel_report_zolk(sheets, false).save(file);
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

// timed fills this by position, as total, read, write, cpu. All are doubles, so reordering the
// members would swap the figures without a compile error.
struct RunFigures {
  double total = 0, read = 0, write = 0;
  double cpu = 0;  // processor time of all threads: steadier than wall time on a busy machine
};

// Counts user and system time since the process started, so only the difference of two calls
// measures a step.
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto secs = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// Processing is what remains of the total after reading and writing: 10 s with 3 s read and 2 s
// written leaves 5 s, or 50 %.
void print_figures(const char* title, const RunFigures& f) {
  std::printf("%s\n", title);
  std::printf("  total: %.2f s (processor time %.2f s)\n", f.total, f.cpu);
  std::printf("  reading inputs: %.2f s (%.0f%%)\n", f.read, 100 * f.read / f.total);
  std::printf("  writing outputs: %.2f s (%.0f%%)\n", f.write, 100 * f.write / f.total);
  std::printf("  processing: %.2f s (%.0f%%)\n", f.total - f.read - f.write,
              100 * (f.total - f.read - f.write) / f.total);
}

// The phase totals are shared state and are cleared at the start, so they cover fn alone. A timed
// call inside another would wipe what the outer one had gathered.
template <typename Fn>
RunFigures timed(Fn&& fn) {
  PhaseTotals::reset();
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  fn();
  const auto total = std::chrono::steady_clock::now() - start;
  return {seconds(total), seconds(PhaseTotals::total(Phase::Read)), seconds(PhaseTotals::total(Phase::Write)),
          cpu_seconds() - cpu_start};
}

// Expects the layout generate_college is given in main: the template directly in root and the
// workbooks in root/data. The report date is fixed, so the day of the run does not change the
// arguments.
RunFigures run_report(const std::filesystem::path& root, const std::optional<std::filesystem::path>& params,
                      const std::filesystem::path& out) {
  std::filesystem::create_directories(out);
  CollectingReporter reporter;
  const RunFigures figures = timed([&] {
    create_social_report(root / "Эталон.xlsx", root / "data", params, out, 0, DateTime::from_date(2024, 9, 1),
                         reporter);
  });
  // Printed after the clock has stopped. A message other than information is shown, but the
  // figures are still returned and counted.
  for (const auto& m : reporter.messages()) {
    if (m.kind != MessageKind::Info) std::printf("message: %s\n", m.text.c_str());
  }
  return figures;
}

// Returns an empty path when nothing matches. Directory order is unspecified, so with several
// matches any of them may come back; main accepts that, as both runs of a variant write to one
// folder from the same inputs.
std::filesystem::path first_file_starting(const std::filesystem::path& folder, std::string_view prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (to_utf8(entry.path().filename()).starts_with(prefix)) return entry.path();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // "--college FOLDER": only write the benchmark college (template, group workbooks,
  // EGISSO parameters) into FOLDER, so that whole runs of the program can be timed on it
  // (tarvena-cli standard-report, under wine too).
  if (argc == 3 && std::string_view(argv[1]) == "--college") {
    const std::filesystem::path college = argv[2];
    std::filesystem::create_directories(college / "data");
    generate_college(college / "data", college / "Эталон.xlsx");
    generate_parameters(college / "Параметры ЕГИССО.xlsx");
    return 0;
  }
  // A folder of this run's own, so that two runs at once do not share their files.
  const bench::BenchFolder folder("tarvena-bench-standard-report");
  const std::filesystem::path& root = folder.path();
  std::filesystem::create_directories(root / "data");
  generate_college(root / "data", root / "Эталон.xlsx");
  const auto params = root / "Параметры ЕГИССО.xlsx";
  generate_parameters(params);

  // Each variant runs twice, alternating, and the faster run counts: on a shared machine the
  // difference of single runs is mostly noise.
  auto faster = [](const RunFigures& a, const RunFigures& b) { return a.total <= b.total ? a : b; };
  RunFigures plain = run_report(root, std::nullopt, root / "out");
  RunFigures with_egisso = run_report(root, params, root / "out-egisso");
  // The choice goes by wall time and takes the whole record, so the processor time shown belongs
  // to the same run and need not be the lower of the two.
  plain = faster(plain, run_report(root, std::nullopt, root / "out"));
  with_egisso = faster(with_egisso, run_report(root, params, root / "out-egisso"));

  // The EGISSO step alone, on the general table the first run wrote (read outside the timing).
  const Table general = read_sheet(first_file_starting(root / "out", "Общий файл от "));
  std::filesystem::create_directories(root / "out-step");
  CollectingReporter reporter;
  const RunFigures step = timed(
      [&] { egisso::create_egisso_files(general, params, root / "out-step", "00_00_00", reporter); });
  const Table upload = read_sheet(first_file_starting(root / "out-step" / "ЕГИССО", "ЕГИССО полные данные от "));

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("students: %d, benefit rows uploaded: %zu, groups: %d\n", kFiles * kSheets * kRows, upload.row_count(),
              kFiles);
  print_figures("run without EGISSO parameters (faster of two):", plain);
  print_figures("run with EGISSO parameters, 40 rows over 8 benefits (faster of two):", with_egisso);
  // The percentage compares processor times: 20 s without parameters and 23 s with them print as
  // 15 % added.
  std::printf("EGISSO share of the run (difference of the two runs): %.2f s wall, %.2f s processor (%.0f%% added)\n",
              with_egisso.total - plain.total, with_egisso.cpu - plain.cpu,
              100 * (with_egisso.cpu - plain.cpu) / plain.cpu);
  print_figures("EGISSO step alone:", step);
  std::printf("  that is %.0f%% of the run without it (%.0f%% of its processor time)\n", 100 * step.total / plain.total,
              100 * step.cpu / plain.cpu);
  // Linux gives this value in kilobytes. It is the highest point of the whole process, generation
  // and all runs included, not that of one variant.
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  std::filesystem::remove_all(root);
  return 0;
}
