// List preparation end to end (reading, every rule, every workbook written) on a staff list
// of 100 000 rows × 25 columns with every check box on and duplicates over two columns.
// Prints rows per second and the peak memory.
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

// Generates a staff list with irregular values, saves it as a workbook and runs the "prepare_list"
// handler on it under bench::measure. The cell texts come from value, which write_list calls for
// each row and column with one seeded generator, so a rerun of the same build gets the same list.
// The row count is a variable because the first argument may replace it, which must happen before
// the list is written and the label is built.
std::size_t kRows = 100'000;  // or the first argument

const char* const kHeader[] = {"№", "ФИО", "Дата рождения", "СНИЛС", "ИНН", "Серия паспорта", "Номер паспорта",
                               "Код подразделения", "Серия и номер паспорта", "Телефон", "Электронная почта",
                               "Должность", "Отдел", "Дата приема", "Стаж", "Категория", "Образование",
                               "Город", "Улица", "Дом", "Квартира", "Гражданство", "Семейное положение",
                               "Примечание", "Табельный номер"};
constexpr std::size_t kColumns = std::size(kHeader);

std::string digits(std::mt19937& rng, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + rng() % 10);
  return out;
}

// The case numbers are positions in kHeader, so moving a heading means moving its case too.
// Columns without a case take a random word.
std::string value(std::size_t column, std::size_t row, std::mt19937& rng) {
  // Uneven on purpose of variety: stray and doubled spaces, mixed case, a missing patronymic, and
  // a Latin "o" inside the last surname.
  static const char* const kNames[] = {"Иванов Иван Иванович", " ПЕТРОВА анна  сергеевна", "Сидоров Пётр",
                                       "Кузнецова Мария Олеговна", "Смирнoв Олег Ильич"};
  static const char* const kWords[] = {"преподаватель", "Учебная часть", "высшее", " Тверь ", "ул. Ленина",
                                       "РФ", "женат", "", "нет"};
  switch (column) {
    case 0: return std::to_string(row + 1);
    case 1: return kNames[rng() % std::size(kNames)];
    // Days run from 10 to 27 and months from 01 to 09, so the fixed "0" keeps two digits
    // throughout. That makes 18 × 9 × 45 = 7290 dates, or 36450 pairs with the five names, so 100
    // 000 rows are bound to repeat some pairs.
    case 2:
    case 13: return std::to_string(10 + rng() % 18) + ".0" + std::to_string(1 + rng() % 9) + "." +
                    std::to_string(1960 + rng() % 45);
    case 3: return digits(rng, 3) + "-" + digits(rng, 3) + "-" + digits(rng, 3) + " " + digits(rng, 2);
    // About one number in ten has 10 digits, the others 12.
    case 4: return digits(rng, rng() % 10 == 0 ? 10 : 12);
    case 5: return digits(rng, 4);
    case 6: return digits(rng, 6);
    case 7: return digits(rng, 3) + "-" + digits(rng, 3);
    case 8: return digits(rng, 4) + " " + digits(rng, 6);
    case 9: return "+7 (9" + digits(rng, 2) + ") " + digits(rng, 3) + "-" + digits(rng, 2) + "-" + digits(rng, 2);
    case 10: return "user" + std::to_string(row) + " @mail.ru";
    case 14: return std::to_string(rng() % 40);
    case 24: return digits(rng, 5);
    default: return kWords[rng() % std::size(kWords)];
  }
}

void write_list(const std::filesystem::path& file) {
  std::mt19937 rng(13);
  xlsx::Workbook workbook;
  xlsx::Worksheet& sheet = workbook.add_sheet("Список", 0, xlsx::SheetMode::Streaming);
  workbook.remove_sheet("Sheet");
  for (std::uint32_t c = 0; c < kColumns; ++c) sheet.write_text(0, c, kHeader[c]);
  for (std::uint32_t r = 0; r < kRows; ++r) {
    for (std::uint32_t c = 0; c < kColumns; ++c) {
      const std::string text = value(c, r, rng);
      // One of the nine words is empty, and for it the cell is left out altogether instead of
      // being written as empty text.
      if (!text.empty()) sheet.write_text(r + 1, c, text);
    }
  }
  workbook.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0, and the list then holds the header alone.
  if (argc > 1) kRows = std::strtoul(argv[1], nullptr, 10);
  // The check boxes: "d" duplicates per column, "m" mixing, "s" duplicates over several columns.
  const std::string boxes = argc > 2 ? argv[2] : "dms";
  bench::BenchFolder folder("tarvena-bench-prepare-list");
  const auto list = folder.path() / to_path("Список.xlsx");
  write_list(list);
  std::filesystem::create_directory(folder.path() / "out");
  const std::string label = "prepare_list " + std::to_string(kRows) + " x 25, check boxes \"" + boxes + "\"";
  // The list and the output folder are made before this call, so the measured body holds only the
  // handler's work and its small setup.
  bench::measure(label.c_str(), static_cast<double>(kRows), [&] {
    run::TabInput input;
    input.selections["data_file"] = list.string();
    input.selections["out_folder"] = (folder.path() / "out").string();
    // Each letter is searched for anywhere in the argument: "ds" turns on both kinds of duplicates
    // and leaves mixing off, and an empty argument turns all three off.
    input.checks["duplicates_per_column"] = boxes.find('d') != std::string::npos;
    input.checks["mixing"] = boxes.find('m') != std::string::npos;
    input.checks["duplicates_by_columns"] = boxes.find('s') != std::string::npos;
    input.entries["columns"] = "2,3";
    CollectingReporter reporter;
    run::find_handler("prepare_list")(input, reporter);
    // The handler's errors arrive through the reporter, so without this check a failed run would
    // look like a quick one.
    if (reporter.has_error()) std::printf("failed: %s\n", reporter.messages().front().text.c_str());
  });
  return 0;
}
