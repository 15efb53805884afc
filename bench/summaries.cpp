// Speed and memory of the summary workbooks and the indicator report on a generated general
// table laid out as the standard report run holds it: the counting summaries, the ЗОЛК
// report and lists, the list summaries (one list column of 300 values, so its data workbook
// is written in two chunks), the status summaries, the status overview and the per-column
// summary, each timed on its own, with the peak memory of the process.
//
//   bench_summaries [students]      (default 10 000)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/report_zolk.h"
#include "reports/summaries.h"

namespace fs = std::filesystem;
using namespace tarvena;

namespace {

// A small deterministic generator, so that every run measures the same table.
struct Lcg {
  // The fixed start value makes each new generator repeat the same sequence.
  std::uint64_t state = 12345;
  // The unsigned product wraps modulo 2^64, which is well defined and part of the method. The low
  // bits of such a generator repeat after short periods, so the shift keeps only the upper 31
  // bits. The bound must not be zero; the result runs from 0 to bound - 1.
  std::size_t next(std::size_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((state >> 33) % bound);
  }
};

// Values drawn with the frequencies of a college: most students study, the social
// categories are a few per cent each.
const std::vector<std::vector<std::string>> kStatusValues = {
    {"Обучается", "Обучается", "Обучается", "Обучается", "Обучается", "Обучается", "Обучается", "Обучается",
     "Академический отпуск(декрет)", "Отчислен", ""},
    {"дети-сироты, находящиеся под опекой", "гособеспечение + постинтернатное сопровождение", "", "", "", "", "",
     "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"питается в ПОО", "получает компенсацию за питание", "", "", "", "", "", "", "", ""},
    {"да", "нет", "нет", "нет", "нет", "нет", "", "", "", ""},
    {"состоит", "не состоит", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"Малоимущая", "СОП", "Полная", "Полная", "Полная", "Полная", "", "", "", ""},
    {"Инвалид детства", "Инвалид 1,2,3, группы", "Здоров", "Здоров", "Здоров", "", "", "", "", "", "", "", "", "",
     "", "", "", "", "", ""},
};

// generate uses this order twice, for the header and for the cells of each row, so adding a name
// here extends both together.
const std::vector<std::string> kStatusColumns = {
    "Статус_Учёба", "Статус_Сиротство", "Статус_Питание", "Статус_Соц_стипендия", "Статус_КДН",
    "Статус_Соц_положение_семьи", "Статус_Уровень_здоровья", "Статус_ПДН", "Статус_Внутр_учет",
    "Статус_Самовольный_уход", "Статус_Общежитие", "Статус_Выпуск", "Статус_Многодетная_семья",
    "Статус_Родитель_СВО", "Статус_Бюджет", "Статус_Всеобуч", "Статус_Состав_семьи", "Статус_Место_регистрации",
    "Статус_Студенческая_семья"};

// The indices follow the order of the lists in kStatusValues, so moving a list there means
// changing its number here. Columns without a case of their own share list 3, where "да" has one
// place in ten, "нет" five and blank four.
const std::vector<std::string>& values_for(const std::string& column) {
  if (column == "Статус_Учёба") return kStatusValues[0];
  if (column == "Статус_Сиротство") return kStatusValues[1];
  if (column == "Статус_Питание") return kStatusValues[2];
  if (column == "Статус_КДН" || column == "Статус_ПДН" || column == "Статус_Внутр_учет") return kStatusValues[4];
  if (column == "Статус_Соц_положение_семьи") return kStatusValues[5];
  if (column == "Статус_Уровень_здоровья") return kStatusValues[6];
  return kStatusValues[3];
}

// The table has 5 + 19 + 7 = 31 columns. Cells are appended by position, so the order of the
// pushes below must match the order in which the names are added.
Table generate(std::size_t students) {
  std::vector<std::string> columns = {"Файл", "Группа", "ФИО", "Статус_ОП", "Пол"};
  columns.insert(columns.end(), kStatusColumns.begin(), kStatusColumns.end());
  for (const char* c : {"Подсчет_Часы", "Список_Кружки", "Список_Льготы", "Текущий_возраст", "Совершеннолетие",
                        "Год_рождения", "СПО_Один"}) {
    columns.emplace_back(c);
  }
  Table t(columns);
  t.reserve_rows(students);
  Lcg random;
  for (std::size_t i = 0; i < students; ++i) {
    std::vector<Cell> row;
    // Ten groups make a department: group 237 belongs to "Отделение 23", and the 400 groups spread
    // over 40 departments.
    const std::size_t group = random.next(400);
    row.emplace_back("Отделение " + std::to_string(group / 10));
    row.emplace_back("Группа " + std::to_string(group));
    row.emplace_back("Студент " + std::to_string(i));
    row.emplace_back(random.next(2) ? "09.02.07 Информационные системы" : "38.02.01 Экономика");
    row.emplace_back(random.next(2) ? "муж" : "жен");
    for (const auto& column : kStatusColumns) {
      const auto& values = values_for(column);
      row.emplace_back(values[random.next(values.size())]);
    }
    row.emplace_back(std::to_string(random.next(100)) + "." + std::to_string(random.next(10)));
    // The two draws are independent, so a student can have the same club twice in the list.
    row.emplace_back("Кружок " + std::to_string(random.next(50)) + ", Кружок " + std::to_string(random.next(50)));
    row.emplace_back("Льгота " + std::to_string(random.next(300)));
    // One flag decides all four age cells, so about one student in fifty has the error text in
    // each of them and nobody has a mixture. Ages run from 15 to 22: 18 gives "совершеннолетний",
    // birth year 2006 and "18 лет", while 17 gives "несовершеннолетний" and 2007.
    const bool valid = random.next(50) != 0;
    const std::int64_t age = 15 + static_cast<std::int64_t>(random.next(8));
    row.push_back(valid ? Cell::of_int(age) : Cell("Ошибочное значение!!!"));
    row.emplace_back(valid ? (age >= 18 ? "совершеннолетний" : "несовершеннолетний") : "Ошибочное значение!!!");
    row.push_back(valid ? Cell::of_int(2024 - age) : Cell("Ошибочное значение!!!"));
    row.emplace_back(valid ? std::to_string(age) + " лет" : "Ошибочное значение!!!");
    t.append_row(std::move(row));
  }
  return t;
}

// This is a high-water mark and never falls, so a step's printed peak includes that of the steps
// before it. Only a rise from one line to the next shows that a step needed more.
double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void timed(const char* what, const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-40s %8.3f s   peak %7.1f MB\n", what, seconds, peak_megabytes());
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t students = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10'000;
  const fs::path folder = fs::temp_directory_path() / "tarvena-bench-summaries";
  // Clears whatever an interrupted run left behind, so that old workbooks do not mix with new
  // ones.
  fs::remove_all(folder);
  fs::create_directories(folder);

  Table general;
  timed("generate the general table", [&] { general = generate(students); });
  std::printf("%zu students, %zu columns\n", general.row_count(), general.column_count());
  const std::string stamp = "12_00_00";
  timed("counting summaries", [&] { write_counting_summaries(general, folder, stamp); });
  timed("indicator report and lists", [&] { create_report_zolk(general, report_zolk_slices(), folder); });
  // Declared outside the timed step because the status overview further down takes its address.
  // The list step has to run first, or the overview would get empty lists.
  ListValues lists;
  timed("list data and summaries", [&] { lists = write_list_summaries(general, folder, stamp); });
  // The table is shared by all steps and changed in place, so the position of this line matters:
  // the counting summaries and the indicator report receive the column as "Пол", the later steps
  // as "Статус_Пол". The renaming itself is not timed.
  general.rename_column("Пол", "Статус_Пол");
  timed("status summaries", [&] { write_status_summaries(general, folder, stamp); });
  timed("status overview", [&] {
    write_status_overview(general, {400, 0, &lists, OverviewVariant::Standard}, folder, stamp);
  });
  timed("per-column summary", [&] { write_column_summary(general, folder, stamp); });
  fs::remove_all(folder);
  return 0;
}
