// Structuring data end to end: a folder tree of workbooks, the tab's handler, every workbook
// written read back, and the messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "base/clock.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/test_support.h"
#include "tools/structure_data.h"
#include "tools/tools_fixtures.h"

namespace tarvena::tools {
namespace {

namespace fs = std::filesystem;
using testing::CellRows;
using testing::TextRows;
using testing::sheet_texts;

// The defaults fit the tree built by make_tree: two title rows, the main value in the second
// column and four columns taken. The three numbers are passed as text, as typed into the form, so
// that tests can also send words, fractions or nothing at all.
run::TabInput input_for(const fs::path& data, const fs::path& out, std::string title_rows = "2",
                        std::string main_column = "2", std::string column_count = "4") {
  run::TabInput input;
  input.selections["data_folder"] = data.string();
  input.selections["out_folder"] = out.string();
  input.entries["sheet"] = "План";
  input.entries["title_rows"] = std::move(title_rows);
  input.entries["main_column"] = std::move(main_column);
  input.entries["column_count"] = std::move(column_count);
  return input;
}

// Looks the handler up by its name and runs it with a new reporter, so the result holds this run's
// messages alone, in the order they were reported.
std::vector<Message> run_tab(const run::TabInput& input) {
  CollectingReporter reporter;
  run::run_handler(run::find_handler("structure_data"), input, reporter);
  return reporter.messages();
}

// These three build complete messages. Since tests compare them whole, the kind and the default
// title are checked along with the text.
Message info(std::string text) { return {MessageKind::Info, std::string(kDefaultTitle), std::move(text)}; }
Message warning(std::string text) { return {MessageKind::Warning, std::string(kDefaultTitle), std::move(text)}; }
Message error(std::string text) { return {MessageKind::Error, std::string(kDefaultTitle), std::move(text)}; }

// A directory iterator promises no order, so the names are sorted. std::string compares bytes,
// which for UTF-8 puts digits before Latin and Latin before Cyrillic, with "М" before "м".
// Subfolders are listed along with files, but not what they contain.
std::vector<std::string> file_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(to_utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Two curricula in a tree, with two title rows above a three-column block (K = 4 widens it),
// and the files a real folder holds besides them.
void make_tree(const fs::path& data) {
  const CellRows title = {{Cell("Учебный план")}, {Cell("Индекс"), Cell("Предмет"), Cell("Часы")}};
  CellRows first = title;
  first.push_back({Cell("ОУД.01"), Cell("Математика"), Cell::of_int(72)});
  // A numeric main value and a digit text with leading zeros: the results show them as "10" and
  // "12".
  first.push_back({Cell("ОУД.02"), Cell::of_int(10), Cell("0012")});
  first.push_back({Cell("ОУД.03"), Cell(), Cell::of_int(36)});  // no main value: dropped
  first.push_back({Cell("ОУД.04"), Cell("a/b"), Cell::of_int(1)});
  // The values are chosen to meet those of the first workbook: "Математика" occurs in both,
  // "математика" differs from it only in case, and 9 sorts after 10 when compared as text.
  CellRows second = title;
  second.push_back({Cell("ОУД.01"), Cell("математика"), Cell::of_int(144)});
  second.push_back({Cell("ОУД.02"), Cell::of_int(9), Cell::of_int(20)});
  second.push_back({Cell("ОУД.03"), Cell("Математика"), Cell::of_int(108)});
  second.push_back({Cell("ОУД.04"), Cell("Физика\nи астрономия"), Cell::of_int(2)});
  // The blanks around this name are gone in the results, where the rows are marked "ИС-24".
  testing::make_workbook(data / "2024" / to_path(" ИС-24 .xlsx"), {{"План", second}});
  testing::make_workbook(data / to_path("ИС-23.xlsx"), {{"План", first}, {"Титул", {{Cell("x")}}}});
  // A macro workbook is opened like any other, so what gets reported for it is the missing sheet
  // and not its format.
  testing::make_workbook(data / to_path("Без плана.xlsm"), {{"Лист1", {{Cell("x")}}}});
  std::ofstream(data / to_path("Отчет.xls")) << "old";
  std::ofstream(data / to_path("Битый.xlsx")) << "not a zip";
  // The lock file and the text note below are passed over silently: neither appears among the
  // problems the test expects.
  std::ofstream(data / "2024" / to_path("~$ИС-24.xlsx")) << "lock";
  std::ofstream(data / to_path("Заметка.txt")) << "note";
}

TEST(StructureData, CollectsSortsAndWritesOneWorkbookPerValue) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 5}));
  make_tree(dir / "data");
  fs::create_directory(dir / "out");
  // Problems in some files don't stop the run: the warning comes first, and the success message
  // still follows.
  EXPECT_EQ(run_tab(input_for(dir / "data", dir / "out")),
            (std::vector<Message>{warning(std::string(kProblemsFoundText)), info("Данные успешно обработаны")}));

  // The walk meets "2024" before the files whose names sort after it; the sort is by code
  // point (10 before 9, Latin before Cyrillic, capitals before small letters), ties in walk
  // order; digit texts become numbers in every column.
  const fs::path general = dir / "out" / to_path("Общий результат 10_00_05.xlsx");
  EXPECT_EQ(list_sheets(general), std::vector<std::string>{"Общий свод"});
  // Each row starts with its file's name, and the headers after it are the numbers of the columns
  // taken. The source rows have three cells, so the fourth column stays empty. The two
  // "Математика" rows show how ties are settled: 108 comes from the "2024" folder, which is walked
  // first, so it precedes 72.
  const TextRows expected = {
      {"Название файла", "1", "2", "3", "4"},
      {"ИС-23", "ОУД.02", "10", "12", ""},
      {"ИС-24", "ОУД.02", "9", "20", ""},
      {"ИС-23", "ОУД.04", "a/b", "1", ""},
      {"ИС-24", "ОУД.03", "Математика", "108", ""},
      {"ИС-23", "ОУД.01", "Математика", "72", ""},
      {"ИС-24", "ОУД.04", "Физика\nи астрономия", "2", ""},
      {"ИС-24", "ОУД.01", "математика", "144", ""},
  };
  EXPECT_EQ(sheet_texts(general, "Общий свод"), expected);
  // The column index counts from 0, so 2 means the main column, after the file name and column
  // "1".
  EXPECT_EQ(testing::column_kinds(general, "Общий свод", 2),
            (std::vector<std::string>{"I", "I", "I", "T", "T", "T", "T", "T"}))
      << "header numbers, and main values 10 and 9 written as numbers";

  // Names follow the sorted values. "математика" would clash with "Математика" if case were
  // ignored, so it gets its index counted from 0: 10, 9, a/b, Математика, Физика, математика gives
  // 5. The line break in the physics value becomes a blank, and the slash an underscore.
  EXPECT_EQ(file_names(dir / "out" / to_path("По отдельности")),
            (std::vector<std::string>{"10.xlsx", "9.xlsx", "a_b.xlsx", "Математика.xlsx", "Физика и астрономия.xlsx",
                                      "математика_5.xlsx"}));
  const fs::path maths = dir / "out" / to_path("По отдельности") / to_path("Математика.xlsx");
  EXPECT_EQ(list_sheets(maths), std::vector<std::string>{"Sheet"});
  // A value's workbook repeats the header and that value's rows in the same order as the general
  // workbook.
  EXPECT_EQ(sheet_texts(maths, "Sheet"), (TextRows{expected[0], expected[4], expected[5]}));

  const fs::path problems = dir / "out" / to_path("ОШИБКИ от 10_00_05.xlsx");
  EXPECT_EQ(sheet_texts(problems, "Sheet"),
            (TextRows{{"Название файла", "Описание ошибки"},
                      {"Без плана.xlsm", "Не найден лист с указанным названием План"},
                      {"Битый.xlsx", "Не удалось обработать файл. Возможно файл поврежден"},
                      {"Отчет.xls", std::string(kOldFormatProblem)}}));
}

TEST(StructureData, NothingCollectedWritesOnlyTheProblemsAndWarns) {
  // Two warnings are told apart here. If there is no workbook to open, the text says so, and an
  // old .xls does not count as one. If workbooks were found but gave no rows, the text names the
  // sheet. The problems workbook is written in either case, with just its header when there is
  // nothing to list.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> fill;
    std::string warning;
    TextRows problems;
  } cases[] = {
      {"empty folder", [](const fs::path&) {}, std::string(kNoWorkbooksText), {{"Название файла", "Описание ошибки"}}},
      {"only an old workbook",
       [](const fs::path& data) { std::ofstream(data / to_path("Отчет.xls")) << "old"; },
       std::string(kNoWorkbooksText),
       {{"Название файла", "Описание ошибки"}, {"Отчет.xls", std::string(kOldFormatProblem)}}},
      {"no sheet of that name",
       [](const fs::path& data) { testing::make_workbook(data / "a.xlsx", {{"Лист1", {{Cell("x")}}}}); },
       nothing_collected_text("План"),
       {{"Название файла", "Описание ошибки"}, {"a.xlsx", "Не найден лист с указанным названием План"}}},
      {"every file damaged",
       [](const fs::path& data) { std::ofstream(data / "b.xlsx") << "not a zip"; },
       nothing_collected_text("План"),
       {{"Название файла", "Описание ошибки"}, {"b.xlsx", std::string(kUnreadableProblem)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 6}));
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "out");
    c.fill(dir / "data");
    EXPECT_EQ(run_tab(input_for(dir / "data", dir / "out", "0", "1", "2")), std::vector<Message>{warning(c.warning)});
    // This is the complete content of the output folder: neither the general workbook nor the
    // folder for separate values is created.
    EXPECT_EQ(file_names(dir / "out"), std::vector<std::string>{"ОШИБКИ от 10_00_06.xlsx"});
    EXPECT_EQ(sheet_texts(dir / "out" / to_path("ОШИБКИ от 10_00_06.xlsx"), "Sheet"), c.problems);
  }
}

TEST(StructureData, EntriesAndSelectionsAreCheckedBeforeAnythingIsRead) {
  struct Case {
    std::string label;
    std::string n, m, k;
    std::string message;
  };
  // n, m and k are the title rows, the main column and the number of columns taken. In "no
  // columns", 1 is also greater than 0, yet the parameters message is expected, so the ranges are
  // checked before the main column is compared with the column count.
  const std::vector<Case> cases = {
      {"words", "четыре", "2", "4", std::string(kParametersText)},
      {"fraction", "4", "2.5", "4", std::string(kParametersText)},
      {"empty", "4", "2", "", std::string(kParametersText)},
      {"no columns", "4", "1", "0", std::string(kParametersText)},
      {"negative title rows", "-1", "1", "2", std::string(kParametersText)},
      {"main column past the columns taken", "4", "5", "4", std::string(kMainBeyondColumnsText)},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    fs::create_directory(dir / "out");
    // The data folder holds no workbook, so a run that got as far as reading would end with a
    // warning about that instead of the error expected here.
    EXPECT_EQ(run_tab(input_for(dir.path(), dir / "out", c.n, c.m, c.k)), std::vector<Message>{error(c.message)})
        << c.label;
    EXPECT_TRUE(fs::is_empty(dir / "out")) << c.label;
  }
  EXPECT_TRUE(parse_block_shape(" 4 ", "+2", "15").has_value()) << "blanks and a sign are allowed";

  testing::TempDir dir;
  // The log is set through free functions and not handed to run_tab, so a setting left in place
  // would reach later tests. It is therefore reset before and after use.
  log::reset_for_tests();
  log::configure(dir / "error.log");
  run::TabInput input = input_for(dir.path(), dir.path());
  input.selections.erase("out_folder");
  EXPECT_EQ(run_tab(input), std::vector<Message>{error("Выберите файл с данными и папку куда будет генерироваться файл")});
  log::reset_for_tests();
  EXPECT_NE(testing::read_file(dir / "error.log").find("ERROR"), std::string::npos) << "with a failure record";
}

TEST(StructureData, ValueFileNamesStayInsideTheirFolder) {
  // Each forbidden character becomes its own underscore and runs are not merged: in the third case
  // ")*" turns into "__" and ">:" into "__", while the blanks stay. Line breaks and tabs become
  // blanks instead.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b", "a_b"},
      {"Физика\nи\tастрономия", "Физика и астрономия"},
      {"(1+1)*2<3>: \"x\"? |\\", "_1_1__2_3__ _x__ __"},
      {"..", ".."},  // made safe later by the program's one rule for file names
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(value_file_name(value), name) << value;

  // Values that would leave the folder, name a reserved device or clash once made safe.
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 7}));
  // 300 two-byte letters make 600 bytes, far beyond the 255 bytes that common file systems allow
  // for one name.
  std::string long_value;
  for (int i = 0; i < 300; ++i) long_value += "ж";
  CellRows rows = {{Cell("Предмет")}};
  // "a?" and "a*" both turn into "a_", so without numbering one workbook would replace the other
  // and five names would be left instead of six.
  for (const std::string& value : std::vector<std::string>{"..", "../../x", "CON", "a?", "a*", long_value}) {
    rows.push_back({Cell(value)});
  }
  testing::make_workbook(dir / "data" / "plan.xlsx", {{"План", rows}});
  fs::create_directory(dir / "out");
  EXPECT_EQ(run_tab(input_for(dir / "data", dir / "out", "1", "1", "1")),
            std::vector<Message>{info("Данные успешно обработаны")});
  const auto names = file_names(dir / "out" / to_path("По отдельности"));
  EXPECT_EQ(names.size(), 6u) << "every value has its own file";
  for (const auto& name : names) {
    // size() counts bytes, which is how Linux file systems measure a name. A limit checked in
    // letters would let Cyrillic names through at twice the length.
    EXPECT_LE(name.size(), 255u) << name;
    EXPECT_TRUE(name.ends_with(".xlsx")) << name;
  }
  EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"data", "out"})) << "nothing outside the folder";
}

TEST(StructureData, LongResultPathsAreCutOrReported) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 8}));
  testing::make_workbook(dir / "data" / "plan.xlsx",
                         {{"План", {{Cell("Предмет")}, {Cell(std::string(200, 'x'))}, {Cell("Химия")}}}});
  // The length of "<dir>/", with one added for the separator.
  const std::size_t base = to_utf8(dir.path()).size() + 1;
  // Creates the output folder but not the subfolder, whose length is what gets fixed. "По
  // отдельности" has 14 characters, so for 240 the padding is 240 - base - 15. The subtraction is
  // unsigned and would wrap if the temporary folder's path were too long for the requested length.
  const auto folder_with_subfolder_of = [&](std::size_t length) {
    // "<dir>/<padding>/По отдельности" of exactly `length` characters.
    const std::size_t padding = length - base - 1 - text::length("По отдельности");
    const fs::path out = dir / std::string(padding, 'p');
    fs::create_directories(out);
    return out;
  };
  {
    // A 240-character folder, a separator, five letters and ".xlsx" make 251. "Химия" has exactly
    // five letters and keeps its full name.
    const fs::path out = folder_with_subfolder_of(240);  // names cut to 5 characters
    EXPECT_EQ(run_tab(input_for(dir / "data", out, "1", "1", "1")),
              std::vector<Message>{info("Данные успешно обработаны")});
    EXPECT_EQ(file_names(out / to_path("По отдельности")), (std::vector<std::string>{"xxxxx.xlsx", "Химия.xlsx"}));
    fs::remove_all(out);
  }
  {
    // Here even a one-letter name would give 249 + 1 + 1 + 5 = 256 characters. Both values are
    // reported as problems, and the run still ends with its success message.
    const fs::path out = folder_with_subfolder_of(249);  // no name fits
    const auto messages = run_tab(input_for(dir / "data", out, "1", "1", "1"));
    EXPECT_EQ(messages, (std::vector<Message>{warning(std::string(kProblemsFoundText)), info("Данные успешно обработаны")}));
    EXPECT_TRUE(fs::is_empty(out / to_path("По отдельности")));
    const TextRows problems = sheet_texts(out / to_path("ОШИБКИ от 10_00_08.xlsx"), "Sheet");
    // The header and one row for each value. Latin sorts before Cyrillic, so "Химия" is the last
    // row.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[2], (std::vector<std::string>{"Химия", "Не удалось сохранить файл с названием: Химия. Слишком "
                                                              "длинное название, попробуйте уменьшить длину значения "
                                                              "или обработайте это значение вручную"}));
    fs::remove_all(out);
  }
  {
    // Two characters more and the folder itself is refused: one error ends the run, and it quotes
    // the path of the subfolder, not of the folder selected.
    const fs::path out = folder_with_subfolder_of(251);
    const std::string subfolder = to_utf8(out / to_path("По отдельности"));
    EXPECT_EQ(run_tab(input_for(dir / "data", out, "1", "1", "1")),
              std::vector<Message>{error("Указан слишком длинный путь к конечной папке " + subfolder +
                                         "\nВыберите другую папку с более коротким путем к ней.")});
  }
}

TEST(StructureData, SaveFailuresEndWithTheirMessage) {
  testing::TempDir dir;
  FixedClockScope clock(DateTime::from_parts({2024, 9, 1, 10, 0, 9}));
  testing::make_workbook(dir / "data" / "plan.xlsx", {{"План", {{Cell("Предмет")}, {Cell("Химия")}}}});
  // A folder in the place of a value's workbook stands for a file another program holds.
  fs::create_directories(dir / "out" / to_path("По отдельности") / to_path("Химия.xlsx"));
  const auto messages = run_tab(input_for(dir / "data", dir / "out", "1", "1", "1"));
  // A value that can't be saved ends the run: the error is the sole message, with no success text
  // after it.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  EXPECT_TRUE(messages[0].text.starts_with("Ошибка ")) << messages[0].text;
  EXPECT_TRUE(messages[0].text.ends_with("\n\nЗакройте все файлы созданные Тарвеной.")) << messages[0].text;

  // A data folder that does not exist ends with different advice, about path length and not about
  // closing files.
  const auto missing = run_tab(input_for(dir / "нет такой папки", dir / "out", "1", "1", "1"));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_TRUE(missing[0].text.ends_with("\n\nПеренесите файлы, конечную папку с которой вы работаете в корень диска. "
                                        "Проблема может быть\n в слишком длинном пути к обрабатываемым файлам или "
                                        "конечной папке."))
      << missing[0].text;
}

TEST(StructureData, UpToWriterWidthsAndWrapping) {
  Table table({"Короткая", "Длинная"});
  table.append_row({Cell("abc"), Cell(std::string(78, 'x'))});
  // The number has nine digits and the header "Короткая" eight letters. If numbers counted, the
  // first column would be 14 wide and not 13.
  table.append_row({Cell::of_int(123456789), Cell("y")});
  SheetMap sheets;
  sheets.set("Данные", table);
  // A table without rows still gets its own sheet.
  sheets.set("Пусто", Table({"a"}));
  xlsx::Workbook workbook = write_df_up_to_excel(sheets, false);
  EXPECT_EQ(workbook.sheet_names(), (std::vector<std::string>{"Данные", "Пусто"}));
  const xlsx::Worksheet& sheet = *workbook.find_sheet("Данные");
  EXPECT_EQ(sheet.column_width(0), 8 + 2 + 3) << "the header is the longest text; numbers do not count";
  // The longest text has 78 characters. The sum used for the first column would give 83, but the
  // width stops at 80.
  EXPECT_EQ(sheet.column_width(1), 80);
  const auto& wrapped = workbook.styles().style(sheet.style(2, 1));
  // Stops the test when no alignment is set, since the next lines dereference it. The cell in the
  // wide column wraps and is aligned left, while the one in the narrow column has no alignment at
  // all.
  ASSERT_TRUE(wrapped.alignment.has_value());
  EXPECT_TRUE(wrapped.alignment->wrap);
  EXPECT_EQ(wrapped.alignment->horizontal, xlsx::HAlign::Left);
  EXPECT_FALSE(workbook.styles().style(sheet.style(1, 0)).alignment.has_value());
}

}  // namespace
}  // namespace tarvena::tools
