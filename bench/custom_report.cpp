// The customisable report with 30 parameter rows on the standard-report benchmark's college
// (the same generator, taken from bench/standard_report.cpp), beside the standard report on
// that college: each run's total time, its split between reading the inputs, writing the
// outputs and the processing in between, its peak memory, and the ratio of the two totals.
#include <fstream>
#include <string>

// The college generator of the standard-report benchmark, so that both programs measure the
// same college; that program's own main is set aside under another name.
#define main standard_report_bench_main
#include "standard_report.cpp"
#undef main

#include "reports/custom_report.h"

namespace {

using namespace tarvena;

// 30 (column, value) pairs over the generated college: common and rare statuses, both
// sexes, a value no student has and two repeated pairs.
void write_custom_params(const std::filesystem::path& file) {
  Table params({"Колонка", "Значение"});
  auto add = [&](const char* column, const char* value) { params.append_row({Cell(column), Cell(value)}); };
  add("Статус_Учёба", "Обучается");
  add("Статус_Учёба", "Академический отпуск(декрет)");
  add("Статус_Учёба", "Отчислен");
  add("Статус_Сиротство", "дети-сироты, находящиеся под опекой");
  add("Статус_Питание", "питается в ПОО");
  add("Статус_Питание", "получает компенсацию за питание");
  add("Пол", "М");
  add("Пол", "Ж");
  for (const char* column : {"Статус_КДН", "Статус_ПДН", "Статус_Внутр_учет"}) add(column, "состоит");
  for (const char* column : {"Статус_Бюджет", "Статус_Общежитие", "Статус_Всеобуч", "Статус_Соц_стипендия",
                             "Статус_Соц_положение_семьи", "Статус_Состав_семьи", "Статус_Уровень_здоровья",
                             "Статус_Место_регистрации", "Статус_Студенческая_семья", "Статус_Многодетная_семья",
                             "Статус_Родитель_СВО", "Статус_Самовольный_уход", "Статус_Выпуск"}) {
    add(column, "да");
  }
  add("Статус_Общежитие", "нет");
  add("ФИО", "Иванов Иван Иванович");
  add("Статус_ОП", "09.02.07 Информационные системы и программирование");
  add("Статус_Бюджет", "не бывает");
  add("Статус_Питание", "питается в ПОО");
  add("Пол", "Ж");
  SheetMap sheets;
  sheets.set("Параметры", std::move(params));
  write_df_to_excel_report_zolk(sheets, false).save(file);
}

// The peak resident memory since the last reset, in MB (Linux: VmHWM, reset through
// clear_refs), so that each run's peak is its own.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_memory_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

struct CustomBenchFigures {
  double total = 0, read = 0, write = 0, peak_mb = 0;
};

template <typename Run>
CustomBenchFigures measure_run(Run&& run) {
  reset_peak_memory();
  PhaseTotals::reset();
  CollectingReporter reporter;
  const auto start = std::chrono::steady_clock::now();
  run(reporter);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const auto& m : reporter.messages()) {
    if (m.kind != MessageKind::Info) std::printf("message: %s\n", m.text.c_str());
  }
  return {total, std::chrono::duration<double>(PhaseTotals::total(Phase::Read)).count(),
          std::chrono::duration<double>(PhaseTotals::total(Phase::Write)).count(), peak_memory_mb()};
}

void print_run(const char* title, const CustomBenchFigures& f) {
  std::printf("%s\n", title);
  std::printf("  total: %.2f s\n", f.total);
  std::printf("  reading inputs: %.2f s (%.0f%%)\n", f.read, 100 * f.read / f.total);
  std::printf("  writing outputs: %.2f s (%.0f%%)\n", f.write, 100 * f.write / f.total);
  std::printf("  processing: %.2f s (%.0f%%)\n", f.total - f.read - f.write,
              100 * (f.total - f.read - f.write) / f.total);
  std::printf("  peak memory: %.1f MB\n", f.peak_mb);
}

}  // namespace

int main() {
  const auto root = std::filesystem::temp_directory_path() / "tarvena-bench-custom-report";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
  generate_college(root / "data", root / "Эталон.xlsx");
  write_custom_params(root / "Параметры.xlsx");

  auto standard = [&](const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    return measure_run([&](Reporter& reporter) {
      create_social_report(root / "Эталон.xlsx", root / "data", std::nullopt, out, 0, DateTime::from_date(2024, 9, 1),
                           reporter);
    });
  };
  auto custom = [&](const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    return measure_run([&](Reporter& reporter) {
      create_local_report(root / "Эталон.xlsx", root / "data", out, root / "Параметры.xlsx", std::nullopt, 0,
                          DateTime::from_date(2024, 9, 1), reporter);
    });
  };
  // Each report runs twice, alternating, and the faster run counts: on a shared machine the
  // difference of single runs is mostly noise.
  auto faster = [](const CustomBenchFigures& a, const CustomBenchFigures& b) { return a.total <= b.total ? a : b; };
  CustomBenchFigures standard_figures = standard(root / "out-standard");
  CustomBenchFigures custom_figures = custom(root / "out-custom");
  standard_figures = faster(standard_figures, standard(root / "out-standard-2"));
  custom_figures = faster(custom_figures, custom(root / "out-custom-2"));

  std::printf("students: %d, parameter rows: 30\n", kFiles * kSheets * kRows);
  print_run("standard report (faster of two):", standard_figures);
  print_run("customisable report, 30 parameter rows (faster of two):", custom_figures);
  std::printf("customisable / standard total: %.2f\n", custom_figures.total / standard_figures.total);
  std::filesystem::remove_all(root);
  return 0;
}
