// The status overview "Сводка": the number of groups and students, the ages, the СПО-1
// groups, then a block per status, counting and list column, and the students per group.
#include <cmath>
#include <map>

#include "base/utf8.h"
#include "reports/summaries.h"

namespace tarvena {

namespace {

constexpr std::string_view kStudyColumn = "Статус_Учёба";

// How many rows of the study status column are studying, on leave, without status and
// expelled, among the given rows.
struct StudyCounts {
  std::int64_t studying = 0;   // exactly "Обучается"
  std::int64_t on_leave = 0;   // contains "Академический отпуск"
  std::int64_t no_status = 0;  // contains "Нет статуса"
  std::int64_t expelled = 0;   // contains "Отчислен"
  std::int64_t all = 0;

  // Each comparison adds 0 or 1, and the counters are independent of each other. A status that is
  // not text, or that fits none of them, raises only the total: "Обучается", "Отчислен" and an
  // empty cell give studying 1, expelled 1 and all 3.
  void add(const Cell& status) {
    const std::string text = status.is_text() ? status.as_text() : std::string();
    studying += text == "Обучается";
    on_leave += text::contains(text, "Академический отпуск");
    no_status += text::contains(text, kNoStatus);
    expelled += text::contains(text, "Отчислен");
    ++all;
  }
};

std::string n(std::int64_t value) { return std::to_string(value); }

// The line of create_value_str, worded by the counting option.
std::string group_line(const StudyCounts& c, int option) {
  // All three wordings end with the count of the whole group, so the parts named can add up to
  // less than the total. Under option 1 the students on leave and expelled are in the total
  // without being named.
  switch (option) {
    case 1: return "Обучается - " + n(c.studying) + ", Не указан статус - " + n(c.no_status) + ", Всего " + n(c.all);
    case 2:
      return "Обучается - " + n(c.studying) + ", Академ - " + n(c.on_leave) + ", Отчислено - " + n(c.expelled) +
             ", Не указан статус - " + n(c.no_status) + ", Всего " + n(c.all);
    default:
      return "Обучается - " + n(c.studying) + ", Академ - " + n(c.on_leave) + ", Не указан статус - " +
             n(c.no_status) + ", Всего " + n(c.all);
  }
}

// The contingent line of the overview, worded by the counting option.
std::string contingent_line(const StudyCounts& c, int option) {
  // Option 2 names the expelled and shows the full total, while the default wording leaves them
  // out of both: of 100 rows with 7 expelled it shows 93.
  const std::int64_t not_expelled = c.all - c.expelled;
  switch (option) {
    case 1:
      return "Обучается - " + n(c.studying) + ", Не указан статус - " + n(c.no_status) + ", Всего " +
             n(not_expelled) + " (без студентов в академическом отпуске и отчисленных)";
    case 2:
      return "Обучается - " + n(c.studying) + ", Академ - " + n(c.on_leave) + ", Не указан статус - " +
             n(c.no_status) + ",Отчислено - " + n(c.expelled) + ", Всего -  " + n(c.all);
    default:
      return "Обучается - " + n(c.studying) + ", Академ - " + n(c.on_leave) + ", Не указан статус - " +
             n(c.no_status) + ", Всего - " + n(not_expelled) + " ";
  }
}

// With one argument the value stays empty, which makes a heading row. write_status_overview later
// finds the headings to colour by the marks in this first cell.
void add_row(Table& out, Cell indicator, Cell value = Cell()) { out.append_row({std::move(indicator), std::move(value)}); }

// Rows "value | number of rows", one per distinct text form, in ascending text order.
void add_value_counts(Table& out, const std::vector<Cell>& cells) {
  std::map<std::string, std::int64_t> counts;
  // Cells are told apart by their text alone, so a number and a text that read the same share one
  // row. Empty cells are counted as well.
  for (const auto& cell : cells) ++counts[cell.to_text()];
  for (const auto& [value, count] : counts) add_row(out, Cell(value), Cell::of_int(count));
}

// Rounded to 2 decimals, halves to even.
Cell round2(const Cell& value) {
  // A statistic that is not a number passes through unchanged. For numbers nearbyint follows the
  // rounding mode in force, which by default takes halves to even: 0.125 becomes 12.5, then 12,
  // then 0.12, while 0.375 becomes 37.5, then 38, then 0.38.
  if (!value.is_number()) return value;
  return Cell::of_real(std::nearbyint(value.as_number() * 100.0) / 100.0);
}

// Converts the cells itself, because the customisable report accepts columns that
// write_counting_summaries does not select and so has not converted. Only the mean and the sum are
// rounded.
void add_number_block(Table& out, const std::vector<Cell>& cells) {
  std::vector<double> numbers;
  numbers.reserve(cells.size());
  for (const auto& cell : cells) numbers.push_back(convert_number(cell).as_number());
  const NumberStats stats = describe_numbers(numbers);
  add_row(out, Cell("Среднее"), round2(stats.mean));
  add_row(out, Cell("Сумма"), round2(stats.sum));
  add_row(out, Cell("Медиана"), stats.median);
  add_row(out, Cell("Минимум"), stats.min);
  add_row(out, Cell("Максимум"), stats.max);
  add_row(out, Cell("Количество"), Cell::of_int(static_cast<std::int64_t>(stats.count)));
}

// Copies the first two columns, so the source table must have at least two.
void append_rows(Table& out, const Table& rows) {
  for (std::size_t r = 0; r < rows.row_count(); ++r) add_row(out, rows.at(r, 0), rows.at(r, 1));
}

// The pointer leads into the caller's list and holds only as long as that list does. Null means
// either that no list was given or that the column is not in it; the caller then counts the values
// itself.
const ListColumnValues* find_list(const OverviewInput& input, std::string_view column) {
  if (!input.list_values) return nullptr;
  for (const auto& entry : *input.list_values) {
    if (entry.column == column) return &entry;
  }
  return nullptr;
}

// Which block describes a column; the customisable report takes any "Подсчет" as numbers.
enum class Block { None, Programme, Status, Numbers, List };

// The first match wins, so the order matters. "Статус_ОП" carries the status mark too and would
// get plain value counts if it were not tested first.
Block block_of(std::string_view name, OverviewVariant variant) {
  if (name == "Статус_ОП") return Block::Programme;
  if (text::contains(name, kStatusMark)) return Block::Status;
  const std::string_view counting = variant == OverviewVariant::Custom ? std::string_view("Подсчет") : kCountingMark;
  if (text::contains(name, counting)) return Block::Numbers;
  if (text::contains(name, kListMark)) return Block::List;
  return Block::None;
}

}  // namespace

Table create_value_str(const Table& table, std::string_view group_column, std::string_view status_column,
                       int counting_option) {
  const auto& groups = table.cells(group_column);
  const auto& statuses = table.cells(status_column);
  std::map<std::string, StudyCounts> counts;  // ascending text order
  // The first row of a group creates its counters at zero. Groups are joined by their text, so the
  // group and status cells must belong to the same row r.
  for (std::size_t r = 0; r < table.row_count(); ++r) counts[groups[r].to_text()].add(statuses[r]);
  Table out({"Показатель", "Значение"});
  for (const auto& [group, c] : counts) add_row(out, Cell(group), Cell(group_line(c, counting_option)));
  return out;
}

// Builds the rows in the order in which they appear in the sheet. Besides the marked columns it
// reads "Статус_Учёба", "Совершеннолетие", "СПО_Один" and "Группа" by name, so these must be in
// the table before the call.
Table status_overview_table(const Table& table, const OverviewInput& input) {
  Table out({"Показатель", "Значение"});
  add_row(out, Cell("Количество учебных групп"), Cell::of_int(static_cast<std::int64_t>(input.study_groups)));

  StudyCounts study;
  for (const auto& cell : table.cells(kStudyColumn)) study.add(cell);
  add_row(out, Cell("Количество студентов (контингент)"), Cell(contingent_line(study, input.counting_option)));

  std::int64_t adults = 0, minors = 0, wrong = 0;
  for (const auto& cell : table.cells("Совершеннолетие")) {
    // The word for an adult is the tail of the word for a minor, so whole texts have to be
    // compared here; a search for a substring would count minors as adults.
    adults += cell_is(cell, "совершеннолетний");
    minors += cell_is(cell, "несовершеннолетний");
    // A negative age and an unreadable date share one counter, and the "or" lets a row add at most
    // 1.
    wrong += cell_is(cell, "отрицательный возраст") || cell_is(cell, kWrongValue);
  }
  const std::string age_end = input.variant == OverviewVariant::Standard ? " " : "";
  add_row(out, Cell("Возраст"),
          Cell("Совершеннолетних - " + n(adults) + ", Несовершеннолетних - " + n(minors) +
               ", Неправильная дата рождения - " + n(wrong) + ", Всего " + n(static_cast<std::int64_t>(table.row_count())) +
               age_end));

  add_row(out, Cell("Статус_СПО-1"));
  add_value_counts(out, table.cells("СПО_Один"));

  // The blocks follow the order of the columns in the table, and columns with no block leave no
  // heading either.
  for (const auto& column : table.columns()) {
    const Block block = block_of(column.name, input.variant);
    if (block == Block::None) continue;
    add_row(out, Cell(column.name));
    switch (block) {
      case Block::Programme:
        append_rows(out, create_value_str(table, column.name, kStudyColumn, input.counting_option));
        break;
      case Block::Status: add_value_counts(out, column.cells); break;
      case Block::Numbers: add_number_block(out, column.cells); break;
      case Block::List:
        // Values already collected for the list workbooks are used again when the input has them.
        if (const ListColumnValues* entry = find_list(input, column.name)) {
          append_rows(out, entry->counts);
        } else {
          // front() is valid because one requested column gives exactly one entry. The temporary
          // list lives until append_rows has returned, so its count table can be passed by
          // reference.
          append_rows(out, list_column_values(table, {column.name}).front().counts);
        }
        break;
      // Not reached, since such columns are skipped above; it keeps the switch complete over the
      // enumeration.
      case Block::None: break;
    }
  }

  add_row(out, Cell("Статус_студентов по группам"));
  append_rows(out, create_value_str(table, "Группа", kStudyColumn, input.counting_option));
  return out;
}

}  // namespace tarvena
