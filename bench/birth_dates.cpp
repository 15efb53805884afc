// The birth-date tab end to end (reading, the age columns, the eight summaries, the result
// workbook) on a list of 100 000 people whose birth dates come as date cells, texts of
// several forms and a few faulty values. Prints rows per second and the peak memory.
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

std::size_t kRows = 100'000;  // or the first argument

void write_list(const std::filesystem::path& file) {
  std::mt19937 rng(9);
  xlsx::Workbook workbook;
  xlsx::Worksheet& sheet = workbook.add_sheet("Список", 0, xlsx::SheetMode::Streaming);
  workbook.remove_sheet("Sheet");
  const char* const header[] = {"№", "ФИО", "Группа", "Дата рождения"};
  for (std::uint32_t c = 0; c < 4; ++c) sheet.write_text(0, c, header[c]);
  for (std::uint32_t r = 1; r <= kRows; ++r) {
    sheet.write_integer(r, 0, r);
    sheet.write_text(r, 1, "Студент " + std::to_string(r));
    sheet.write_text(r, 2, "ПК-" + std::to_string(10 + rng() % 40));
    const int year = 1950 + static_cast<int>(rng() % 70), month = 1 + static_cast<int>(rng() % 12),
              day = 1 + static_cast<int>(rng() % 28);
    switch (rng() % 5) {
      case 0: sheet.write_datetime(r, 3, DateTime::from_date(year, month, day)); break;
      case 1: sheet.write_text(r, 3, std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year)); break;
      case 2: sheet.write_text(r, 3, std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day)); break;
      case 3: sheet.write_text(r, 3, std::to_string(month) + "/" + std::to_string(day + 12) + "/" + std::to_string(year)); break;
      default: if (rng() % 10 == 0) sheet.write_text(r, 3, "нет данных"); break;
    }
  }
  workbook.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kRows = std::strtoul(argv[1], nullptr, 10);
  bench::BenchFolder folder("tarvena-bench-birth-dates");
  const auto list = folder.path() / to_path("Список.xlsx");
  write_list(list);
  std::filesystem::create_directory(folder.path() / "out");
  const std::string label = "birth_dates " + std::to_string(kRows) + " rows";
  bench::measure(label.c_str(), static_cast<double>(kRows), [&] {
    run::TabInput input;
    input.selections["data_file"] = list.string();
    input.selections["out_folder"] = (folder.path() / "out").string();
    input.entries["date"] = "01.09.2024";
    input.entries["column"] = "Дата рождения";
    CollectingReporter reporter;
    run::find_handler("birth_dates")(input, reporter);
    if (reporter.has_error()) std::printf("failed: %s\n", reporter.messages().front().text.c_str());
  });
  return 0;
}
