// The standard report on a generated college of 10 000 students (40 workbooks × 5 sheets ×
// 50 rows): total time, its split between reading the inputs, writing the outputs and the
// processing in between, and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "base/clock.h"
#include "base/paths.h"
#include "base/phase_timer.h"
#include "reports/social_report.h"
#include "table/writers.h"

namespace {

using namespace tarvena;

constexpr int kFiles = 40;
constexpr int kSheets = 5;
constexpr int kRows = 50;

const char* kSurnames[] = {"Иванов", "Петров", "Смирнов", "Кузнецов", "Попов", "Соколов", "Лебедев", "Козлов"};
const char* kNames[] = {"Иван", "Алексей", "Дмитрий", "Максим", "Артём", "Егор", "Никита", "Кирилл"};
const char* kPatronymics[] = {"Иванович", "Сергеевич", "Андреевич", "Олегович"};
const char* kStudy[] = {"Обучается", "Обучается", "Обучается", "Отчислен", "Академический отпуск(декрет)"};
const char* kOrphan[] = {"", "", "", "", "дети-сироты, находящиеся под опекой"};
const char* kMeals[] = {"", "", "питается в ПОО", "получает компенсацию за питание"};

std::vector<std::string> template_columns() {
  auto columns = required_report_columns();
  for (const char* extra : {"Подсчет_Пропуски", "Список_Кружки"}) columns.emplace_back(extra);
  return columns;
}

Cell value_for(const std::string& column, std::mt19937& rng, int row) {
  auto pick = [&](const auto& options) { return Cell(options[rng() % std::size(options)]); };
  if (column == "ФИО") {
    return Cell(std::string(kSurnames[rng() % 8]) + " " + kNames[rng() % 8] + " " + kPatronymics[rng() % 4]);
  }
  if (column == "Дата_рождения") return Cell(DateTime::from_date(2003 + static_cast<int>(rng() % 6), 1 + rng() % 12, 1 + rng() % 28));
  if (column == "Статус_ОП") return Cell("09.02.07 Информационные системы и программирование");
  if (column == "Статус_Учёба") return pick(kStudy);
  if (column == "Статус_Сиротство") return pick(kOrphan);
  if (column == "Статус_Питание") return pick(kMeals);
  if (column == "СНИЛС") return Cell(std::to_string(10000000000ULL + rng() % 89999999999ULL));
  if (column == "Пол") return Cell(row % 2 ? "М" : "Ж");
  if (column == "Подсчет_Пропуски") return Cell::of_int(rng() % 40);
  if (column == "Список_Кружки") return Cell(row % 3 ? "Футбол, Шахматы" : "");
  if (column == "Статус_КДН" || column == "Статус_ПДН" || column == "Статус_Внутр_учет") {
    return rng() % 30 ? Cell() : Cell("состоит");
  }
  // Most students have no mark in a status column; about one in ten has "да".
  if (column.find("Статус_") != std::string::npos) return rng() % 10 ? Cell() : Cell("да");
  return Cell("значение " + std::to_string(rng() % 100));
}

void generate_college(const std::filesystem::path& data, const std::filesystem::path& template_file) {
  const auto columns = template_columns();
  SheetMap header;
  header.set("Эталон", Table(columns));
  write_df_to_excel_report_zolk(header, false).save(template_file);
  std::mt19937 rng(7);
  for (int f = 0; f < kFiles; ++f) {
    SheetMap sheets;
    for (int s = 0; s < kSheets; ++s) {
      Table sheet(columns);
      for (int r = 0; r < kRows; ++r) {
        std::vector<Cell> row;
        for (const auto& c : columns) row.push_back(value_for(c, rng, r));
        sheet.append_row(std::move(row));
      }
      sheets.set("Группа " + std::to_string(f) + "-" + std::to_string(s), std::move(sheet));
    }
    auto workbook = write_df_to_excel(sheets, false);
    del_sheet(workbook, {"Sheet"});
    workbook.save(data / ("Отделение " + std::to_string(f) + ".xlsx"));
  }
}

double seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  const auto root = std::filesystem::temp_directory_path() / "tarvena-bench-standard-report";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
  std::filesystem::create_directories(root / "out");
  generate_college(root / "data", root / "Эталон.xlsx");

  PhaseTotals::reset();
  CollectingReporter reporter;
  const auto start = std::chrono::steady_clock::now();
  create_social_report(root / "Эталон.xlsx", root / "data", "Не выбрано", root / "out", 0,
                       DateTime::from_date(2024, 9, 1), reporter);
  const auto total = std::chrono::steady_clock::now() - start;
  for (const auto& m : reporter.messages()) std::printf("message: %s\n", m.text.c_str());

  const double read = seconds(PhaseTotals::total(Phase::Read));
  const double write = seconds(PhaseTotals::total(Phase::Write));
  const double all = seconds(total);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("students: %d\n", kFiles * kSheets * kRows);
  std::printf("total: %.2f s\n", all);
  std::printf("reading inputs: %.2f s (%.0f%%)\n", read, 100 * read / all);
  std::printf("writing outputs: %.2f s (%.0f%%)\n", write, 100 * write / all);
  std::printf("processing: %.2f s (%.0f%%)\n", all - read - write, 100 * (all - read - write) / all);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  std::filesystem::remove_all(root);
  return 0;
}
