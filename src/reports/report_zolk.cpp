/*
 * Counts the students of each social category and writes two workbooks, one with the counts per
 * slice and one with the lists. A filled copy of the table gives one row mask per category. The
 * count tables look the masks up by name and tally them over the groups of a slice column, while
 * the lists turn the same masks into row indexes. Masks, groupings and indexes are all positions
 * in the filled table, so its rows must keep their number and order between the steps. The counts
 * are taken before that table is handed over to the lists, where the placeholder is blanked.
 */
#include "reports/report_zolk.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "base/clock.h"
#include "base/paths.h"
#include "reports/summaries.h"
#include "table/operations.h"
#include "table/writers.h"

namespace tarvena {

namespace {

// Which rows of the general table belong to a category.
using Mask = std::vector<char>;

// Both masks must come from the same table: the loop runs over the length of `a` and indexes `b`
// without a check. The stored result of && is 0 or 1, which count_per_key relies on when it adds
// flags up.
Mask operator&(const Mask& a, const Mask& b) {
  Mask out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] && b[i];
  return out;
}

// Flips each row's flag, again to 0 or 1. In `dormitory & !orphan` the negation binds first, so
// the list keeps residents with any status outside the three orphan texts, "Нет статуса" included.
Mask operator!(const Mask& a) {
  Mask out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = !a[i];
  return out;
}

// Rows whose cell in `column` is exactly one of `values` (no trimming, no case folding).
Mask cell_in(const Table& table, std::string_view column, std::initializer_list<std::string_view> values) {
  const auto& cells = table.cells(column);
  Mask out(cells.size());
  for (std::size_t r = 0; r < cells.size(); ++r) {
    // A cell that is not text never matches, and whole texts are compared, so "несовершеннолетний"
    // is not taken for "совершеннолетний".
    out[r] = std::any_of(values.begin(), values.end(), [&](std::string_view v) { return cell_is(cells[r], v); });
  }
  return out;
}

// The exact cell texts of the orphan and meals statuses, named because several lists test them. A
// status worded differently in the data falls into none of these lists.
constexpr std::string_view kPostBoarding = "гособеспечение + постинтернатное сопровождение";
constexpr std::string_view kStateCare = "дети-сироты, находящиеся на полном государственном обеспечении";
constexpr std::string_view kGuardianship = "дети-сироты, находящиеся под опекой";
constexpr std::string_view kMealsCompensation = "получает компенсацию за питание";
constexpr std::string_view kMealsAtCollege = "питается в ПОО";
constexpr std::string_view kMealsBoth = "получает компенсацию за питание + питается в ПОО";

// A category's sheet name with one flag per row of the table it was computed from, so `rows` is as
// long as the table and not as the category.
struct NamedList {
  std::string name;
  Mask rows;
};

// The categories, in the order of the list workbook's sheets.
std::vector<NamedList> category_lists(const Table& t) {
  // The shared masks are computed once and combined below, so a combined list such as
  // "Инвалиды_сов" is a subset of "Инвалиды" by construction.
  const Mask study = cell_in(t, "Статус_Учёба", {"Обучается"});
  const Mask academic = cell_in(t, "Статус_Учёба",
                                {"Академический отпуск(декрет)", "Академический отпуск(служба в РА)",
                                 "Академический отпуск(по болезни)", "Академический отпуск(ученич. договор)"});
  // A row whose "Совершеннолетие" holds neither text is in neither mask, so adults and minors need
  // not add up to all students.
  const Mask adult = cell_in(t, "Совершеннолетие", {"совершеннолетний"});
  const Mask minor = cell_in(t, "Совершеннолетие", {"несовершеннолетний"});
  const Mask orphan = cell_in(t, "Статус_Сиротство", {kPostBoarding, kStateCare, kGuardianship});
  const Mask disabled = cell_in(t, "Статус_Уровень_здоровья", {"Инвалид детства", "Инвалид 1,2,3, группы"});
  const Mask scholarship = cell_in(t, "Статус_Соц_стипендия", {"да"});
  const Mask poor = cell_in(t, "Статус_Соц_положение_семьи", {"Малоимущая"});
  const Mask meals = cell_in(t, "Статус_Питание", {kMealsCompensation, kMealsAtCollege, kMealsBoth});
  const Mask svo = cell_in(t, "Статус_Родитель_СВО", {"да"});
  const Mask dormitory = cell_in(t, "Статус_Общежитие", {"да"});
  const Mask graduate = cell_in(t, "Статус_Выпуск", {"да"});
  const Mask large_family = cell_in(t, "Статус_Многодетная_семья", {"да"});
  // The names are sheet names and also the lookup keys of report_layout(); renaming one here
  // without its counterpart there makes list_rows throw. Lists may overlap: a post-boarding orphan
  // is in both "Сироты постинтернат" and "Сироты гособеспечение".
  return {
      {"Обучается", study},
      {"Академ", academic},
      {"Совершеннолетние", adult},
      {"Несовершеннолетние", minor},
      {"Сироты", orphan},
      {"Инвалиды", disabled},
      {"Инвалиды_сов", disabled & adult},
      {"Инвалиды_несов", disabled & minor},
      {"Соц. стипендия Все", scholarship},
      {"Соц. стипендия малоим.", scholarship & poor},
      {"Соц. стипендия сироты", scholarship & orphan},
      {"Соц. стипендия инвалиды", scholarship & disabled},
      {"Питание все", meals},
      {"Питание малоим.", meals & poor},
      {"Питание сироты", meals & orphan},
      {"Питание инвалиды", meals & disabled},
      {"Питание СВО", meals & svo},
      {"Общежитие все", dormitory},
      {"Общежитие кроме сирот", dormitory & !orphan},
      {"Общежитие сироты", dormitory & orphan},
      {"Выпуск текущий год", graduate},
      {"Выпуск сироты", graduate & orphan},
      {"Выпуск инвалиды", graduate & disabled},
      {"Студенты из многодет.сем", large_family},
      {"Студенты из многодет.сем сов", large_family & adult},
      {"Студенты из многодет.сем несов", large_family & minor},
      {"Студенты из семей уч.СВО", svo},
      {"Студенты из семей уч.СВО сов", svo & adult},
      {"Студенты из семей уч.СВО несов", svo & minor},
      {"Сироты совер-ние", orphan & adult},
      {"Сироты несовер-ние", orphan & minor},
      {"Сироты академ", orphan & academic},
      {"Сироты постинтернат", cell_in(t, "Статус_Сиротство", {kPostBoarding})},
      {"Сироты гособеспечение", cell_in(t, "Статус_Сиротство", {kPostBoarding, kStateCare})},
      {"Сироты опека", cell_in(t, "Статус_Сиротство", {kGuardianship})},
      {"Сироты питание все", orphan & meals},
      {"Сироты питание ПОО", orphan & cell_in(t, "Статус_Питание", {kMealsAtCollege})},
      {"Сироты питание компенсация", orphan & cell_in(t, "Статус_Питание", {kMealsCompensation})},
      {"Сироты питание ПОО+компенсация", orphan & cell_in(t, "Статус_Питание", {kMealsBoth})},
      {"КДН", cell_in(t, "Статус_КДН", {"состоит"})},
      {"ПДН", cell_in(t, "Статус_ПДН", {"состоит"})},
      {"Внутр_учет", cell_in(t, "Статус_Внутр_учет", {"состоит"})},
      {"Самовольный уход", cell_in(t, "Статус_Самовольный_уход", {"да"})},
      {"СОП", cell_in(t, "Статус_Соц_положение_семьи", {"СОП"})},
  };
}

// A column of a report table counts the rows of one list, or the sum of several lists'
// counts ("Учет КДН, ПДН": a student on both registers counts twice).
struct ReportColumn {
  // The heading in the report, which may differ from the list it counts: "Всего" counts the list
  // "Сироты".
  std::string_view name;
  // Each entry must equal a name from category_lists() exactly.
  std::vector<std::string_view> lists;
};

// One kind of report sheet. The prefix goes before the slice caption, so "Учет_" and "по полам"
// name the sheet "Учет_по полам".
struct ReportTable {
  std::string_view prefix;
  std::vector<ReportColumn> columns;
};

// Built on the first call and kept until the program ends. Its string views point at literals, so
// the returned reference and the names in it stay valid.
const std::vector<ReportTable>& report_layout() {
  static const std::vector<ReportTable> layout = {
      {"Соцпаспорт_",
       {
           {"Обучается", {"Обучается"}},
           {"Академ. отпуск", {"Академ"}},
           {"Совершеннолетние", {"Совершеннолетние"}},
           {"Несовершеннолетние", {"Несовершеннолетние"}},
           {"Дети-сироты", {"Сироты"}},
           {"Инвалиды", {"Инвалиды"}},
           {"Инвалиды совер-ние", {"Инвалиды_сов"}},
           {"Инвалиды несов-ние", {"Инвалиды_несов"}},
           {"Соц. стипендия малоимущие", {"Соц. стипендия малоим."}},
           {"Соц. стипендия дети-сироты", {"Соц. стипендия сироты"}},
           {"Соц. стипендия инвалиды", {"Соц. стипендия инвалиды"}},
           {"Питание малоимущие", {"Питание малоим."}},
           {"Питание сироты", {"Питание сироты"}},
           {"Питание инвалиды", {"Питание инвалиды"}},
           {"Питание СВО", {"Питание СВО"}},
           {"Общежитие Всего", {"Общежитие все"}},
           {"Общежитие сироты", {"Общежитие сироты"}},
           {"Выпуск сироты", {"Выпуск сироты"}},
           {"Выпуск инвалиды", {"Выпуск инвалиды"}},
           {"Студенты из многодет.сем", {"Студенты из многодет.сем"}},
           {"Студенты из многодет.сем сов", {"Студенты из многодет.сем сов"}},
           {"Студенты из многодет.сем несов", {"Студенты из многодет.сем несов"}},
           {"Студенты из семей уч.СВО", {"Студенты из семей уч.СВО"}},
           {"Студенты из семей уч.СВО сов", {"Студенты из семей уч.СВО сов"}},
           {"Студенты из семей уч.СВО несов", {"Студенты из семей уч.СВО несов"}},
       }},
      {"Сироты_",
       {
           {"Всего", {"Сироты"}},
           {"Сироты совершеннолетние", {"Сироты совер-ние"}},
           {"Сироты несовершеннолетние", {"Сироты несовер-ние"}},
           {"Из них в академическом отпуске", {"Сироты академ"}},
           {"Из них постинтернат", {"Сироты постинтернат"}},
           {"Из них на гособеспечении", {"Сироты гособеспечение"}},
           {"Из них под опекой", {"Сироты опека"}},
           {"Питается всего", {"Сироты питание все"}},
           {"Питается в ПОО", {"Сироты питание ПОО"}},
           {"Получает компенсацию", {"Сироты питание компенсация"}},
           {"ПОО+компенсация", {"Сироты питание ПОО+компенсация"}},
       }},
      {"Учет_",
       {
           {"Учет КДН, ПДН", {"КДН", "ПДН"}},
           {"Внутренний учет", {"Внутр_учет"}},
           {"Самовольный уход", {"Самовольный уход"}},
           {"СОП", {"СОП"}},
       }},
  };
  return layout;
}

// Searches by exact name and returns a reference into `lists`, which must therefore outlive the
// use of the result.
const Mask& list_rows(const std::vector<NamedList>& lists, std::string_view name) {
  for (const auto& list : lists) {
    if (list.name == name) return list.rows;
  }
  // An unknown name means that report_layout() and category_lists() disagree, which no input data
  // can cause.
  throw std::logic_error("unknown category list");
}

// Per slice value, how many rows of the mask it has.
std::vector<std::int64_t> count_per_key(const Grouping& slices, const Mask& rows) {
  std::vector<std::int64_t> counts(slices.keys.size());
  // The mask and the grouping must describe the same rows. A flag adds 0 or 1 to the count of the
  // row's key: with row keys 0, 1, 0 and flags 1, 1, 0 the counts are 1 and 1.
  for (std::size_t r = 0; r < rows.size(); ++r) counts[slices.row_key[r]] += rows[r];
  return counts;
}

// Computes every column over all keys first, then writes the rows in the requested order. `order`
// must hold each key index once, because the totals are summed from the rows as they are written.
Table slice_table(const ReportTable& layout, const std::vector<NamedList>& lists, const Grouping& slices,
                  const std::vector<std::size_t>& order) {
  std::vector<std::string> names;
  std::vector<std::vector<std::int64_t>> counts;
  for (const auto& column : layout.columns) {
    names.emplace_back(column.name);
    std::vector<std::int64_t> sum(slices.keys.size());
    // The lists of a column are added key by key: 3 students of a slice value in "КДН" and 2 in
    // "ПДН" give 5.
    for (auto list : column.lists) {
      const auto part = count_per_key(slices, list_rows(lists, list));
      for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += part[k];
    }
    counts.push_back(std::move(sum));
  }

  Table out(std::move(names));
  std::vector<std::int64_t> totals(counts.size());
  for (std::size_t key : order) {
    std::vector<Cell> row;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      row.push_back(Cell::of_int(counts[c][key]));
      // Each student has exactly one slice key, so a column's total equals the number of rows in
      // its lists, whichever slice is shown.
      totals[c] += counts[c][key];
    }
    out.append_row(std::move(row), slices.keys[key]);
  }
  std::vector<Cell> total_row;
  for (auto total : totals) total_row.push_back(Cell::of_int(total));
  // Added after the ordered rows, so "Итого" takes no part in the sorting. Without any keys it is
  // the only row, with zeros in it.
  out.append_row(std::move(total_row), Cell(kTotal));
  out.set_label_name(std::nullopt);
  return out;
}

}  // namespace

// The names "Текущий_возраст" and "Год_рождения" must match those in is_numeric_slice; otherwise
// their rows would be listed by first appearance instead of by number.
std::vector<Slice> report_zolk_slices() {
  return {
      {"Файл", "по группам"},
      {"Текущий_возраст", "по возрастам"},
      {"Год_рождения", "по годам рождения"},
      {"Пол", "по полам"},
      {"Статус_ОП", "по ОП"},
  };
}

namespace {

// The general table with every empty cell reading "Нет статуса", and its categories.
struct FilledTable {
  Table filled;
  std::vector<NamedList> lists;
};

FilledTable filled_table(const Table& table) {
  // The table is copied here, so the filling below leaves the caller's table as it was.
  FilledTable out{table, {}};
  // Filled before any grouping, so that students without a value are counted under the label "Нет
  // статуса".
  fill_empty(out.filled, Cell(kNoStatus));
  out.lists = category_lists(out.filled);
  return out;
}

// The table the lists are cut from: "Нет статуса" shown as an empty text, replaced once.
struct ListSource {
  Table shown;
  std::vector<NamedList> lists;
};

// Takes both parts by value so that the caller can move them in. Changing cell texts moves no
// rows, so the masks made earlier still fit `shown`.
ListSource list_source(Table filled, std::vector<NamedList> lists) {
  ListSource source{std::move(filled), std::move(lists)};
  replace_value(source.shown, Cell(kNoStatus), Cell(""));
  return source;
}

// Each list as the row indexes of its category, so that the rows are written straight from
// the source table instead of being copied into 44 tables first.
std::vector<RowSelection> list_selections(const ListSource& source) {
  std::vector<RowSelection> selections;
  for (const auto& list : source.lists) {
    // The selection only points at `source.shown`, so the source must stay alive and in place
    // until the selections have been used.
    RowSelection selection{list.name, &source.shown, {}};
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
      // Indexes are gathered in ascending order, which keeps the students of a list in the order
      // of the table.
      if (list.rows[r] != 0) selection.rows.push_back(r);
    }
    selections.push_back(std::move(selection));
  }
  return selections;
}

}  // namespace

// Gives the lists as separate tables in memory, copying the rows of each; create_report_zolk
// passes the same selections to the writer without these copies.
SheetMap report_zolk_lists(const Table& table) {
  FilledTable filled = filled_table(table);
  const ListSource source = list_source(std::move(filled.filled), std::move(filled.lists));
  SheetMap sheets;
  for (const auto& selection : list_selections(source)) {
    Table rows = source.shown.take_rows(selection.rows);
    rows.reset_labels();
    sheets.set(selection.sheet_name, std::move(rows));
  }
  return sheets;
}

namespace {

SheetMap report_tables(const Table& filled, const std::vector<NamedList>& lists, const std::vector<Slice>& slices) {
  SheetMap sheets;
  for (const auto& slice : slices) {
    // The grouping and the order are made once per slice and serve all its report tables, so the
    // sheets of one slice have the same rows in the same order.
    const Grouping grouping = group_rows(filled.cells(slice.column));
    const auto order = slice_order(slice.column, grouping.keys);
    for (const auto& layout : report_layout()) {
      // For the slice "по группам" this adds "Соцпаспорт_по группам", "Сироты_по группам" and
      // "Учет_по группам" before the next slice begins.
      sheets.set(std::string(layout.prefix) + slice.caption, slice_table(layout, lists, grouping, order));
    }
  }
  return sheets;
}

}  // namespace

// Fills and categorises the table anew on each call, whereas create_report_zolk does so once for
// both workbooks.
SheetMap report_zolk_tables(const Table& table, const std::vector<Slice>& slices) {
  const FilledTable source = filled_table(table);
  return report_tables(source.filled, source.lists, slices);
}

void create_report_zolk(const Table& table, const std::vector<Slice>& slices,
                        const std::filesystem::path& output_folder) {
  // The report and the lists share one filled copy of the table and its categories.
  FilledTable filled = filled_table(table);
  // Must come before the next line, which moves the table and the masks out of `filled`. The
  // finished count tables hold their own cells and do not refer to either.
  const SheetMap report = report_tables(filled.filled, filled.lists, slices);
  // Held by pointer so that the whole table can be released before the list workbook is saved.
  auto source = std::make_unique<ListSource>(list_source(std::move(filled.filled), std::move(filled.lists)));
  const std::string stamp = current_time();

  xlsx::Workbook report_book = write_df_to_excel_report_zolk(report, true);
  del_sheet(report_book, leftover_sheet_names());
  // Saved before the lists workbook is begun, so a failure there leaves the finished report in the
  // folder.
  report_book.save(output_folder / to_path("Отчет по стандарту ЗОЛК от " + stamp + ".xlsx"));

  xlsx::Workbook lists_book = write_df_to_excel(list_selections(*source), false);
  source.reset();  // the lists are in the workbook now
  del_sheet(lists_book, leftover_sheet_names());
  lists_book.save(output_folder / to_path("Списки для отчета по стандарту ЗОЛК от " + stamp + ".xlsx"));
}

}  // namespace tarvena
