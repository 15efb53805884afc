// Peak memory of the two tools whose work grows with the number of columns rather than the
// number of rows: the join of two tables of 8 000 columns over 10 000 key positions (every
// column, some twice; two such tables are the widest whose join fits a sheet), and the list
// preparation of a list of 10 000 columns (one counts sheet per column, duplicates over
// several columns). Each run is a child process of its own; the figure is the memory it added.
//
// Usage: bench_wide_inputs [columns] [rows] [keys]   (10 000, 200 and 10 000 by default; the
// join takes at most 8 000 of the columns)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/log.h"
#include "base/paths.h"
#include "base/reporter.h"
#include "run/forms.h"
#include "run/tab_input.h"
#include "tool_bench.h"
#include "xlsx/workbook.h"
#include "xlsx/write_worksheet.h"

namespace {

using namespace tarvena;

std::uint32_t g_columns = 10'000;
std::uint32_t g_rows = 200;
std::uint32_t g_keys = 10'000;
constexpr std::uint32_t kJoinColumns = 8'000;

// A table of `columns` text columns; rows repeat every 7 rows, so that every column has
// duplicates and the join has matches. One cell in a hundred mixes Latin and Cyrillic.
void write_wide_table(const std::filesystem::path& file, std::uint32_t columns, std::uint32_t shift) {
  xlsx::Workbook workbook;
  xlsx::Worksheet& sheet = workbook.add_sheet("Данные", 0, xlsx::SheetMode::Streaming);
  workbook.remove_sheet("Sheet");
  for (std::uint32_t c = 0; c < columns; ++c) sheet.write_text(0, c, "Колонка " + std::to_string(c + 1));
  for (std::uint32_t r = 1; r <= g_rows; ++r) {
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint32_t value = (r + shift) % 7;
      sheet.write_text(r, c, (c % 100 == 0 && value == 3 ? "Aб" : "зн") + std::to_string(value));
    }
  }
  workbook.save(file);
}

// The join's parameters: every column of both tables is a key column, the first ones twice.
void write_params(const std::filesystem::path& file, std::uint32_t columns) {
  xlsx::Workbook workbook;
  xlsx::Worksheet& sheet = workbook.sheet(0);
  for (std::uint32_t r = 0; r < g_keys; ++r) {
    sheet.write_integer(r, 0, r % columns + 1);
    sheet.write_integer(r, 1, r % columns + 1);
  }
  workbook.save(file);
}

void report(const CollectingReporter& reporter, const std::filesystem::path& log_file) {
  for (const auto& message : reporter.messages()) {
    std::printf("    %s: %.300s\n", message.kind == MessageKind::Error ? "error" : "message", message.text.c_str());
  }
  if (!reporter.has_error()) return;
  std::ifstream in(log_file);
  const std::string failure((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("    error.log: %.600s\n", failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_columns = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  if (argc > 2) g_rows = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (argc > 3) g_keys = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
  bench::BenchFolder folder("tarvena-bench-wide");
  log::configure(folder.path() / "error.log");
  const auto first = folder.path() / to_path("Таблица 1.xlsx");
  const auto second = folder.path() / to_path("Таблица 2.xlsx");
  const auto list = folder.path() / to_path("Список.xlsx");
  const auto params = folder.path() / to_path("Параметры.xlsx");
  const std::uint32_t join_columns = std::min(g_columns, kJoinColumns);
  write_wide_table(first, join_columns, 0);
  write_wide_table(second, join_columns, 2);
  write_wide_table(list, g_columns, 0);
  write_params(params, join_columns);
  const std::string join_size = std::to_string(join_columns) + " columns x " + std::to_string(g_rows) + " rows, " +
                                std::to_string(g_keys) + " keys";
  const std::string size = std::to_string(g_columns) + " columns x " + std::to_string(g_rows) + " rows";

  std::filesystem::create_directory(folder.path() / "join");
  bench::measure(("join_tables " + join_size).c_str(), 2.0 * g_rows, [&] {
    run::TabInput input;
    input.selections["params"] = params.string();
    input.selections["first_file"] = first.string();
    input.selections["second_file"] = second.string();
    input.selections["out_folder"] = (folder.path() / "join").string();
    input.entries["first_sheet"] = "Данные";
    input.entries["second_sheet"] = "Данные";
    CollectingReporter reporter;
    run::find_handler("join_tables")(input, reporter);
    report(reporter, folder.path() / "error.log");
  });

  std::filesystem::create_directory(folder.path() / "list");
  // The per-column duplicates and mixing workbooks are refused for more than 252 columns; the
  // counts workbook, one sheet per column, is always written.
  bench::measure(("prepare_list, counts + duplicates over 2 columns, " + size).c_str(), g_rows, [&] {
    run::TabInput input;
    input.selections["data_file"] = list.string();
    input.selections["out_folder"] = (folder.path() / "list").string();
    input.checks["duplicates_by_columns"] = true;
    input.entries["columns"] = "1,2";
    CollectingReporter reporter;
    run::find_handler("prepare_list")(input, reporter);
    report(reporter, folder.path() / "error.log");
  });
  return 0;
}
