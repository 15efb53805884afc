// Speed and memory of the table tools on big lists: joining two lists of 200 000 rows × 20
// columns with 90 % of the keys matching (both passes, six workbooks), the difference of two
// 200 000 × 20 tables with 1 % of the cells changed, and splitting 200 000 rows by a column
// both ways. Each run happens in a child process, so that its peak memory (the child's
// maximum resident set) is its own. The yardstick for the join is the same job in pandas
// (read both sheets, merge(how="outer", indicator=True), write the result) when Debian's
// python3-pandas is installed.
// Usage: bench_table_tools [rows] [--no-pandas] [--no-join]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "base/paths.h"
#include "base/reporter.h"
#include "tools/diff_tables.h"
#include "tools/join_tables.h"
#include "tools/split_table.h"
#include "xlsx/workbook.h"

namespace {

namespace fs = std::filesystem;
using tarvena::xlsx::SheetMode;
using tarvena::xlsx::Workbook;
using tarvena::xlsx::Worksheet;

constexpr std::uint32_t kColumns = 20;
constexpr std::uint32_t kSplitValuesFiles = 300;
constexpr std::uint32_t kSplitValuesSheets = 250;  // variant А takes at most 252 values

// The text of one cell of a generated list: a unique name and a birth date as the key, a
// group column, then texts that repeat and texts that do not.
std::string cell_text(std::uint32_t person, std::uint32_t col, std::uint32_t groups) {
  switch (col) {
    case 0: return "Фамилия" + std::to_string(person) + " Имя Отчество";
    case 1: return std::to_string(10 + person % 18) + ".0" + std::to_string(1 + person % 9) + ".200" +
                   std::to_string(person % 8);
    case 2: return "Группа " + std::to_string(person % groups);
    default:
      if (col % 2 == 0) return "обучается на бюджетной основе " + std::to_string(col);
      return "значение " + std::to_string(person * 7 + col);
  }
}

// A list of `rows` people as one sheet "Данные"; `change` may alter a cell's text.
void write_list(const fs::path& file, const std::vector<std::uint32_t>& people, std::uint32_t groups,
                const std::function<void(std::uint32_t, std::uint32_t, std::string&)>& change = {}) {
  Workbook book;
  book.remove_sheet("Sheet");
  Worksheet& sheet = book.add_sheet("Данные", SheetMode::Streaming);
  sheet.write_text(0, 0, "ФИО");
  sheet.write_text(0, 1, "Дата_рождения");
  sheet.write_text(0, 2, "Группа");
  for (std::uint32_t c = 3; c < kColumns; ++c) sheet.write_text(0, c, "Колонка " + std::to_string(c));
  for (std::uint32_t r = 0; r < people.size(); ++r) {
    for (std::uint32_t c = 0; c < kColumns; ++c) {
      std::string text = cell_text(people[r], c, groups);
      if (change) change(r, c, text);
      sheet.write_text(r + 1, c, text);
    }
  }
  book.save(file);
}

void write_params(const fs::path& file) {
  Workbook book;
  Worksheet& sheet = book.sheet(0);
  sheet.write_text(0, 0, "Колонки первой таблицы");
  sheet.write_text(0, 1, "Колонки второй таблицы");
  for (std::uint32_t r = 1; r <= 2; ++r) {
    sheet.write_integer(r, 0, r);
    sheet.write_integer(r, 1, r);
  }
  book.save(file);
}

struct Figures {
  double wall = 0;
  double cpu = 0;  // user + system time of the child: the figure that load on the machine disturbs least
  long peak_kb = 0;
  bool ok = false;
};

// Runs `work` in a child process and measures its wall time and peak memory.
Figures measure(const std::function<bool()>& work) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Figures f;
  f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.peak_kb = usage.ru_maxrss;
  f.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return f;
}

void report(const char* what, std::size_t rows, const Figures& f) {
  std::printf("%-44s %7zu rows %s wall %7.2f s  cpu %7.2f s  %8.0f rows/s (cpu)  peak %7.1f MB\n", what, rows,
              f.ok ? "  " : "!!", f.wall, f.cpu, static_cast<double>(rows) / f.cpu,
              static_cast<double>(f.peak_kb) / 1024.0);
}

// An operation succeeds when it ends with its information message and no error.
bool succeeded(const tarvena::CollectingReporter& reporter) {
  if (reporter.has_error()) {
    for (const auto& text : reporter.texts(tarvena::MessageKind::Error)) std::fprintf(stderr, "%s\n", text.c_str());
    return false;
  }
  return !reporter.texts(tarvena::MessageKind::Info).empty();
}

constexpr const char* kPandasJoin = R"(import sys
import pandas as pd
params, first, second, out = sys.argv[1:5]
p = pd.read_excel(params, header=None)
keys1 = [int(v) - 1 for v in p[0] if str(v).strip().lstrip('-').isdigit()]
keys2 = [int(v) - 1 for v in p[1] if str(v).strip().lstrip('-').isdigit()]
a = pd.read_excel(first, sheet_name="Данные", dtype=str, keep_default_na=False)
b = pd.read_excel(second, sheet_name="Данные", dtype=str, keep_default_na=False)
a["ID_объединения"] = a.iloc[:, keys1].agg("".join, axis=1)
b["ID_объединения"] = b.iloc[:, keys2].agg("".join, axis=1)
joined = a.merge(b, how="outer", on="ID_объединения", indicator=True)
joined.to_excel(out, index=False)
)";

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t rows = 200000;
  bool pandas = true;
  bool join = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-pandas") == 0) {
      pandas = false;
    } else if (std::strcmp(argv[i], "--no-join") == 0) {
      join = false;
    } else {
      rows = static_cast<std::uint32_t>(std::stoul(argv[i]));
    }
  }
  const fs::path folder = fs::temp_directory_path() / ("bench_table_tools_" + std::to_string(getpid()));
  fs::create_directories(folder / "out");
  const fs::path params = folder / "Параметры.xlsx";
  const fs::path first = folder / "Список.xlsx";
  const fs::path second = folder / "Запрос.xlsx";
  const fs::path changed = folder / "Список изменен.xlsx";
  const fs::path split_sheets = folder / "Разделение А.xlsx";
  const fs::path split_files = folder / "Разделение Б.xlsx";

  // Inputs (untimed): table 2 holds 90 % of table 1's people, shuffled, and 10 % others.
  std::vector<std::uint32_t> people(rows);
  for (std::uint32_t r = 0; r < rows; ++r) people[r] = r;
  std::vector<std::uint32_t> answer(people.begin(), people.begin() + rows / 10 * 9);
  for (std::uint32_t r = 0; answer.size() < rows; ++r) answer.push_back(rows + r);
  std::shuffle(answer.begin(), answer.end(), std::mt19937(42));
  write_params(params);
  write_list(first, people, kSplitValuesFiles);
  write_list(second, answer, kSplitValuesFiles);
  std::mt19937 random(7);
  write_list(changed, people, kSplitValuesFiles, [&](std::uint32_t, std::uint32_t c, std::string& text) {
    if (c != 1 && random() % 100 == 0) text += " изм";  // 1 % of the cells (dates kept valid)
  });
  write_list(split_sheets, people, kSplitValuesSheets);
  fs::copy_file(first, split_files);
  std::printf("%u columns of texts; keys: ФИО + Дата_рождения (a date column); 90 %% of the keys match\n", kColumns);

  const auto out = folder / "out";
  const auto clean = [&] { fs::remove_all(out); fs::create_directories(out); };
  if (join) {
    report("join, both passes (6 workbooks)", 2 * static_cast<std::size_t>(rows), measure([&] {
             tarvena::CollectingReporter reporter;
             tarvena::tools::merging_two_tables(params, "Данные", "Данные", first, second, out, reporter);
             return succeeded(reporter);
           }));
    clean();
  }
  if (pandas && std::system("/usr/bin/python3 -c 'import pandas' 2>/dev/null") == 0) {
    const fs::path script = folder / "pandas_join.py";
    std::ofstream(script) << kPandasJoin;
    report("pandas read + merge(outer, indicator) + write", 2 * static_cast<std::size_t>(rows), measure([&] {
             const std::string result = (out / "pandas.xlsx").string();
             execl("/usr/bin/python3", "python3", script.c_str(), params.c_str(), first.c_str(), second.c_str(),
                   result.c_str(), static_cast<char*>(nullptr));
             return false;
           }));
    clean();
  } else {
    std::printf("pandas: not measured (python3-pandas missing or --no-pandas)\n");
  }
  report("difference, 1 % of cells changed", rows, measure([&] {
           tarvena::CollectingReporter reporter;
           tarvena::tools::find_table_difference(first, changed, out, reporter);
           return succeeded(reporter);
         }));
  clean();
  report("split, variant А (250 values, sheets)", rows, measure([&] {
           tarvena::CollectingReporter reporter;
           tarvena::tools::split_table(split_sheets, 3, tarvena::tools::SplitVariant::Sheets, out, reporter);
           return succeeded(reporter);
         }));
  clean();
  report("split, variant Б (300 values, files)", rows, measure([&] {
           tarvena::CollectingReporter reporter;
           tarvena::tools::split_table(split_files, 3, tarvena::tools::SplitVariant::Files, out, reporter);
           return succeeded(reporter);
         }));
  fs::remove_all(folder);
  return 0;
}
