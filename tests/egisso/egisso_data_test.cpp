// The benefit lists, their checks, the parameters workbook and the join with it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "reports/egisso_data.h"
#include "support/test_support.h"
#include "table/writers.h"

namespace tarvena::egisso {
namespace {

using testing::TempDir;

std::vector<std::string> texts(const std::vector<Cell>& cells) { return testing::cell_texts(cells); }

// A general table as the run hands it over: empty cells as "", dates as «DD.MM.YYYY».
using Person = std::map<std::string, std::string>;

// The order matters, because find_cols_benefits goes by it. Status, requisite and date follow one
// another for Проезд and again for Уровень_здоровья, so this header gives two triples.
// Дата_рождения and Дата_выдачи_паспорта belong to no such group and give none.
const std::vector<std::string> kGeneralColumns = {
    "Файл", "Группа", "ФИО", "СНИЛС", "Пол", "Дата_рождения", "Серия_паспорта", "Номер_паспорта",
    "Дата_выдачи_паспорта", "Кем_выдан", "Статус_Проезд", "Реквизит_Проезд", "Дата_окончания_Проезд",
    "Статус_Уровень_здоровья", "Реквизит_Уровень_здоровья", "Дата_Уровень_здоровья", "Фамилия", "Имя", "Отчество"};

// Each value here passes its check, so a test that changes one field sees the effect of that field
// alone. No benefit column is set; general_of turns those into "", which means no benefit. The
// default СНИЛС has eleven digits and no leading zero, so it comes out of the checks as the number
// 12345678901.
Person person(const std::string& surname, const std::string& snils = "123-456-789 01") {
  return {{"Файл", "Группа 1"},           {"Группа", "ИСП-21"},     {"ФИО", surname + " Иван Иванович"},
          {"СНИЛС", snils},               {"Пол", "М"},             {"Дата_рождения", "14.03.2006"},
          {"Серия_паспорта", "4510"},     {"Номер_паспорта", "123456"}, {"Дата_выдачи_паспорта", "20.03.2020"},
          {"Кем_выдан", "ГУ МВД"},        {"Фамилия", surname},     {"Имя", "Иван"},
          {"Отчество", "Иванович"}};
}

// Goes by the columns, not by the person: a column the person has no value for becomes "", and a
// value that has no column is dropped without a word. The test of a missing personal column relies
// on the second.
Table general_of(const std::vector<Person>& people, const std::vector<std::string>& columns = kGeneralColumns) {
  Table t(columns);
  for (const auto& p : people) {
    std::vector<Cell> row;
    for (const auto& c : columns) {
      auto it = p.find(c);
      row.emplace_back(it == p.end() ? "" : it->second);
    }
    t.append_row(std::move(row));
  }
  return t;
}

// Works on its own copy of the person. An assignment through p[k] replaces a field that is there
// and adds one that is not, such as a benefit status.
Person with(Person p, const std::map<std::string, std::string>& changes) {
  for (const auto& [k, v] : changes) p[k] = v;
  return p;
}

// A triple is a status, a requisite and a date in that order, each known by a part of the column
// name. Мой_Статус_Х counts although the word does not come first, and Дата_окончания_Проезд
// serves as the date of Проезд. Питание has its date before its requisite, so it is passed over,
// and the triple after it is still found.
TEST(EgissoBenefits, TriplesAreFoundBySubstringInColumnOrder) {
  const std::vector<std::string> names = {"ФИО",         "Статус_Проезд",  "Реквизит_Проезд", "Дата_окончания_Проезд",
                                          "Статус_Питание", "Дата_Питание", "Реквизит_Питание", "Мой_Статус_Х",
                                          "Реквизит_Х",  "Дата_Х"};
  const BenefitTriples triples = find_cols_benefits(names);
  // ASSERT rather than EXPECT, because the lines below index the list and would read past its end
  // if a triple were lost.
  ASSERT_EQ(triples.size(), 2u) << "Питание has its columns in the wrong order";
  EXPECT_EQ(triples[0].first, "Статус_Проезд");
  EXPECT_EQ(triples[0].second.end_date, "Дата_окончания_Проезд");
  EXPECT_EQ(triples[1].first, "Мой_Статус_Х");
  // A status and a requisite with no date column make no triple.
  EXPECT_TRUE(find_cols_benefits({"Статус_А", "Реквизит_А"}).empty());
}

// The four students cover the ways a status can fail to count: an empty cell, the exact lower-case
// "нет", and the wordings for a healthy person. Each triple is turned into its own table, so a
// student may be a recipient in one and absent from the other, as Первов and Третьев are.
TEST(EgissoBenefits, RecipientsAreStudentsWithAStatus) {
  const Table general = general_of({
      with(person("Первов"), {{"Статус_Проезд", "Льготный"}, {"Реквизит_Проезд", "Справка 1"},
                              {"Дата_окончания_Проезд", "01.07.2025"}, {"Статус_Уровень_здоровья", "Здоров"}}),
      with(person("Второв"), {{"Статус_Проезд", "нет"}, {"Статус_Уровень_здоровья", "Практически здорова"}}),
      with(person("Третьев"), {{"Статус_Проезд", "Нет"}, {"Статус_Уровень_здоровья", "Инвалид"}}),
      with(person("Четвертов"), {{"Статус_Уровень_здоровья", "нет"}}),
  });
  const auto triples = find_cols_benefits(general.column_names());
  // Both triples are used by index below, Проезд first and Уровень_здоровья second, as in the
  // header.
  ASSERT_EQ(triples.size(), 2u);
  const std::vector<std::string> personal = {"Файл", "СНИЛС", "Фамилия", "Имя", "Отчество", "Пол", "Дата_рождения",
                                             "Серия_паспорта", "Номер_паспорта", "Дата_выдачи_паспорта", "Кем_выдан"};

  // The triple's key is the status column name and its value holds the columns of requisite and
  // date. Второв drops out by "нет" and Четвертов by an empty status, which leaves two rows in
  // table order.
  const Table travel = add_cols_pers_data(general, triples[0].second, personal, triples[0].first);
  EXPECT_EQ(travel.column_names(), benefit_row_columns());
  EXPECT_EQ(texts(travel.cells("Фамилия")), (std::vector<std::string>{"Первов", "Третьев"}))
      << "\"нет\" is no benefit, \"Нет\" is a category";
  // The benefit is the status column without "Статус_". The parameters get the same short form,
  // and the join compares the two.
  EXPECT_EQ(travel.at(0, "Льгота"), Cell("Проезд"));
  EXPECT_EQ(travel.at(0, "Реквизиты"), Cell("Справка 1"));
  EXPECT_EQ(travel.at(0, "Дата окончания льготы"), Cell("01.07.2025"));
  // The general table has no source for this column, so it holds an empty cell, not the text "".
  EXPECT_TRUE(travel.at(0, "Тип документа").is_empty());

  const Table health = add_cols_pers_data(general, triples[1].second, personal, triples[1].first);
  // "Здоров" and "Практически здорова" are both filtered out, the empty status belongs to nobody
  // here, and "нет" drops Четвертов, so one student of four is left.
  EXPECT_EQ(texts(health.cells("Статус льготы")), (std::vector<std::string>{"Инвалид"}))
      << "healthy students in any wording are no recipients";
  EXPECT_EQ(health.at(0, "Льгота"), Cell("Уровень_здоровья"));
}

// A personal column that the table lacks does not stop the run. Its cells get a sentence naming
// the column, that sentence fails the field's own check, and so each row lands in the errors with
// the column name in view.
TEST(EgissoBenefits, MissingPersonalColumnIsNamedAndRejected) {
  auto columns = kGeneralColumns;
  columns.erase(std::find(columns.begin(), columns.end(), "Серия_паспорта"));
  // The person still carries Серия_паспорта, but general_of drops it because the column is gone.
  const Table general = general_of({with(person("Первов"), {{"Статус_Проезд", "Льготный"}})}, columns);
  const CheckedRows lists = collect_benefit_rows(general);
  EXPECT_TRUE(lists.clean.empty());
  ASSERT_EQ(lists.errors.row_count(), 1u);
  // The quoted value is "В исходном файле не найдена колонка с названием Серия_паспорта" with each
  // space spelled out as "Пробельный символ", which is how the checks show spaces in a rejected
  // cell.
  EXPECT_EQ(lists.errors.at(0, "Серия_паспорта"),
            Cell(std::string(
                     "Ошибка: Серия паспорта должна состоять из 4 цифр без пробелов, например 0343. В ячейке указано - ") +
                 "ВПробельный символисходномПробельный символфайлеПробельный символнеПробельный символнайденаПробельный "
                 "символколонкаПробельный символсПробельный символназваниемПробельный символСерия_паспорта"));
}

// Each case changes one field of a good row. Digits are counted without dashes and spaces, so
// "123-456-789 01" has eleven and "123-456-789 0" has ten. Accepted digits become a number, except
// that a leading zero keeps them text: 4510 is a number, but "0343" as a number would turn into
// 343.
TEST(EgissoBenefits, FieldChecks) {
  struct Case {
    const char* column;
    const char* value;
    Cell expected;
  } cases[] = {
      {"СНИЛС", "123-456-789 01", Cell::of_int(12345678901)},
      {"СНИЛС", "012-345-678 90", Cell("01234567890")},
      {"СНИЛС", "", Cell("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 0 цифр(ы). В ячейке указано - ")},
      {"СНИЛС", "123-456-789 0", Cell("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 10 цифр(ы). В ячейке указано - 123-456-789 0")},
      {"Фамилия", "Петрова-Водкина", Cell("Петрова-Водкина")},
      {"Имя", "Анна Мария", Cell("Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и "
                                 "дефис. В ячейке указано - АннаПробельный символМария")},
      {"Отчество", "Не найдено отчество",
       Cell("Ошибка: ФИО должно начинаться с большой буквы и содержать только буквы кириллицы и дефис. В ячейке "
            "указано - НеПробельный символнайденоПробельный символотчество")},
      {"Пол", "м", Cell("Ошибка: Допустимые значения М и Ж. В ячейке указано м")},
      {"Дата_рождения", "14.3.2006",
       Cell("Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - 14.3.2006")},
      {"Дата_выдачи_паспорта", "", Cell("Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - ")},
      {"Серия_паспорта", "0343", Cell("0343")},
      {"Серия_паспорта", "4510", Cell::of_int(4510)},
      {"Серия_паспорта", "45 10", Cell("Ошибка: Серия паспорта должна состоять из 4 цифр без пробелов, например 0343. В "
                                       "ячейке указано - 45Пробельный символ10")},
      {"Номер_паспорта", "012345", Cell("012345")},
      {"Номер_паспорта", "", Cell("Ошибка: Номер паспорта должен состоять из 6 цифр без пробелов, например 420343. В "
                                  "ячейке указано - ")},
  };
  for (const auto& c : cases) {
    // A status is set in every case, because a student without one would reach neither list.
    const Table general = general_of({with(person("Первов"), {{"Статус_Проезд", "Льготный"}, {c.column, c.value}})});
    const CheckedRows lists = collect_benefit_rows(general);
    // The expected cell tells which list the row belongs to: a number is an accepted value, a text
    // is one unless it contains "Ошибка". The kind is tested first, so as_text is called on text
    // cells alone.
    const bool accepted = !c.expected.is_text() || c.expected.as_text().find("Ошибка") == std::string::npos;
    const Table& list = accepted ? lists.clean : lists.errors;
    ASSERT_EQ(list.row_count(), 1u) << c.column << " " << c.value;
    EXPECT_EQ(list.at(0, c.column), c.expected) << c.column << " " << c.value;
    // One bad field moves the whole row to the errors, and a row must not appear in both lists.
    EXPECT_TRUE((accepted ? lists.errors : lists.clean).empty()) << c.column << " " << c.value;
  }
}

// Rows are made benefit by benefit, with the students in table order inside each. So the clean
// list reads Второв, Третьев for Проезд and then Второв again for Уровень_здоровья, not student by
// student. Первов has two benefits and therefore two error rows.
TEST(EgissoBenefits, EmptySnilsFailsInEveryBenefitAndListsKeepTheirOrder) {
  const Table general = general_of({
      with(person("Первов", ""), {{"Статус_Проезд", "Льготный"}, {"Статус_Уровень_здоровья", "Инвалид"}}),
      with(person("Второв"), {{"Статус_Проезд", "Льготный"}, {"Статус_Уровень_здоровья", "ОВЗ"}}),
      with(person("Третьев"), {{"Статус_Проезд", "Льготный"}}),
  });
  const CheckedRows lists = collect_benefit_rows(general);
  EXPECT_EQ(texts(lists.errors.cells("Фамилия")), (std::vector<std::string>{"Первов", "Первов"}));
  EXPECT_EQ(texts(lists.errors.cells("Льгота")), (std::vector<std::string>{"Проезд", "Уровень_здоровья"}));
  EXPECT_EQ(texts(lists.clean.cells("Фамилия")), (std::vector<std::string>{"Второв", "Третьев", "Второв"}));
  EXPECT_EQ(lists.clean.column_names(), benefit_row_columns());
}

// Статус_Учёба has no requisite or date column, so it is no benefit. Even the empty СНИЛС is not
// reported, since checks are made on benefit rows and there are none. The clean list still has its
// full header, which later steps can rely on.
TEST(EgissoBenefits, TableWithoutTriplesGivesEmptyLists) {
  Table general(std::vector<std::string>{"Файл", "ФИО", "СНИЛС", "Статус_Учёба"});
  general.append_row({Cell("Группа 1"), Cell("Иванов Иван Иванович"), Cell(""), Cell("Обучается")});
  const CheckedRows lists = collect_benefit_rows(general);
  EXPECT_TRUE(lists.clean.empty());
  EXPECT_TRUE(lists.errors.empty());
  EXPECT_EQ(lists.clean.column_names(), benefit_row_columns());
}

// A comma is not turned into a point: "1,5" gives an empty cell, as do trailing words, a lone
// point and "nan". Spaces around the number are allowed, and so is an exponent. A whole number
// such as "2" is accepted too, but as the real 2.0.
TEST(EgissoParameters, AmountsNeedADecimalPoint) {
  struct Case {
    Cell in;
    Cell out;
  } cases[] = {
      {Cell("1.5"), Cell::of_real(1.5)}, {Cell("1,5"), Cell()},       {Cell("2"), Cell::of_real(2)},
      {Cell(" 3.25 "), Cell::of_real(3.25)}, {Cell("-0.5"), Cell::of_real(-0.5)}, {Cell(""), Cell()},
      {Cell("1.5 руб"), Cell()},          {Cell("."), Cell()},         {Cell(), Cell()},
      {Cell("nan"), Cell()},              {Cell("1e3"), Cell::of_real(1000)},
  };
  for (const auto& c : cases) {
    const Cell out = replace_point(c.in);
    // The kind is compared by itself, so an integer 2 in place of the real 2.0 fails here however
    // cells of different kinds compare.
    EXPECT_EQ(out.kind(), c.out.kind()) << c.in.to_text();
    EXPECT_EQ(out, c.out) << c.in.to_text();
  }
}

// A parameters workbook with the required columns (some left out on request) and the rows given.
void write_parameters(const std::filesystem::path& file, const std::vector<std::map<std::string, Cell>>& rows,
                      const std::vector<std::string>& left_out = {}, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> columns;
  for (const auto& name : required_parameter_columns()) {
    // Dropping names while walking the required list keeps the remaining columns in their required
    // order.
    if (std::find(left_out.begin(), left_out.end(), name) == left_out.end()) columns.push_back(name);
  }
  columns.insert(columns.end(), extra.begin(), extra.end());
  Table sheet(columns);
  for (const auto& row : rows) {
    std::vector<Cell> cells;
    for (const auto& c : columns) {
      auto it = row.find(c);
      // An absent value becomes an empty cell here, unlike in general_of, because this table goes
      // into a workbook where blank cells are the usual case.
      cells.push_back(it == row.end() ? Cell() : it->second);
    }
    sheet.append_row(std::move(cells));
  }
  SheetMap map;
  map.set("Параметры", sheet);
  // A second sheet with an unrelated column shows that the first one is read.
  map.set("Второй", Table({"x"}));
  auto workbook = write_df_to_excel_report_zolk(map, false);
  // The parameters are found by sheet position, so no sheet named "Sheet" may stay beside the two
  // set above.
  del_sheet(workbook, {"Sheet"});
  workbook.save(file);
}

// Fills four cells, enough for the row to be kept. A row with two filled cells is dropped as
// nearly empty.
std::map<std::string, Cell> parameter_row(const std::string& column, const std::string& category) {
  return {{"Название колонки с льготой", Cell(column)}, {"Наименование категории", Cell(category)},
          {"LMSZID", Cell("lmsz")}, {"categoryID", Cell("cat")}};
}

TEST(EgissoParameters, RowsAreFilledConvertedAndChecked) {
  TempDir dir;
  const auto file = dir / "Параметры.xlsx";
  auto first = parameter_row("Статус_Проезд", "Льготный");
  first["decision_date"] = Cell(DateTime::from_date(2024, 9, 2));
  first["dateStart"] = Cell("01.09.2024");
  first["dateFinish"] = Cell("31.02.2024");
  first["amount"] = Cell("1.5");
  first["equivalentAmount"] = Cell("1,5");
  // The benefit column is blank, but three other cells are filled, so this row is kept long enough
  // to be reported.
  auto unnamed = parameter_row("", "");
  unnamed["comment"] = Cell("без льготы");
  write_parameters(file, {first,
                          {{"LMSZID", Cell("почти пустая")}, {"comment", Cell("строка")}},  // two cells: dropped
                          parameter_row("Статус_Питание", "Питание"), unnamed});
  const Parameters params = extract_parameters_egisso(file.string(), kGeneralColumns);

  ASSERT_EQ(params.errors.size(), 2u);
  const Table& errors = params.errors.table();
  EXPECT_EQ(texts(errors.cells("Название файла")), (std::vector<std::string>{file.string(), file.string()}));
  // The sheet is described by its position, not by its real name "Параметры".
  EXPECT_EQ(errors.at(0, "Название листа"), Cell("Первый лист по порядку"));
  EXPECT_EQ(errors.at(0, "Значение ошибки"), Cell("Статус_Питание"));
  EXPECT_EQ(errors.at(0, "Описание ошибки"),
            Cell("Колонка Статус_Питание на строке 4 в файле с параметрами ЕГИССО отсутствует в эталонном файле. "
                 "Параметры в данной строке не будут обрабатываться"));
  EXPECT_EQ(errors.at(1, "Значение ошибки"), Cell("Не заполнено"));

  ASSERT_EQ(params.rows.row_count(), 1u);
  EXPECT_EQ(params.rows.column_names(), required_parameter_columns());
  // "Статус_" is cut off here so that the value equals Льгота in the benefit rows.
  EXPECT_EQ(params.rows.at(0, "Название колонки с льготой"), Cell("Проезд"));
  // A date cell and a text date end up in the same "ДД.ММ.ГГГГ" text.
  EXPECT_EQ(params.rows.at(0, "decision_date"), Cell("02.09.2024"));
  EXPECT_EQ(params.rows.at(0, "dateStart"), Cell("01.09.2024"));
  EXPECT_TRUE(params.rows.at(0, "dateFinish").is_empty()) << "an impossible date is emptied";
  EXPECT_EQ(params.rows.at(0, "amount"), Cell::of_real(1.5));
  EXPECT_TRUE(params.rows.at(0, "equivalentAmount").is_empty());
  EXPECT_EQ(params.rows.at(0, "LMSZID"), Cell("lmsz"));
}

// Both failures come back as one row in the errors and an empty parameter list. Nothing is thrown
// to the caller, which can then go on with the personal data alone.
TEST(EgissoParameters, MissingColumnsOrADamagedFileGiveOneProblemAndNoRows) {
  TempDir dir;
  write_parameters(dir / "Без колонки.xlsx", {parameter_row("Статус_Проезд", "Льготный")}, {"equivalentAmount"});
  const Parameters missing = extract_parameters_egisso((dir / "Без колонки.xlsx").string(), kGeneralColumns);
  EXPECT_TRUE(missing.rows.empty());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors.table().at(0, "Значение ошибки"), Cell("equivalentAmount"));
  EXPECT_EQ(missing.errors.table().at(0, "Описание ошибки"),
            Cell("В файле на указанном листе не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! "));

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read.
  std::ofstream(dir / "Испорчен.xlsx") << "not a workbook";
  const Parameters broken = extract_parameters_egisso((dir / "Испорчен.xlsx").string(), kGeneralColumns);
  EXPECT_TRUE(broken.rows.empty());
  ASSERT_EQ(broken.errors.size(), 1u);
  EXPECT_EQ(broken.errors.table().at(0, "Описание ошибки"), Cell("Не удалось обработать файл."));
}

// Builds rows in the form the extraction returns, with "Статус_" already gone. Values go by
// position in the required columns, and the last ones may be left out: the eighth value of the L4
// row below is its decision_date.
Table parameters_of(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& extra = {}) {
  auto columns = required_parameter_columns();
  columns.insert(columns.end(), extra.begin(), extra.end());
  Table t(columns);
  for (const auto& r : rows) {
    std::vector<Cell> cells;
    for (const auto& v : r) cells.emplace_back(v);
    t.append_row(std::move(cells));
  }
  return t;
}

// Rows match when benefit and category are both equal as exact text. Первов and Третьев each meet
// two parameter rows for Проезд, and Третьев one more for his health status, so 2 + 2 + 1 gives
// five upload rows. "льготный" in lower case matches nothing.
TEST(EgissoJoin, ExactKeysBothSidesUnmatchedAndRepeatsTakenOncePerParameter) {
  const Table general = general_of({
      with(person("Первов"), {{"Файл", "Группа 2"}, {"Статус_Проезд", "Льготный"}, {"Реквизит_Проезд", "Справка 1"}}),
      with(person("Второв"), {{"Статус_Проезд", "льготный"}}),
      with(person("Третьев"), {{"Статус_Проезд", "Льготный"}, {"Статус_Уровень_здоровья", "Инвалид"}}),
  });
  // Two parameter rows for (Проезд, Льготный), one for a category nobody has.
  const Table params = parameters_of({{"Проезд", "Льготный", "L1", "C1"},
                                      {"Проезд", "Сирота", "L2", "C2"},
                                      {"Проезд", "Льготный", "L3", "C3"},
                                      {"Уровень_здоровья", "Инвалид", "L4", "C4", "", "", "", "01.09.2024"}},
                                     {"Примечание"});
  const JoinedRows joined = join_with_parameters(collect_benefit_rows(general).clean, params);

  EXPECT_EQ(joined.upload.column_names(), upload_row_columns());
  // The order follows the recipients, and for each recipient the parameter rows in their own
  // order: L1, L3, then L1, L3, L4.
  EXPECT_EQ(texts(joined.upload.cells("FamilyName_recip")),
            (std::vector<std::string>{"Первов", "Первов", "Третьев", "Третьев", "Третьев"}));
  EXPECT_EQ(texts(joined.upload.cells("LMSZID")), (std::vector<std::string>{"L1", "L3", "L1", "L3", "L4"}));
  EXPECT_EQ(joined.upload.at(0, "RecType"), Cell("Fact"));
  EXPECT_EQ(joined.upload.at(4, "doctype_recip"), Cell("03"));
  EXPECT_EQ(joined.upload.at(0, "SNILS_recip"), Cell::of_int(12345678901));
  EXPECT_EQ(joined.upload.at(0, "Реквизиты"), Cell("Справка 1"));
  EXPECT_EQ(joined.upload.at(4, "decision_date"), Cell("01.09.2024"));
  // Upload columns with no source in either table stay empty.
  EXPECT_TRUE(joined.upload.at(0, "assignmentFactUuid").is_empty());
  EXPECT_TRUE(joined.upload.at(0, "SNILS_reason").is_empty());

  auto recipient_columns = benefit_row_columns();
  for (const char* extra : {"decision_date", "dateStart", "dateFinish", "Примечание"}) recipient_columns.push_back(extra);
  // An unmatched recipient keeps the benefit columns and gets the date columns and the extra
  // column of the parameters after them.
  EXPECT_EQ(joined.recipients_without_params.column_names(), recipient_columns);
  EXPECT_EQ(texts(joined.recipients_without_params.cells("Фамилия")), (std::vector<std::string>{"Второв"}))
      << "the join compares the exact text";
  EXPECT_EQ(texts(joined.params_without_recipients.cells("LMSZID")), (std::vector<std::string>{"L2"}));
  EXPECT_EQ(joined.params_without_recipients.column_names(), params.column_names());

  // Print rows: numbered in upload order, then ordered by group (the file name).
  EXPECT_EQ(joined.print.column_names(), print_row_columns());
  EXPECT_EQ(texts(joined.print.cells("Группа")),
            (std::vector<std::string>{"Группа 1", "Группа 1", "Группа 1", "Группа 2", "Группа 2"}));
  // Numbers are given before sorting and are not renewed. Первов has 1 and 2, but his Группа 2
  // sorts last, so the column reads 3, 4, 5, 1, 2. Rows of one group keep their upload order.
  EXPECT_EQ(texts(joined.print.cells("№ п/п")), (std::vector<std::string>{"3", "4", "5", "1", "2"}));
  EXPECT_EQ(joined.print.at(0, "ФИО"), Cell("Третьев Иван Иванович"));
  EXPECT_EQ(joined.print.at(3, "Справка"), Cell("Справка 1"));
}

}  // namespace
}  // namespace tarvena::egisso
