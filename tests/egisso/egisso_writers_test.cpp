// The four kinds of EGISSO workbook: sheets, sheet names, widths, and the printable lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "base/clock.h"
#include "base/errors.h"
#include "reports/egisso_data.h"
#include "reports/egisso_writers.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"

namespace tarvena::egisso {
namespace {

using testing::TempDir;

// Keeps calls inside these tests short by passing the cells on to the shared cell_texts helper.
std::vector<std::string> texts(const std::vector<Cell>& cells) { return testing::cell_texts(cells); }

// A benefit row: benefit, status, surname and SNILS given, the rest fixed.
std::vector<Cell> benefit_row(const std::string& benefit, const std::string& surname, Cell snils) {
  // The cells are positional and must stay in the order of benefit_row_columns(). The SNILS comes
  // in as a Cell, so a test can give it as a number, as text or as an error message.
  return {Cell(benefit), Cell("да"),  Cell("Справка"), Cell("01.07.2025"), Cell("Группа 1"), std::move(snils),
          Cell(surname), Cell("Иван"), Cell("Иванович"), Cell("М"),        Cell("14.03.2006"), Cell(),
          Cell::of_int(4510), Cell::of_int(123456), Cell("20.03.2020"), Cell("ГУ МВД")};
}

// With no rows the result still has all its columns, which the tests of empty lists depend on.
Table benefit_rows(const std::vector<std::vector<Cell>>& rows) {
  Table t(benefit_row_columns());
  for (const auto& r : rows) t.append_row(r);
  return t;
}

Table read_back(xlsx::Workbook& workbook, const TempDir& dir, const std::string& sheet) {
  // Each call saves to the same name in dir, so a test may read several sheets one after another
  // and needs no cleanup between them.
  const auto file = dir / "Книга.xlsx";
  workbook.save(file);
  ReadOptions options;
  options.sheet = sheet;
  // Typed mode keeps numbers and text apart. Without it the checks that a SNILS comes back as text
  // on one sheet and as a number on another would mean nothing.
  options.mode = ReadMode::Typed;
  return read_sheet(file, options);
}

TEST(EgissoListWriters, SheetsOfTheBenefitLists) {
  TempDir dir;
  // Only Иванов has two rows with one SNILS, so he alone belongs on "Несколько льгот". Петров's
  // SNILS is text because a number would lose its leading zero. The two long benefits differ only
  // in their last letter, which forces a clash of sheet names once they are cut.
  const Table rows = benefit_rows({
      benefit_row("Проезд", "Иванов", Cell::of_int(12345678901)),
      benefit_row("Соц стипендия", "Петров", Cell("01234567890")),
      benefit_row("Соц стипендия", "Иванов", Cell::of_int(12345678901)),
      benefit_row("Очень длинное название льготы А", "Сидоров", Cell::of_int(22233344455)),
      benefit_row("Очень длинное название льготы Б", "Сидоров", Cell::of_int(22233344456)),
  });
  xlsx::Workbook workbook = write_to_excel_pers_egisso(rows, ListForm::Clean);
  // Spaces turn into "_" and the long names are cut to 25 characters, so both would become
  // "Очень_длинное_название_ль". The second takes the suffix "_4", which matches its place as the
  // fourth benefit.
  EXPECT_EQ(workbook.sheet_names(),
            (std::vector<std::string>{"Общий список", "Несколько льгот", "Проезд", "Соц_стипендия",
                                      "Очень_длинное_название_ль", "Очень_длинное_название_ль_4"}));
  const xlsx::Worksheet& first = workbook.sheet(0);
  EXPECT_EQ(first.column_width(2), 40.0) << "C is widened for the requisites";
  // The longest text, "Очень длинное название льготы А", has 31 characters, and 31 + 2 gives 33.
  // Characters are counted, not UTF-8 bytes.
  EXPECT_EQ(first.column_width(0), 33.0) << "A fits its longest text";
  EXPECT_EQ(first.column_width(12), 16.0) << "numbers do not count, the header does";

  const Table several = read_back(workbook, dir, "Несколько льгот");
  EXPECT_EQ(texts(several.cells("Льгота")), (std::vector<std::string>{"Проезд", "Соц стипендия"}));
  // The SNILS went in as an integer, so this sheet converts it. The benefit sheet checked below
  // keeps the type each cell came with.
  EXPECT_EQ(several.at(0, "СНИЛС"), Cell("12345678901")) << "written as text";
  const Table stipend = read_back(workbook, dir, "Соц_стипендия");
  EXPECT_EQ(texts(stipend.cells("Фамилия")), (std::vector<std::string>{"Петров", "Иванов"}));
  EXPECT_EQ(stipend.at(0, "СНИЛС"), Cell("01234567890"));
  EXPECT_EQ(stipend.at(1, "СНИЛС"), Cell::of_int(12345678901));
}

TEST(EgissoListWriters, ErrorFormsGroupSameErrorsAndTakeFixedWidths) {
  TempDir dir;
  // Two different people carry this same error text in place of a SNILS, so grouping by the SNILS
  // cell puts them together.
  const Cell empty_snils("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке 0 цифр(ы). В ячейке указано - ");
  const Table rows = benefit_rows({benefit_row("Проезд", "Иванов", empty_snils),
                                   benefit_row("Проезд", "Петров", Cell::of_int(12345678901)),
                                   benefit_row("Питание", "Сидоров", empty_snils)});
  xlsx::Workbook personal = write_to_excel_pers_egisso(rows, ListForm::Errors);
  xlsx::Workbook upload = write_to_excel_full_egisso(rows, ListForm::Errors);
  // Pairs of a zero-based column index and its width, so 1 is column B. Whole maps are compared,
  // so a width set on an unlisted column fails the test too.
  const std::vector<std::pair<std::uint32_t, double>> error_set = {{1, 15}, {5, 15}, {6, 16}, {7, 16},
                                                                   {8, 16}, {10, 16}, {13, 16}, {14, 16}};
  for (std::size_t s = 0; s < personal.sheet_count(); ++s) {
    EXPECT_EQ(personal.sheet(s).column_widths(), (std::map<std::uint32_t, double>(error_set.begin(), error_set.end())))
        << personal.sheet(s).name();
  }
  // The first sheet of the upload workbook differs from the shared set in three places: A gets 15,
  // B gets 25 instead of 15, and F gets 20 instead of 15. Its second sheet uses the shared set
  // unchanged.
  EXPECT_EQ(upload.sheet(0).column_widths(),
            (std::map<std::uint32_t, double>{{0, 15}, {1, 25}, {5, 20}, {6, 16}, {7, 16}, {8, 16}, {10, 16}, {13, 16}, {14, 16}}));
  EXPECT_EQ(upload.sheet(1).column_widths(), (std::map<std::uint32_t, double>(error_set.begin(), error_set.end())));

  const Table several = read_back(personal, dir, "Несколько льгот");
  // Иванов and Сидоров match through their equal error text, although their benefits differ.
  // Петров's number occurs once, so he is left out.
  EXPECT_EQ(texts(several.cells("Фамилия")), (std::vector<std::string>{"Иванов", "Сидоров"}));
}

TEST(EgissoListWriters, EmptyListsKeepTheirHeaders) {
  TempDir dir;
  for (auto form : {ListForm::Clean, ListForm::Errors}) {
    xlsx::Workbook workbook = write_to_excel_pers_egisso(benefit_rows({}), form);
    // Benefit sheets come from the rows, so with no rows just the two fixed sheets remain.
    EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Общий список", "Несколько льгот"}));
    const Table several = read_back(workbook, dir, "Несколько льгот");
    EXPECT_EQ(several.column_names(), benefit_row_columns());
    EXPECT_TRUE(several.empty());
  }
  Table upload(upload_row_columns());
  xlsx::Workbook full = write_to_excel_full_egisso(upload, ListForm::Clean);
  EXPECT_EQ(read_back(full, dir, "Общий список").column_names(), upload_row_columns());
}

TEST(EgissoListWriters, NotFoundSheets) {
  Table recipients(benefit_row_columns());
  Table params(required_parameter_columns());
  xlsx::Workbook workbook = write_to_excel_non_find_ben_egisso(recipients, params);
  EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Получатели без льгот", "Льготы без получателей"}));
  for (std::size_t s = 0; s < 2; ++s) {
    // The widths are fixed and do not come from the content: tables with headers and no rows still
    // get them, the same on both sheets.
    EXPECT_EQ(workbook.sheet(s).column_widths(), (std::map<std::uint32_t, double>{{0, 15}, {1, 35}, {6, 15}}));
  }
}

Table print_rows(const std::vector<std::array<std::string, 3>>& rows) {
  Table t(print_row_columns());
  // Numbers run through the whole list, across groups. The group files are expected to count again
  // from 1 on each sheet.
  std::int64_t n = 0;
  for (const auto& [benefit, group, name] : rows) {
    t.append_row({Cell::of_int(++n), Cell(benefit), Cell("да"), Cell(group), Cell(name), Cell("Справка"),
                  Cell("01.07.2025")});
  }
  return t;
}

TEST(EgissoPrintWriter, GroupSheetsAndFilesWithCleanedNames) {
  TempDir dir;
  // The writer puts the time into the name of the common file, here 10:00:00 as "10_00_00". The
  // clock has to be fixed before the writer is called, or the name could not be predicted.
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 0}));
  // "ИСП 21" and "ИСП:21" are different groups that clean to the same name. "../[ЭК]" holds
  // characters that sheet names and file names treat differently.
  const Table rows = print_rows({{"Проезд", "ИСП 21", "Иванов Иван Иванович"},
                                 {"Соц стипендия", "ИСП 21", "Иванов Иван Иванович"},
                                 {"Проезд", "ИСП 21", "Петров Петр Петрович"},
                                 {"Проезд", "ИСП:21", "Сидоров Сидор Сидорович"},
                                 {"Проезд", "../[ЭК]", "Кузнецова Анна Олеговна"}});
  write_to_excel_print_group_egisso(rows, dir.path());

  const auto common = dir / "Льготники 10_00_00.xlsx";
  // In a sheet name the slash and both brackets become "_" while the dots stay, so "../[ЭК]" gives
  // "..__ЭК_". The second group that cleans to "ИСП_21" gets "_2".
  EXPECT_EQ(list_sheets(common),
            (std::vector<std::string>{"Общий список льготников", "ИСП_21", "ИСП_21_2", "..__ЭК_"}));
  ReadOptions second;
  second.sheet = "ИСП_21_2";
  // Shows that the suffixed sheet holds the rows of "ИСП:21" and that the two groups were not
  // merged.
  EXPECT_EQ(texts(read_sheet(common, second).cells("ФИО")), (std::vector<std::string>{"Сидоров Сидор Сидорович"}));

  const auto folder = dir / "Льготники по группам";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no specified order. Sorting by bytes puts "_" before the
  // Cyrillic letters, and "ИСП_21.xlsx" before "ИСП_21_1.xlsx" because "." sorts below "_".
  std::sort(files.begin(), files.end());
  // Leading dots become "_": file managers hide names that begin with a dot.
  EXPECT_EQ(files, (std::vector<std::string>{"___[ЭК].xlsx", "ИСП_21.xlsx", "ИСП_21_1.xlsx"}));

  const auto group = folder / "ИСП_21.xlsx";
  EXPECT_EQ(list_sheets(group), (std::vector<std::string>{"Общий список", "Проезд", "Соц_стипендия"}));
  const Table all = read_sheet(group);
  EXPECT_EQ(texts(all.cells("№ п/п")), (std::vector<std::string>{"1", "2", "3"}));
  ReadOptions travel;
  travel.sheet = "Проезд";
  const Table travel_rows = read_sheet(group, travel);
  // These two rows were numbers 1 and 3 in the source list, so 1 and 2 here prove the renumbering.
  // The stipend row was number 2 and becomes 1.
  EXPECT_EQ(texts(travel_rows.cells("№ п/п")), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(texts(travel_rows.cells("ФИО")), (std::vector<std::string>{"Иванов Иван Иванович", "Петров Петр Петрович"}));
  ReadOptions stipend;
  stipend.sheet = "Соц_стипендия";
  EXPECT_EQ(texts(read_sheet(group, stipend).cells("№ п/п")), (std::vector<std::string>{"1"}));
}

TEST(EgissoPrintWriter, NoRowsStillGivesTheCommonListAndTheFolder) {
  TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 0}));
  write_to_excel_print_group_egisso(print_rows({}), dir.path());
  const auto common = dir / "Льготники 10_00_00.xlsx";
  EXPECT_EQ(list_sheets(common), (std::vector<std::string>{"Общий список льготников"}));
  EXPECT_EQ(read_sheet(common).column_names(), print_row_columns());
  // is_empty throws for a path that does not exist, so this line checks that the folder was
  // created as well as that it holds nothing.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "Льготники по группам"));
}

TEST(EgissoPrintWriter, TooManyGroupsAreRefusedBeforeWriting) {
  TempDir dir;
  std::vector<std::array<std::string, 3>> rows;
  // Each row has its own group name, which gives 253 groups, one more than the 252 named in the
  // message.
  for (int g = 0; g < 253; ++g) rows.push_back({"Проезд", "Группа " + std::to_string(g), "Иванов Иван Иванович"});
  // A try block is used in place of EXPECT_THROW so that the text of the exception can be checked
  // for the limit.
  try {
    write_to_excel_print_group_egisso(print_rows(rows), dir.path());
    FAIL() << "253 groups were accepted";
  } catch (const ExceedingQuantity& e) {
    EXPECT_NE(std::string(e.what()).find("252"), std::string::npos) << e.what();
  }
  // The refusal has to come before the first write: neither the common file nor the folder for
  // groups may be left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(EgissoPrintWriter, GroupFileNames) {
  // Spaces, parentheses, slashes and control characters become "_", while hyphens and dots inside
  // the name stay. A name of nothing but dots ends as a single "_". The last case is cut to 40
  // characters, counted as characters and not as bytes.
  struct Case {
    const char* group;
    const char* stem;
  } cases[] = {
      {"ИСП-21 (очная)", "ИСП-21__очная_"},
      {"a\tb\nc\rd", "a_b_c_d"},
      {"..", "_"},
      {"Группа/../../x", "Группа_.._.._x"},
      {"Очень длинное название группы для печати списков", "Очень_длинное_название_группы_для_печати"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_file_stem(c.group), c.stem) << c.group;
}

}  // namespace
}  // namespace tarvena::egisso
