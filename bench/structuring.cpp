// Structuring data end to end on a folder tree of 1 000 curricula of 40 subject rows each
// (four title rows, five columns, in ten subfolders): reading every block, the collected
// table, one workbook per subject and the problems file. Prints rows per second and the peak
// memory.
#include <random>

#include "base/paths.h"
#include "base/reporter.h"
#include "run/forms.h"
#include "run/tab_input.h"
#include "tool_bench.h"
#include "xlsx/workbook.h"
#include "xlsx/write_worksheet.h"

namespace {

using namespace tarvena;

std::size_t kWorkbooks = 1'000;  // or the first argument
constexpr std::size_t kRowsPerWorkbook = 40;

void write_tree(const std::filesystem::path& root) {
  std::mt19937 rng(10);
  for (std::size_t w = 0; w < kWorkbooks; ++w) {
    const auto folder = root / ("Поток " + std::to_string(w % 10));
    std::filesystem::create_directories(folder);
    xlsx::Workbook workbook;
    xlsx::Worksheet& sheet = workbook.add_sheet("План");
    workbook.remove_sheet("Sheet");
    sheet.write_text(0, 0, "Учебный план " + std::to_string(w));
    sheet.write_text(1, 0, "Год набора 2024");
    const char* const header[] = {"Индекс", "Предмет", "Часов", "Семестр", "Форма контроля"};
    for (std::uint32_t c = 0; c < 5; ++c) sheet.write_text(3, c, header[c]);
    for (std::uint32_t r = 0; r < kRowsPerWorkbook; ++r) {
      sheet.write_text(4 + r, 0, "ОП." + std::to_string(r + 1));
      sheet.write_text(4 + r, 1, "Дисциплина " + std::to_string(rng() % 120));
      sheet.write_integer(4 + r, 2, 36 * (1 + rng() % 4));
      sheet.write_text(4 + r, 3, std::to_string(1 + rng() % 8));
      sheet.write_text(4 + r, 4, rng() % 2 ? "Экзамен" : "Зачет");
    }
    workbook.save(folder / to_path("План " + std::to_string(w) + ".xlsx"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kWorkbooks = std::strtoul(argv[1], nullptr, 10);
  bench::BenchFolder folder("tarvena-bench-structuring");
  write_tree(folder.path() / "data");
  std::filesystem::create_directory(folder.path() / "out");
  const std::string label = "structuring " + std::to_string(kWorkbooks) + " workbooks x 40 rows";
  bench::measure(label.c_str(), static_cast<double>(kWorkbooks * kRowsPerWorkbook), [&] {
    run::TabInput input;
    input.selections["data_folder"] = (folder.path() / "data").string();
    input.selections["out_folder"] = (folder.path() / "out").string();
    input.entries["sheet"] = "План";
    input.entries["title_rows"] = "4";
    input.entries["main_column"] = "2";
    input.entries["column_count"] = "5";
    CollectingReporter reporter;
    run::find_handler("structure_data")(input, reporter);
    if (reporter.has_error()) std::printf("failed: %s\n", reporter.messages().front().text.c_str());
  });
  return 0;
}
