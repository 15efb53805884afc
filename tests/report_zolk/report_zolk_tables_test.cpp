// The tables and lists of the indicator report, built from small general tables laid out
// as the report run holds them after the counting columns (text cells, "" where empty).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "reports/report_zolk.h"

namespace tarvena {
namespace {

// The order of the cells in a row. The last test also expects the lists to return exactly these
// columns in this order.
const std::vector<std::string> kColumns = {
    "Файл", "Группа", "ФИО", "Статус_ОП", "Статус_Учёба", "Пол", "Статус_Сиротство", "Статус_Уровень_здоровья",
    "Статус_Соц_стипендия", "Статус_Соц_положение_семьи", "Статус_Питание", "Статус_Родитель_СВО",
    "Статус_Общежитие", "Статус_Выпуск", "Статус_Многодетная_семья", "Статус_КДН", "Статус_ПДН",
    "Статус_Внутр_учет", "Статус_Самовольный_уход", "Текущий_возраст", "Совершеннолетие", "Год_рождения",
};

using Fields = std::map<std::string, Cell>;

// A student who is in no category: every status empty, no valid birth date.
void add_student(Table& t, const Fields& fields) {
  // A key in fields that is not in kColumns is ignored without an error, so a misspelled column
  // leaves the student with the default value.
  std::vector<Cell> row;
  for (const auto& column : kColumns) {
    auto it = fields.find(column);
    if (it != fields.end()) {
      row.push_back(it->second);
    } else if (column == "Текущий_возраст" || column == "Совершеннолетие" || column == "Год_рождения") {
      // The error text rather than an empty cell: such a student is neither adult nor minor and
      // appears under the error label in the slices by age and year.
      row.push_back(Cell("Ошибочное значение!!!"));
    } else if (column == "Файл") {
      // The slice "по группам" takes its labels from this column, not from Группа, so students
      // without an explicit file share the row ИТ.
      row.push_back(Cell("ИТ"));
    } else {
      row.push_back(Cell(""));
    }
  }
  t.append_row(std::move(row));
}

Table students(const std::vector<Fields>& rows) {
  Table t(kColumns);
  for (const auto& fields : rows) add_student(t, fields);
  return t;
}

std::vector<std::string> names_of(const SheetMap& sheets) {
  std::vector<std::string> out;
  for (const auto& [name, table] : sheets) out.push_back(name);
  return out;
}

// Row labels are kept apart from the columns, so they are read through label() and do not show up
// in column_names().
std::vector<std::string> labels_of(const Table& t) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < t.row_count(); ++r) out.push_back(t.label(r).to_text());
  return out;
}

// Column name → value of the "Итого" row, for the columns that are not 0.
std::map<std::string, std::int64_t> nonzero_totals(const Table& t) {
  std::map<std::string, std::int64_t> out;
  // The totals row is the last one. The table must have at least that row, since the subtraction
  // would wrap around on an empty table.
  const std::size_t total = t.row_count() - 1;
  for (std::size_t c = 0; c < t.column_count(); ++c) {
    if (t.at(total, c).as_int() != 0) out[t.column_name(c)] = t.at(total, c).as_int();
  }
  return out;
}

// Returns a set, so tests that use it check which lists are filled and not their order; the order
// has a test of its own.
std::set<std::string> nonempty_lists(const SheetMap& lists) {
  std::set<std::string> out;
  for (const auto& [name, table] : lists) {
    if (!table.empty()) out.insert(name);
  }
  return out;
}

TEST(ReportZolkTables, FifteenSheetsPerSliceInOrderWithTheirColumns) {
  // One student in no category is enough: sheets and columns must be present even where the counts
  // are 0.
  const SheetMap sheets = report_zolk_tables(students({Fields{}}), report_zolk_slices());
  EXPECT_EQ(names_of(sheets),
            (std::vector<std::string>{
                "Соцпаспорт_по группам", "Сироты_по группам", "Учет_по группам",
                "Соцпаспорт_по возрастам", "Сироты_по возрастам", "Учет_по возрастам",
                "Соцпаспорт_по годам рождения", "Сироты_по годам рождения", "Учет_по годам рождения",
                "Соцпаспорт_по полам", "Сироты_по полам", "Учет_по полам",
                "Соцпаспорт_по ОП", "Сироты_по ОП", "Учет_по ОП",
            }));
  // Indexes 0 to 2 are the three tables of the first slice; their columns are checked there, and
  // the other slices are checked by sheet name.
  EXPECT_EQ(sheets[0].second.column_names(),
            (std::vector<std::string>{
                "Обучается", "Академ. отпуск", "Совершеннолетние", "Несовершеннолетние", "Дети-сироты", "Инвалиды",
                "Инвалиды совер-ние", "Инвалиды несов-ние", "Соц. стипендия малоимущие",
                "Соц. стипендия дети-сироты", "Соц. стипендия инвалиды", "Питание малоимущие", "Питание сироты",
                "Питание инвалиды", "Питание СВО", "Общежитие Всего", "Общежитие сироты", "Выпуск сироты",
                "Выпуск инвалиды", "Студенты из многодет.сем", "Студенты из многодет.сем сов",
                "Студенты из многодет.сем несов", "Студенты из семей уч.СВО", "Студенты из семей уч.СВО сов",
                "Студенты из семей уч.СВО несов",
            }));
  EXPECT_EQ(sheets[1].second.column_names(),
            (std::vector<std::string>{"Всего", "Сироты совершеннолетние", "Сироты несовершеннолетние",
                                      "Из них в академическом отпуске", "Из них постинтернат",
                                      "Из них на гособеспечении", "Из них под опекой", "Питается всего",
                                      "Питается в ПОО", "Получает компенсацию", "ПОО+компенсация"}));
  EXPECT_EQ(sheets[2].second.column_names(),
            (std::vector<std::string>{"Учет КДН, ПДН", "Внутренний учет", "Самовольный уход", "СОП"}));
  // Without a name for the labels, the cell above them in the workbook stays empty.
  for (const auto& [name, table] : sheets) EXPECT_FALSE(table.label_name().has_value()) << name;
}

// The six columns are two in the social table and four in the orphans table. The guardianship
// value makes the student an orphan and one under guardianship; the meal value adds a general
// orphans' meal count in both tables and the count for meals at the college. Study status is empty
// and the age is unknown, so neither adds a column.
TEST(ReportZolkTables, OrphanUnderGuardianshipEatingAtCollegeCountsInExactlySixColumns) {
  const Table t = students({{{"Статус_Сиротство", Cell("дети-сироты, находящиеся под опекой")},
                             {"Статус_Питание", Cell("питается в ПОО")}}});
  const SheetMap sheets = report_zolk_tables(t, report_zolk_slices());
  using Totals = std::map<std::string, std::int64_t>;
  EXPECT_EQ(nonzero_totals(*sheets.find("Соцпаспорт_по группам")), (Totals{{"Дети-сироты", 1}, {"Питание сироты", 1}}));
  EXPECT_EQ(nonzero_totals(*sheets.find("Сироты_по группам")),
            (Totals{{"Всего", 1}, {"Из них под опекой", 1}, {"Питается всего", 1}, {"Питается в ПОО", 1}}));
  // The registers table still has its rows, but its totals are 0, so the map comes out empty.
  EXPECT_EQ(nonzero_totals(*sheets.find("Учет_по группам")), Totals{});

  // The lists split the meals differently from the columns: "Питание все" has no column of its
  // own, yet the student must be in it.
  EXPECT_EQ(nonempty_lists(report_zolk_lists(t)),
            (std::set<std::string>{"Сироты", "Питание все", "Питание сироты", "Сироты опека", "Сироты питание все",
                                   "Сироты питание ПОО"}));
}

// Statuses are matched as whole values: "да" gives a stipend, while "Да" and "да " with a trailing
// space do not. One value can still fill several lists: "гособеспечение + постинтернатное
// сопровождение" puts the orphan in both the state-support and the post-boarding lists. Combined
// lists need both of their conditions, so a stipend alone gives "Соц. стипендия Все", and
// "Малоимущая" must be added to give "Соц. стипендия малоим.".
TEST(ReportZolkTables, EachCategoryByItsExactValues) {
  struct Case {
    Fields fields;
    // The complete set of filled lists, so a student who lands in one list too many fails the case
    // as well.
    std::set<std::string> lists;
  };
  const Cell adult("совершеннолетний");
  const std::vector<Case> cases = {
      {{{"Статус_Соц_стипендия", Cell("Да")}}, {}},  // a capital letter is another value
      {{{"Статус_Соц_стипендия", Cell("да")}}, {"Соц. стипендия Все"}},
      {{{"Статус_Соц_стипендия", Cell("да ")}}, {}},
      {{{"Статус_Учёба", Cell("Академический отпуск(по болезни)")}}, {"Академ"}},
      {{{"Статус_Учёба", Cell("Обучается")}, {"Совершеннолетие", adult}}, {"Обучается", "Совершеннолетние"}},
      {{{"Статус_Уровень_здоровья", Cell("Инвалид 1,2,3, группы")}, {"Совершеннолетие", adult}},
       {"Инвалиды", "Инвалиды_сов", "Совершеннолетние"}},
      {{{"Статус_Общежитие", Cell("да")}}, {"Общежитие все", "Общежитие кроме сирот"}},
      {{{"Статус_Общежитие", Cell("да")}, {"Статус_Сиротство", Cell("гособеспечение + постинтернатное сопровождение")}},
       {"Общежитие все", "Общежитие сироты", "Сироты", "Сироты постинтернат", "Сироты гособеспечение"}},
      {{{"Статус_Соц_положение_семьи", Cell("СОП")}}, {"СОП"}},
      {{{"Статус_Соц_положение_семьи", Cell("Малоимущая")}, {"Статус_Соц_стипендия", Cell("да")},
        {"Статус_Питание", Cell("получает компенсацию за питание")}},
       {"Соц. стипендия Все", "Соц. стипендия малоим.", "Питание все", "Питание малоим."}},
      {{{"Статус_Родитель_СВО", Cell("да")}, {"Совершеннолетие", Cell("несовершеннолетний")}},
       {"Студенты из семей уч.СВО", "Студенты из семей уч.СВО несов", "Несовершеннолетние"}},
      {{{"Статус_Выпуск", Cell("да")}, {"Статус_Многодетная_семья", Cell("да")}},
       {"Выпуск текущий год", "Студенты из многодет.сем"}},
      {{{"Статус_Внутр_учет", Cell("состоит")}, {"Статус_Самовольный_уход", Cell("да")}},
       {"Внутр_учет", "Самовольный уход"}},
  };
  // Each case gets a table with a single student, so lists filled by one case cannot hide an error
  // in another. The failure message shows the first key of the sorted map, which means a case
  // needs at least one field.
  for (const auto& c : cases) {
    EXPECT_EQ(nonempty_lists(report_zolk_lists(students({c.fields}))), c.lists) << c.fields.begin()->first;
  }
}

// The shared column adds up the two registers instead of counting people. The first student gives
// 2, the second 1 and the third, marked "не состоит", 0, which makes 3 from two registered
// students.
TEST(ReportZolkTables, StudentOnBothKdnAndPdnCountsTwice) {
  const Table t = students({{{"Статус_КДН", Cell("состоит")}, {"Статус_ПДН", Cell("состоит")}},
                            {{"Статус_ПДН", Cell("состоит")}},
                            {{"Статус_КДН", Cell("не состоит")}}});
  const SheetMap sheets = report_zolk_tables(t, report_zolk_slices());
  const Table& registers = *sheets.find("Учет_по группам");
  EXPECT_EQ(labels_of(registers), (std::vector<std::string>{"ИТ", "Итого"}));
  // The students share the file ИТ, so the group's row and the totals row hold the same number.
  EXPECT_EQ(registers.at(0, "Учет КДН, ПДН").as_int(), 3);
  EXPECT_EQ(registers.at(1, "Учет КДН, ПДН").as_int(), 3);
  const SheetMap lists = report_zolk_lists(t);
  // The lists keep the registers apart: the first student is in both, the second only in ПДН, so
  // the row counts are 1 and 2.
  EXPECT_EQ(lists.find("КДН")->row_count(), 1u);
  EXPECT_EQ(lists.find("ПДН")->row_count(), 2u);
}

// Ages and years are sorted as numbers, with the error text after them although it occurs second
// in the input. Sorted as text, 9 would follow 18 and 19. The two students born in 2006 share one
// row.
TEST(ReportZolkTables, YearsAndAgesByNumberOtherSlicesByFirstAppearance) {
  const Cell wrong("Ошибочное значение!!!");
  const Table t = students({
      {{"Год_рождения", Cell::of_int(2006)}, {"Текущий_возраст", Cell::of_int(18)}, {"Пол", Cell("муж")},
       {"Файл", Cell("Я")}},
      {{"Год_рождения", wrong}, {"Текущий_возраст", wrong}, {"Пол", Cell("жен")}, {"Файл", Cell("Б")}},
      {{"Год_рождения", Cell::of_int(2005)}, {"Текущий_возраст", Cell::of_int(19)}, {"Пол", Cell("")},
       {"Файл", Cell("Я")}},
      {{"Год_рождения", Cell::of_int(2006)}, {"Текущий_возраст", Cell::of_int(9)}, {"Пол", Cell("муж")},
       {"Файл", Cell("А")}},
  });
  const SheetMap sheets = report_zolk_tables(t, report_zolk_slices());
  EXPECT_EQ(labels_of(*sheets.find("Соцпаспорт_по годам рождения")),
            (std::vector<std::string>{"2005", "2006", "Ошибочное значение!!!", "Итого"}));
  EXPECT_EQ(labels_of(*sheets.find("Учет_по возрастам")),
            (std::vector<std::string>{"9", "18", "19", "Ошибочное значение!!!", "Итого"}));
  // An empty sex cell is a row of its own, with an empty label.
  EXPECT_EQ(labels_of(*sheets.find("Сироты_по полам")), (std::vector<std::string>{"муж", "жен", "", "Итого"}));
  // Я, Б, А is the order of first appearance; alphabetical sorting would reverse it. The second Я
  // adds to the existing row.
  EXPECT_EQ(labels_of(*sheets.find("Соцпаспорт_по группам")), (std::vector<std::string>{"Я", "Б", "А", "Итого"}));
  // The years stay numbers, so the workbook shows them as numbers.
  EXPECT_TRUE(sheets.find("Соцпаспорт_по годам рождения")->label(0).is_int());
}

// The expelled student belongs to 09.02.07 but is not studying, so that programme counts 2 of its
// 3 students. With 1 for 38.02.01 the total is 3, not the 4 rows of the input.
TEST(ReportZolkTables, CountsPerSliceValueAndTotals) {
  const Cell studying("Обучается");
  const Table t = students({
      {{"Статус_Учёба", studying}, {"Статус_ОП", Cell("09.02.07 ИС")}},
      {{"Статус_Учёба", studying}, {"Статус_ОП", Cell("38.02.01 Эк")}},
      {{"Статус_Учёба", studying}, {"Статус_ОП", Cell("09.02.07 ИС")}},
      {{"Статус_Учёба", Cell("Отчислен")}, {"Статус_ОП", Cell("09.02.07 ИС")}},
  });
  const SheetMap sheets = report_zolk_tables(t, report_zolk_slices());
  const Table& by_programme = *sheets.find("Соцпаспорт_по ОП");
  EXPECT_EQ(labels_of(by_programme), (std::vector<std::string>{"09.02.07 ИС", "38.02.01 Эк", "Итого"}));
  std::vector<std::int64_t> studying_counts;
  // The cells of a column include the totals row, which is why the expected vector ends with the
  // sum.
  for (const auto& cell : by_programme.cells("Обучается")) studying_counts.push_back(cell.as_int());
  EXPECT_EQ(studying_counts, (std::vector<std::int64_t>{2, 1, 3}));
}

// The table has both forms of a missing status: the placeholder text in the first row and a cell
// without a value in the second. Both must come out as empty text in the lists.
TEST(ReportZolkLists, FortyFourSheetsInOrderWithAllColumnsAndNoPlaceholder) {
  Table t = students({{{"Статус_Учёба", Cell("Обучается")}, {"Статус_КДН", Cell("Нет статуса")}},
                      {{"Статус_Учёба", Cell("Обучается")}}});
  // Set after the table is built, because add_student writes empty text for a field that is not
  // given, and that is a different kind of cell.
  t.at(1, "Статус_ПДН") = Cell();  // a cell without any value
  const SheetMap lists = report_zolk_lists(t);
  EXPECT_EQ(names_of(lists),
            (std::vector<std::string>{
                "Обучается", "Академ", "Совершеннолетние", "Несовершеннолетние", "Сироты", "Инвалиды",
                "Инвалиды_сов", "Инвалиды_несов", "Соц. стипендия Все", "Соц. стипендия малоим.",
                "Соц. стипендия сироты", "Соц. стипендия инвалиды", "Питание все", "Питание малоим.",
                "Питание сироты", "Питание инвалиды", "Питание СВО", "Общежитие все", "Общежитие кроме сирот",
                "Общежитие сироты", "Выпуск текущий год", "Выпуск сироты", "Выпуск инвалиды",
                "Студенты из многодет.сем", "Студенты из многодет.сем сов", "Студенты из многодет.сем несов",
                "Студенты из семей уч.СВО", "Студенты из семей уч.СВО сов", "Студенты из семей уч.СВО несов",
                "Сироты совер-ние", "Сироты несовер-ние", "Сироты академ", "Сироты постинтернат",
                "Сироты гособеспечение", "Сироты опека", "Сироты питание все", "Сироты питание ПОО",
                "Сироты питание компенсация", "Сироты питание ПОО+компенсация", "КДН", "ПДН", "Внутр_учет",
                "Самовольный уход", "СОП",
            }));
  const Table& studying = *lists.find("Обучается");
  // A list keeps the full set of columns, not just the one that selected its students.
  EXPECT_EQ(studying.column_names(), kColumns);
  ASSERT_EQ(studying.row_count(), 2u);
  // Checked in a list selected by study status, so the cleaning must reach columns that have no
  // part in choosing the rows.
  EXPECT_EQ(studying.at(0, "Статус_КДН").to_text(), "");
  EXPECT_EQ(studying.at(1, "Статус_ПДН").to_text(), "");
}

}  // namespace
}  // namespace tarvena
