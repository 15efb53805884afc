// The window's resident memory around a long run: structuring data over 3 000 workbooks
// (tab 10), started the way the window starts it (RunController: the handler on a worker
// thread, progress lines to the progress window), on the offscreen platform. Printed: the
// window's memory before the run, its peak, and after the run, once as the window does it
// (the allocator gives its unused pages back) and once without giving them back. Each
// measurement in a child process of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/memory_release.h"
#include "run/forms.h"
#include "shell/main_window.h"
#include "shell/run_controller.h"
#include "tool_bench.h"
#include "xlsx/workbook.h"

namespace {

using namespace tarvena;

constexpr int kWorkbooks = 3000;
constexpr int kRows = 150;
constexpr int kColumns = 8;

// A curriculum-like sheet "План": two title rows, then rows of subject, group and hours.
void make_inputs(const std::filesystem::path& folder) {
  for (int w = 0; w < kWorkbooks; ++w) {
    xlsx::Workbook workbook;
    xlsx::Worksheet& sheet = workbook.add_sheet("План");
    sheet.write_text(0, 0, "Учебный план группы " + std::to_string(w));
    for (int c = 0; c < kColumns; ++c) sheet.write_text(1, static_cast<std::uint32_t>(c), "Колонка " + std::to_string(c + 1));
    for (int r = 0; r < kRows; ++r) {
      const auto row = static_cast<std::uint32_t>(r + 2);
      sheet.write_text(row, 0, "ОУД." + std::to_string(r % 40));
      sheet.write_text(row, 1, "Предмет " + std::to_string((r * 7 + w) % 30));
      for (int c = 2; c < kColumns; ++c) {
        sheet.write_text(row, static_cast<std::uint32_t>(c), "значение " + std::to_string(w) + "-" + std::to_string(r * c));
      }
    }
    workbook.save(folder / ("Группа " + std::to_string(w) + ".xlsx"));
  }
}

double megabytes(long kb) { return static_cast<double>(kb) / 1024; }

// One run through the window's run controller; prints the memory figures.
void measure_window_run(const char* label, const std::filesystem::path& data, const std::filesystem::path& out,
                        bool give_back) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child != 0) {
    int status = 0;
    waitpid(child, &status, 0);
    return;
  }
  if (!give_back) set_memory_releaser(nullptr);
  int argc = 1;
  char name[] = "bench_window_memory";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  shell::MainWindow window;
  window.show();
  QApplication::processEvents();
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before_kb = bench::status_kb("VmRSS");

  run::TabInput input;
  input.selections["data_folder"] = data.string();
  input.selections["out_folder"] = out.string();
  input.entries["sheet"] = "План";
  input.entries["title_rows"] = "2";
  input.entries["main_column"] = "2";
  input.entries["column_count"] = std::to_string(kColumns);
  const auto start = std::chrono::steady_clock::now();
  struct Silent final : shell::MessagePresenter {
    void show(QWidget*, const Message&) override {}
  } silent;
  shell::RunController runs(&window, silent);
  runs.start(run::find_handler("structure_data"), input);
  while (runs.busy()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QApplication::processEvents();
  const long after_kb = bench::status_kb("VmRSS");
  std::printf("%-34s run %6.1f s   window before %7.1f MB   peak %7.1f MB   after %7.1f MB\n", label, seconds,
              megabytes(before_kb), megabytes(bench::status_kb("VmHWM")), megabytes(after_kb));
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  bench::BenchFolder folder("tarvena-window-memory");
  const auto data = folder.path() / "data";
  std::filesystem::create_directories(data);
  make_inputs(data);
  std::printf("structuring over %d workbooks of %d rows × %d columns\n", kWorkbooks, kRows, kColumns);
  for (const bool give_back : {false, true}) {
    const auto out = folder.path() / (give_back ? "out_given_back" : "out_kept");
    std::filesystem::create_directories(out);
    measure_window_run(give_back ? "memory given back after the run" : "memory kept by the allocator", data, out,
                       give_back);
  }
  return 0;
}
