// The cell rules as a register check chains them, over 100 000 rows × 40 columns: trim and
// semicolons on every cell, the name rule, SNILS and a date reader with its formatter on
// their columns, then the mixed-alphabet rule on every cell. Prints cells per second.
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "base/clock.h"
#include "rules/cells/mixing.h"
#include "rules/cells/person_name.h"
#include "rules/cells/snils.h"
#include "rules/cells/trim.h"
#include "rules/dates/checker_dates.h"
#include "rules/dates/date_reading.h"
#include "table/cell.h"

namespace {

using tarvena::Cell;
namespace rules = tarvena::rules;

constexpr std::size_t kRows = 100'000;
constexpr std::size_t kColumns = 40;

// Processor time of this thread: the machine is shared, so wall time would measure the neighbours.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

enum class Kind { Name, Snils, Date, Text };

Kind kind_of(std::size_t column) {
  if (column < 6) return Kind::Name;
  if (column < 9) return Kind::Snils;
  if (column < 13) return Kind::Date;
  return Kind::Text;
}

struct Samples {
  std::vector<std::string> good;
  std::vector<std::string> faulty;
};

const Samples& samples(Kind kind) {
  static const Samples names{{"Иванов", " петрова ", "Сидоров-Петров", "Ёлкина", "Анна Мария", "ИВАНОВИЧ", "Смирнова."},
                             {"Иванoв", "Кузнецов2", "Фон Дер Вайд"}};
  static const Samples snils{{"123-456-789 01", "12345678901", " 987-654-321 00", "111 222 333 44"},
                             {"123 456 789 0", "нет"}};
  static const Samples dates{{"2005-03-14 00:00:00", "05.03.2007", "05/03/2007", "14032005", " 01.09.2020"},
                             {"31.02.2024", "5.3.2007"}};
  static const Samples texts{{"ГБПОУ Колледж связи", "ул. Ленина; д. 5", "Очная", "да", "Fact", "ОВД района Север",
                              "", "23.01.03 Автомеханик", "1500,50", "01"},
                             {"Мaтематика", "Ошибка: значение"}};
  switch (kind) {
    case Kind::Name: return names;
    case Kind::Snils: return snils;
    case Kind::Date: return dates;
    case Kind::Text: return texts;
  }
  return texts;
}

// Values of register files with their usual faults: stray blanks and semicolons everywhere,
// and one value in twenty wrong (a Latin letter, a digit too few, an impossible date).
Cell sample(Kind kind, std::mt19937& rng) {
  const Samples& from = samples(kind);
  const bool faulty = std::uniform_int_distribution<int>(0, 19)(rng) == 0;
  const auto& values = faulty ? from.faulty : from.good;
  return Cell(values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)]);
}

Cell column_rule(Kind kind, Cell cell, tarvena::DateTime today) {
  switch (kind) {
    case Kind::Name: return rules::processing_fio(std::move(cell), rules::NameVariant::Egisso);
    case Kind::Snils: return rules::processing_snils(std::move(cell), rules::SnilsVariant::Egisso);
    case Kind::Date:
      return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_egisso_checking(cell, today));
    case Kind::Text: return cell;
  }
  return cell;
}

}  // namespace

int main() {
  std::mt19937 rng(42);
  std::vector<std::vector<Cell>> columns(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) {
    columns[c].reserve(kRows);
    for (std::size_t r = 0; r < kRows; ++r) columns[c].push_back(sample(kind_of(c), rng));
  }

  const tarvena::DateTime today = rules::today();
  const auto timed = [&](const char* stage, auto&& apply) {
    const double start = cpu_seconds();
    for (std::size_t c = 0; c < kColumns; ++c) {
      const Kind kind = kind_of(c);
      for (Cell& cell : columns[c]) apply(kind, cell);
    }
    const double seconds = cpu_seconds() - start;
    std::printf("  %-28s %.3f s\n", stage, seconds);
    return seconds;
  };
  // The stages run one after another over the whole table, as the checkers apply them.
  double total = 0;
  total += timed("trim and semicolons", [](Kind, Cell& cell) {
    cell = rules::delete_semicolon(rules::strip_if_string(std::move(cell)));
  });
  total += timed("name, SNILS and date rules", [&](Kind kind, Cell& cell) {
    cell = column_rule(kind, std::move(cell), today);
  });
  total += timed("mixed alphabets", [](Kind, Cell& cell) { cell = rules::check_mixing(std::move(cell)); });

  std::size_t errors = 0;
  for (const auto& column : columns) {
    for (const Cell& cell : column) errors += cell.is_text() && cell.as_text().find("Ошибка") != std::string::npos;
  }
  const double cells = static_cast<double>(kRows * kColumns);
  std::printf("rules chain: %zu rows x %zu columns, %.3f s of processor time, %.2f million cells/s, %zu error cells\n", kRows,
              kColumns, total, cells / total / 1e6, errors);
  return 0;
}
