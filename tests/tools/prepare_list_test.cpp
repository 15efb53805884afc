// List preparation: the column kinds, its own cell rules, and the tab end to end on small
// lists written to disk, with every workbook it writes read back.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "check_workbooks/workbook_probe.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/test_support.h"
#include "rules/cells/passport.h"
#include "tools/column_conversion.h"
#include "tools/prepare_list.h"
#include "tools/prepare_list_rules.h"
#include "tools/tools_fixtures.h"

namespace tarvena::tools {
namespace {

namespace fs = std::filesystem;
using testing::CellRows;
using testing::TextRows;
using testing::sheet_texts;
using K = ColumnKind;

// A header can give several kinds, one or none. The combined passport header yields its own kind
// alone and not the separate series and number kinds as well. "Дата выдачи паспорта" is just a
// date, since the passport kinds also need the word for series or number.
TEST(PrepareListKinds, HeadersNameTheRules) {
  const std::vector<std::pair<std::string, std::vector<ColumnKind>>> cases = {
      {"Дата рождения", {K::Date}},
      {"Фамилия Имя Отчество", {K::Name}},
      {"ФИО студента", {K::Name}},
      {"Наименование", {}},
      {"СНИЛС", {K::Snils}},
      {"ИНН", {K::Inn}},
      {"Серия и номер паспорта", {K::PassportSeriesAndNumber}},
      {"Номер паспорта", {K::PassportNumber}},
      {"Паспорт: серия", {K::PassportSeries}},
      {"Серия\nпаспорта", {}},  // the two words must meet within one line
      {"Дата выдачи паспорта", {K::Date}},
      {"Код подразделения", {K::SubdivisionCode}},
      {"Телефон", {K::Phone}},
      {"Электронная почта", {K::Email}},
      {"Адрес электронной почты", {}},  // "почты" is not "почта"
      {"e-mail", {K::Email}},
      {"E-mail", {}},  // as written
      {"Дата и телефон", {K::Date, K::Phone}},
  };
  for (const auto& [header, kinds] : cases) EXPECT_EQ(column_kinds(header), kinds) << header;
}

// A rule never throws for these cells: it returns either the tidied value or a text that says what
// is wrong. The opening "Ошибка" matters, because the error workbook and the painting of rows go
// by it; an empty subdivision code gives "Не заполнено" without it and so counts as no error.
TEST(PrepareListRules, ColumnRulesOnTheirCells) {
  using Rule = Cell (*)(Cell);
  struct Case {
    std::string label;
    // One signature for the rules lets those of tools and of rules share this table.
    Rule rule;
    Cell cell;
    std::string expected;  // "" for an empty cell
  };
  // Passport digits are regrouped as four and six whatever the blanks were, so " 44 23 232218" and
  // the number 4423232218 both give "4423 232218", while "4423 23221" has nine digits and is
  // quoted in its error. A name gets a capital at the start of each word between blanks; a hyphen
  // starts no new word, hence "Петрова-водкина". Cleaning turns a run of blanks or tabs into one
  // blank and trims the ends, a no-break space included.
  const std::vector<Case> cases = {
      {"INN with blanks", check_inn, Cell("12 34 56 78 90 12"), "123456789012"},
      {"INN of a company", check_inn, Cell("1234567890"), "Ошибка: (ИНН физлица состоит из 12 цифр)- 1234567890 -10 цифр"},
      {"INN empty", check_inn, Cell(), "Ошибка: Не заполнено"},
      {"code", check_code_passport, Cell("123456"), "123-456"},
      {"code with dash", check_code_passport, Cell("123-456"), "123-456"},
      {"code empty is no error", check_code_passport, Cell(), "Не заполнено"},
      {"code short", check_code_passport, Cell("12345"),
       "Ошибка: в коде подразделения должно быть 6 цифр в формате XXX-XXX - 12345"},
      {"passport series and number", rules::check_series_and_number_passport, Cell("4423 232218"), "4423 232218"},
      {"passport series and number run together", rules::check_series_and_number_passport, Cell(" 44 23 232218"),
       "4423 232218"},
      {"passport series and number as a number", rules::check_series_and_number_passport,
       Cell::of_int(4423232218), "4423 232218"},
      {"passport series and number short", rules::check_series_and_number_passport, Cell("4423 23221"),
       "Ошибка: в серии и номере паспорта должно быть 10 цифр - 4423 23221"},
      {"passport series and number empty", rules::check_series_and_number_passport, Cell(), "Ошибка: Не заполнено"},
      {"phone", check_phone_number, Cell("+7 (900) 123-45-67"), "79001234567"},
      {"phone empty", check_phone_number, Cell(), "Ошибка: Не заполнено"},
      {"e-mail", check_email, Cell(" ivanov @ mail.ru"), "ivanov@mail.ru"},
      {"e-mail empty", check_email, Cell(), "Ошибка: Не заполнено"},
      {"name", check_name, Cell("ИВАНОВ иван"), "Иванов Иван"},
      {"double name", check_name, Cell("петрова-водкина"), "Петрова-водкина"},
      {"name not filled", check_name, Cell("Не заполнено"), "Не заполнено"},
      {"name empty", check_name, Cell(), "Ошибка: Не заполнено"},
      {"cleaning", clean_cell, Cell("  Иванов \t  Иван  "), "Иванов Иван"},
      {"cleaning to nothing", clean_cell, Cell("   "), ""},
      {"clean already", clean_cell, Cell("Иванов Иван"), "Иванов Иван"},
      {"inner tab", clean_cell, Cell("Иванов\tИван"), "Иванов Иван"},
      {"no-break space at the end", clean_cell, Cell("Иванов\u00A0"), "Иванов"},
  };
  for (const auto& c : cases) {
    const Cell out = c.rule(c.cell);
    // An empty cell and an empty text both read as "" here, so "cleaning to nothing" accepts
    // either.
    EXPECT_EQ(out.is_empty() ? "" : out.to_text(), c.expected) << c.label;
  }
}

// ---- The tab end to end ----------------------------------------------------------------

constexpr std::string_view kStamp = "12_30_00";

// What a user would notice after a run: the messages in order and the sorted names in the output
// folder.
struct Outcome {
  std::vector<Message> messages;
  std::vector<std::string> files;
};

std::vector<std::string> file_names(const fs::path& folder) {
  std::vector<std::string> names;
  // directory_iterator throws on a folder that does not exist, and FailuresAndTheirMessages runs
  // the tab with such a folder.
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(to_utf8(entry.path().filename()));
  // Directory order is unspecified, so the names are sorted. The order is by bytes: "Дубли по…"
  // comes before "Дубликаты…" because a blank sorts before a letter, and the expected lists follow
  // that.
  std::sort(names.begin(), names.end());
  return names;
}

// Goes through the handler looked up by its name, with the inputs under the keys the tab uses. The
// columns entry matters when several is set; runs without that box leave it empty and still
// succeed. The reporter is new for each call, but the files are whatever the folder holds
// afterwards, so a test that runs twice has to clear the folder or allow for the earlier results.
Outcome run_tab(const fs::path& data, const fs::path& out, bool duplicates, bool mixing, bool several,
            std::string columns = "") {
  run::TabInput input;
  input.selections["data_file"] = data.string();
  input.selections["out_folder"] = out.string();
  input.checks["duplicates_per_column"] = duplicates;
  input.checks["mixing"] = mixing;
  input.checks["duplicates_by_columns"] = several;
  input.entries["columns"] = std::move(columns);
  CollectingReporter reporter;
  run::run_handler(run::find_handler("prepare_list"), input, reporter);
  return {reporter.messages(), file_names(out)};
}

// Builds an expected message; the default title fits most outcomes, and the few that use another
// one pass it.
Message message(MessageKind kind, std::string text, std::string_view title = kDefaultTitle) {
  return {kind, std::string(title), std::move(text)};
}

class PrepareListTab : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so it is reset before being pointed at this test's own
  // error.log. The output folder has to exist, as the tab refuses a missing one.
  void SetUp() override {
    fs::create_directory(dir_ / "out");
    log::reset_for_tests();
    log::configure(dir_ / "error.log");
  }
  // Runs before the members are destroyed, so the log is reset while its temporary folder is still
  // there.
  void TearDown() override { log::reset_for_tests(); }
  fs::path out() const { return dir_ / "out"; }
  // Writes the list to one fixed path, so a second call replaces the first list and a path
  // returned earlier then leads to the new content.
  fs::path list(const std::vector<std::string>& header, const CellRows& rows) {
    // Starts with one empty row, which the loop fills with the header.
    CellRows all = {{}};
    for (const auto& name : header) all[0].push_back(Cell(name));
    all.insert(all.end(), rows.begin(), rows.end());
    const fs::path file = dir_ / to_path("Список группы.xlsx");
    // The second sheet is there to be ignored: the expected results hold nothing of it.
    testing::make_workbook(file, {{"Лист", all}, {"Второй", {{Cell("не читается")}}}});
    return file;
  }
  // Resets the log before reading its file, and so leaves it unconfigured. A test that runs the
  // tab again and asks once more must call log::configure in between.
  bool failure_recorded() const {
    log::reset_for_tests();
    return testing::read_file(dir_ / "error.log").find("ERROR") != std::string::npos;
  }
  fs::path file(std::string_view name) const { return out() / to_path(name); }

  testing::TempDir dir_;
  // The source of the 12_30_00 in kStamp; the two have to agree.
  FixedClockScope clock_{DateTime::from_parts({2024, 9, 1, 12, 30, 0})};
};

TEST_F(PrepareListTab, CleansTheListAndWritesEveryWorkbook) {
  const fs::path data = list({"Фамилия Имя Отчество", "Дата рождения", "СНИЛС", "ИНН", "Серия и номер паспорта",
                              "Телефон", "Наименование", "Код подразделения"},
                             {
                                 {Cell("  ИВАНОВ   иван "), Cell("01.02.2005"), Cell("12345678901"),
                                  Cell("12 34 56 78 90 12"), Cell("8101 123456"), Cell("+7 (900) 123-45-67"),
                                  Cell("ооо  РОМАШКА"), Cell("123456")},
                                 {Cell("Петров Пётр"), Cell("2005-02-03"), Cell(), Cell("1234567890"),
                                  Cell("810112345"), Cell(), Cell("Рoмашка"), Cell()},
                                 {Cell("иванов иван"), Cell("01.02.2005"), Cell("123-456-789 01"), Cell(),
                                  Cell("8101 123456"), Cell("89001234567"), Cell("ООО"), Cell("123-456")},
                             });
  // Every box is on, and the several-columns check takes the name and the birth date.
  const Outcome run = run_tab(data, out(), true, true, true, "1,2");
  EXPECT_EQ(run.messages, std::vector<Message>{message(MessageKind::Info, "Данные успешно обработаны")});
  const std::string s(kStamp);
  // Five of the six names carry the time. The error workbook does not, so a later run on the same
  // list writes to the same name.
  EXPECT_EQ(run.files, (std::vector<std::string>{"Дубли по нескольким колонкам " + s + ".xlsx",
                                                 "Дубликаты в каждой колонке " + s + ".xlsx", "Количество " + s + ".xlsx",
                                                 "Обработанный Список группы " + s + ".xlsx",
                                                 "Ошибки Список группы.xlsx",
                                                 "Смешения русских и английских букв в словах " + s + ".xlsx"}));

  const fs::path processed = file("Обработанный Список группы " + s + ".xlsx");
  EXPECT_EQ(list_sheets(processed), std::vector<std::string>{"Лист1"});
  const TextRows rows = sheet_texts(processed, "Лист1");
  // A header and three rows; the checks below index up to rows[3].
  ASSERT_EQ(rows.size(), 4u);
  // A combined passport column is read as a series followed by a number.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Иванов Иван", "01.02.2005", "123-456-789 01", "123456789012",
                                               "8101 123456", "79001234567", "ооо РОМАШКА", "123-456"}));
  // Nine digits instead of ten: the cell keeps the value inside the error text, so it can be found
  // and corrected.
  EXPECT_EQ(rows[2][4], "Ошибка: в серии и номере паспорта должно быть 10 цифр - 810112345");
  EXPECT_EQ(rows[2][2], "Не заполнено");
  EXPECT_EQ(rows[2][3], "Ошибка: (ИНН физлица состоит из 12 цифр)- 1234567890 -10 цифр");
  EXPECT_EQ(rows[2][5], "Ошибка: Не заполнено");
  // rfind with position 0 asks whether the text starts this way; what follows the colon is left
  // open.
  EXPECT_EQ(rows[2][6].rfind("Ошибка: в тексте Рoмашка найдено смешение русского и английского:", 0), 0u)
      << "the name-less column still meets the mixing rule: " << rows[2][6];
  EXPECT_EQ(rows[2][7], "Не заполнено");
  EXPECT_EQ(rows[3][3], "Ошибка: Не заполнено");

  // "Не заполнено" without "Ошибка" is no error: no SNILS or code sheet.
  EXPECT_EQ(list_sheets(file("Ошибки Список группы.xlsx")),
            (std::vector<std::string>{"ИНН", "Серия_и_номер_паспорта", "Телефон", "Наименование"}));
  // The number is the row on the source sheet, with the header as row 1, so the second data row is
  // 3. The phones in rows 2 and 4 are valid and do not appear.
  EXPECT_EQ(sheet_texts(file("Ошибки Список группы.xlsx"), "Телефон"),
            (TextRows{{"№ строки с ошибкой в исходном файле", "Телефон"}, {"3", "Ошибка: Не заполнено"}}));
  // The painting is checked where openpyxl can be used; elsewhere this part is skipped and the
  // rest still runs.
  if (testing::openpyxl_available()) {
    // One error paints the whole row, not just its cell: row 4 has nothing wrong except the empty
    // INN, yet its eight cells are all marked.
    EXPECT_EQ(testing::painted_rows(processed, "Лист1"),
              "1: - - - - - - - - / - - - - - - - -\n"
              "2: - - - - - - - - / - - - - - - - -\n"  // its passport is valid now: no error left in the row
              "3: 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 / "
              "FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000\n"
              "4: 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 00FFA500 / "
              "FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000 FF000000\n");
  }

  // Counts sheets by position; duplicates and mixing sheets by shortened names.
  EXPECT_EQ(list_sheets(file("Количество " + s + ".xlsx")),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  // Columns without mixed letters get no sheet.
  EXPECT_EQ(list_sheets(file("Смешения русских и английских букв в словах " + s + ".xlsx")),
            std::vector<std::string>{"Наименование"});
  const auto duplicate_sheets = list_sheets(file("Дубликаты в каждой колонке " + s + ".xlsx"));
  // Duplicates are looked for after cleaning: "  ИВАНОВ   иван " and "иванов иван" differ in the
  // source and are one name by then.
  EXPECT_EQ(duplicate_sheets.front(), "Фамилия_Имя_Отчество");

  // Over several columns: the rows 2 and 4 share name and date; "1" also has no other group.
  const fs::path several = file("Дубли по нескольким колонкам " + s + ".xlsx");
  // A sheet is named after the number of leading entry columns that agree, and the strictest comes
  // first: "2" needs the name and the date, "1" the name alone.
  EXPECT_EQ(list_sheets(several), (std::vector<std::string>{"2", "1"}));
  const TextRows pairs = sheet_texts(several, "2");
  ASSERT_EQ(pairs.size(), 3u) << "the closing separator row holds nothing to read back";
  EXPECT_EQ(std::vector<std::string>(pairs[0].begin(), pairs[0].begin() + 3),
            (std::vector<std::string>{"№ строки дубликата", "ID_дубликата", "Фамилия Имя Отчество"}));
  // The identifier is made of the compared values joined by underscores, and the first column is
  // the row on the source sheet.
  EXPECT_EQ(std::vector<std::string>(pairs[1].begin(), pairs[1].begin() + 3),
            (std::vector<std::string>{"2", "Иванов Иван_01.02.2005", "Иванов Иван"}));
  EXPECT_EQ(pairs[2][0], "4");
}

TEST_F(PrepareListTab, SeveralColumnsFromTheEntry) {
  // 20 columns; rows 1 and 2 agree in columns 4, 15 and 8, row 3 with them in 4 and 15 only,
  // row 4 in column 4 only; rows 5 and 6 form a second group in column 4.
  std::vector<std::string> header;
  for (int c = 1; c <= 20; ++c) header.push_back("Колонка " + std::to_string(c));
  // Column numbers start at 1, so columns 4, 15 and 8 are indexes 3, 14 and 7. The value for
  // column 1 differs in each row, which the run with "0" below depends on.
  const auto row = [](std::string c4, std::string c15, std::string c8, std::string first) {
    std::vector<Cell> cells(20);
    cells[0] = Cell(first);
    cells[3] = Cell(c4);
    cells[14] = Cell(c15);
    cells[7] = Cell(c8);
    return cells;
  };
  const fs::path data =
      list(header, {row("а", "б", "в", "1"), row("а", "б", "в", "2"), row("а", "б", "г", "3"), row("а", "д", "е", "4"),
                    row("ж", "з", "и", "5"), row("ж", "к", "л", "6")});
  // The order of the entry decides the grouping: sheet 1 compares column 4, sheet 2 columns 4 and
  // 15, and sheet 3 adds column 8. Sorted numbers would give other groups.
  const Outcome full = run_tab(data, out(), false, false, true, "4,15,8");
  EXPECT_EQ(full.messages.back().text, "Данные успешно обработаны");
  const fs::path several = file("Дубли по нескольким колонкам " + std::string(kStamp) + ".xlsx");
  EXPECT_EQ(list_sheets(several), (std::vector<std::string>{"3", "2", "1"}));
  // Data rows 1 and 2 are sheet rows 2 and 3, because the header takes the first.
  EXPECT_EQ(testing::texts_of(testing::read_back(several, "3"), 0), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(testing::texts_of(testing::read_back(several, "3"), 1), (std::vector<std::string>{"а_б_в", "а_б_в"}));
  EXPECT_EQ(testing::texts_of(testing::read_back(several, "2"), 1),
            (std::vector<std::string>{"а_б", "а_б", "а_б"}));
  // Groups in order of first appearance, an empty row between them.
  const TextRows single = sheet_texts(several, "1");
  std::vector<std::string> numbers, ids;
  // Starts after the header row.
  for (std::size_t row = 1; row < single.size(); ++row) {
    numbers.push_back(single[row][0]);
    ids.push_back(single[row][1]);
  }
  // Rows 2 to 5 share "а" and rows 6 and 7 share "ж"; the empty text between them is the
  // separating row.
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "4", "5", "", "6", "7"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"а", "а", "а", "а", "", "ж", "ж"}));

  // «0» is column 1, whose values all differ: no duplicates at all.
  fs::remove_all(out());
  // Clears the first run's workbooks so that they cannot satisfy the check below; the folder
  // itself must exist again for the tab to accept it.
  fs::create_directory(out());
  const Outcome first = run_tab(data, out(), false, false, true, "0");
  EXPECT_EQ(first.messages.back().text, "Данные успешно обработаны");
  // This workbook has a fixed name without the time.
  EXPECT_TRUE(fs::exists(file("Дублей не обнаружено.xlsx")));
}

// Entries of thousands of numbers: each position refines the rows' groups once, so the run
// ends at once whatever the count (it once took time in the square of the count). More
// sheets than a workbook takes are refused before anything is written, naming the limit.
TEST_F(PrepareListTab, LongColumnEntries) {
  const fs::path data = list({"Группа", "Фамилия"}, {{Cell("ПК-1"), Cell("Иванов")},
                                                     {Cell("ПК-1"), Cell("Петров")},
                                                     {Cell("ПК-2"), Cell("Сидоров")}});
  std::string entry = "1";
  // Column 1 groups the two rows of ПК-1, and the surnames of column 2 split them at the second
  // position. From there on no group is left, so 20,000 numbers still lead to the single sheet
  // "1".
  for (int i = 1; i < 20000; ++i) entry += ",2";
  const Outcome long_entry = run_tab(data, out(), false, false, true, entry);
  EXPECT_EQ(long_entry.messages.back().text, "Данные успешно обработаны");
  const fs::path several = file("Дубли по нескольким колонкам " + std::string(kStamp) + ".xlsx");
  EXPECT_EQ(list_sheets(several), (std::vector<std::string>{"1"}));
  EXPECT_EQ(testing::texts_of(testing::read_back(several, "1"), 1), (std::vector<std::string>{"ПК-1", "ПК-1"}));

  fs::remove_all(out());
  fs::create_directory(out());
  std::string same = "1";
  // Here the pair agrees at each repeated position and never splits, so each of the 4,000
  // positions would need its own sheet.
  for (int i = 1; i < 4000; ++i) same += ",1";
  const Outcome refused = run_tab(data, out(), false, false, true, same);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(refused.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(refused.messages[0].text,
            "Дубли по нескольким колонкам заняли бы 4000 листов, а в одной книге Excel их может быть не больше 252.\n"
            "Введите меньше номеров колонок.");
  // The folder was emptied just before, so an empty list shows that the refused run wrote nothing,
  // not even the processed table.
  EXPECT_TRUE(refused.files.empty());
}

TEST_F(PrepareListTab, RefusalsEndTheRunBeforeAnythingIsWritten) {
  std::vector<std::string> header;
  for (int c = 1; c <= 20; ++c) header.push_back("К" + std::to_string(c));
  const fs::path data = list(header, {{Cell("x")}});
  struct Case {
    std::string entry;
    std::string text;
  };
  // A number beyond the twenty columns has its own text; letters and an empty entry share the one
  // about missing numbers.
  const std::vector<Case> cases = {
      {"25", std::string(kNumberBeyondText)},
      {"абв", std::string(kNoNumbersText)},
      {"", std::string(kNoNumbersText)},
  };
  for (const auto& c : cases) {
    // The other two boxes are on as well, to show that a bad entry also holds back their
    // workbooks.
    const Outcome run = run_tab(data, out(), true, true, true, c.entry);
    EXPECT_EQ(run.messages, std::vector<Message>{message(MessageKind::Error, c.text)}) << c.entry;
    EXPECT_TRUE(run.files.empty()) << c.entry;
    EXPECT_TRUE(failure_recorded()) << c.entry;
    // failure_recorded has just reset the log, so the next turn needs it configured again.
    log::configure(dir_ / "error.log");
  }
}

TEST_F(PrepareListTab, TooManyColumnsForTheReportWorkbooks) {
  std::vector<std::string> header;
  // One more than the 252 sheets that the refusal in LongColumnEntries names as the limit.
  for (int c = 1; c <= 253; ++c) header.push_back("К" + std::to_string(c));
  const fs::path data = list(header, {{Cell("x")}});
  // The mixing box alone is enough for the refusal.
  const Outcome refused = run_tab(data, out(), false, true, false);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(refused.messages[0].kind, MessageKind::Error);
  // Checks that the message names the actual count of columns, without fixing its whole wording.
  EXPECT_NE(refused.messages[0].text.find("253"), std::string::npos) << refused.messages[0].text;
  EXPECT_TRUE(refused.files.empty());
  // Without those two boxes the table is processed.
  EXPECT_EQ(run_tab(data, out(), false, false, false).messages.back().text, "Данные успешно обработаны");
}

TEST_F(PrepareListTab, ListWithoutErrors) {
  const fs::path data = list({"Фамилия", "Город"}, {{Cell("Иванов"), Cell("Тверь")}, {Cell("Петров"), Cell("Тверь")}});
  const Outcome run = run_tab(data, out(), false, false, false);
  EXPECT_EQ(run.messages, std::vector<Message>{message(MessageKind::Info, "Данные успешно обработаны")});
  const std::string s(kStamp);
  // With nothing to report, the error workbook is still written, under a different first word
  // ("Ошибок" in place of "Ошибки") and with the single sheet "Sheet".
  EXPECT_EQ(run.files, (std::vector<std::string>{"Количество " + s + ".xlsx", "Обработанный Список группы " + s + ".xlsx",
                                                 "Ошибок Список группы.xlsx"}));
  EXPECT_EQ(list_sheets(file("Ошибок Список группы.xlsx")), std::vector<std::string>{"Sheet"});
  if (testing::openpyxl_available()) {
    // Neither the header nor the two rows are painted.
    EXPECT_EQ(testing::painted_rows(file("Обработанный Список группы " + s + ".xlsx"), "Лист1"),
              "1: - - / - -\n2: - - / - -\n3: - - / - -\n");
  }
}

TEST_F(PrepareListTab, AnEmptyListWarnsAndKeepsTheEarlierErrorWorkbook) {
  const fs::path data = list({"Фамилия", "Город"}, {{Cell("Иванов"), Cell("Тверь")}});
  run_tab(data, out(), false, false, false);
  const std::vector<std::string> first = file_names(out());
  // Overwrites the same file, so data now leads to a list with a header and no rows.
  list({"Фамилия", "Город"}, {});
  // Results of the second run would carry 12_31_00 and stand out as new names. With the clock
  // unmoved they would reuse the earlier names, and the comparison below could not tell.
  clock_.set(DateTime::from_parts({2024, 9, 1, 12, 31, 0}));
  const Outcome run = run_tab(data, out(), true, true, false);
  // The warning comes under the tools title, not the default one.
  EXPECT_EQ(run.messages, std::vector<Message>{message(MessageKind::Warning, std::string(kListEmptyText), kToolsTitle)});
  EXPECT_EQ(run.files, first);
}

TEST_F(PrepareListTab, FailuresAndTheirMessages) {
  // Nothing chosen: the message and a failure record.
  run::TabInput input;
  // An input without any selections, sent straight to the handler because run_tab always fills
  // them in.
  CollectingReporter reporter;
  run::run_handler(run::find_handler("prepare_list"), input, reporter);
  EXPECT_EQ(reporter.messages(), std::vector<Message>{message(MessageKind::Error,
                                                              "Выберите файл с данными и папку куда будет "
                                                              "генерироваться файл")});
  EXPECT_TRUE(failure_recorded());
  // The check after the next run expects no ERROR in this file, so the record just made must not
  // remain in it.
  log::configure(dir_ / "error.log");

  // An unreadable workbook: its own title, no record, nothing written.
  const fs::path broken = dir_ / to_path("Битый.xlsx");
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the tab opens the file.
  std::ofstream(broken) << "not a workbook";
  const Outcome unreadable = run_tab(broken, out(), true, true, false);
  EXPECT_EQ(unreadable.messages,
            std::vector<Message>{message(MessageKind::Error, std::string(kListUnreadableText),
                                         "Марила Обработка таблиц и создание документов")});
  EXPECT_TRUE(unreadable.files.empty());
  // An unreadable list is reported to the user but leaves no failure record, unlike the missing
  // selections above.
  EXPECT_FALSE(failure_recorded());
  log::configure(dir_ / "error.log");

  // A result file held by another program (here a folder of its name).
  const fs::path data = list({"Фамилия"}, {{Cell("Иванов")}});
  // A folder with the result's name makes the write fail on any platform, without a second program
  // to hold the file open.
  fs::create_directory(file("Количество " + std::string(kStamp) + ".xlsx"));
  EXPECT_EQ(run_tab(data, out(), false, false, false).messages,
            std::vector<Message>{message(MessageKind::Error, "Закройте все файлы созданные Тарвеной")});

  // A missing output folder.
  EXPECT_EQ(run_tab(data, out() / "нет", false, false, false).messages,
            std::vector<Message>{message(MessageKind::Error, std::string(kListPathProblemText))});
}

}  // namespace
}  // namespace tarvena::tools
