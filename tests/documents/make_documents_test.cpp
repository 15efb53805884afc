/*
 * Runs document generation end to end: a test writes a workbook and a template into a temporary
 * directory, calls the operation, then compares the messages it showed and the files found below
 * `out`. The fixture keeps the paths and the parameters, so a test sets just the options it is
 * about; such settings stay in force for later runs of the same test. Files stay too, so a test
 * that wants a fresh listing empties `out` and creates it again before the next run. The tab test
 * goes in one level higher, through the raw selections.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>


#include "base/clock.h"
#include "base/log.h"
#include "base/reporter.h"
#include "base/system.h"
#include "documents/documents_fixtures.h"
#include "documents/make_documents.h"
#include "docx/docx_test_helpers.h"
#include "docx/pdf_converter.h"
#include "run/make_documents_tab.h"
#include "support/tab_runs.h"
#include "support/test_support.h"

namespace tarvena::documents {
namespace {

using testing::files_below;
using testing::paragraph_texts;
using testing::params_in;
using Files = std::set<std::string>;

// The brackets make blank results visible: a cell rendered as one space gives "[ ]", one rendered
// as empty text gives "[]".
const std::vector<std::string> kLines = {"{{ФИО}}", "[{{Группа}}]", "[{{Дата_выдачи}}]"};

std::vector<std::string> texts_of(const std::filesystem::path& file) { return paragraph_texts(file); }

// Keeps the order of the messages and drops the other kinds. Comparing the result with a
// one-element list therefore also checks that no second error was shown.
std::vector<std::string> errors(const std::vector<Message>& shown) {
  std::vector<std::string> out;
  for (const auto& message : shown) {
    if (message.kind == MessageKind::Error) out.push_back(message.text);
  }
  return out;
}

// Runs the operation as the tab does and returns the messages it showed.
std::vector<Message> run(const GenerateDocsParams& params) {
  CollectingReporter reporter;
  // The tab wrapper and the operation get the same reporter, so the returned list can hold
  // messages of either.
  testing::run_as_tab("make_documents", reporter, [&] { generate_docs_from_template(params, reporter); });
  return reporter.messages();
}

// Compares the whole list, so a warning or an error shown beside the closing message fails the
// test as well.
void expect_done(const std::vector<Message>& shown) {
  EXPECT_EQ(shown, (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), std::string(messages::kDone)}}));
}

// The count is of repetitions, not bytes: 80 times "ж" is 80 characters but 160 bytes in UTF-8.
// The size and path length tests below depend on this difference.
std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// `dir` has to stay the first member, because `out` and `params` are initialised from it in
// declaration order. `params_in` also creates the output folder. GoogleTest builds a new fixture
// for each test, so tests don't see each other's files.
class Documents : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::filesystem::path out = dir / "out";
  GenerateDocsParams params = params_in(dir.path());

  // Cells follow the order of the header, and the folder levels of `number_structure_folder` count
  // these columns from 1, so "2" is Группа and "3" is Дата_выдачи. A second call in one test
  // replaces the workbook.
  void data(const std::vector<std::vector<Cell>>& rows,
            const std::vector<std::string>& header = {"ФИО", "Группа", "Дата_выдачи"}) {
    testing::write_data(dir / "данные.xlsx", header, rows);
  }
  void templ(const std::vector<std::string>& lines = kLines) { testing::write_template(dir / "шаблон.docx", lines); }
};

// Four rows cover the value rules: a date cell and two spellings of a text date print alike, an
// impossible date (30 February) prints as empty text, and XML characters such as & and < come back
// unchanged.
TEST_F(Documents, OneFilePerRowWithItsValues) {
  templ();
  data({
      {Cell("Иванов И.И."), Cell("ТМ-21"), Cell(DateTime::from_date(2024, 12, 25))},
      {Cell(), Cell(), Cell("25.12.2024")},
      {Cell("a/b:c"), Cell("Т&<Б>"), Cell("25/12/2024")},
      {Cell("Иванов И.И."), Cell("ЭК-1"), Cell("30.02.2024")},
  });
  expect_done(run(params));
  // A repeated name gets the row's index counted from 0, not a running count of duplicates: the
  // second Иванов И.И. is row 3 and becomes "_3". Slash and colon turn into underscores in the
  // file name only; the text keeps "a/b:c".
  EXPECT_EQ(files_below(out), (Files{"Справка Иванов И.И..docx", "Справка Не заполнено.docx", "Справка a_b_c.docx",
                                     "Справка Иванов И.И._3.docx"}));
  EXPECT_EQ(texts_of(out / "Справка Иванов И.И..docx"), (std::vector<std::string>{"Иванов И.И.", "[ТМ-21]", "[25.12.2024]"}));
  EXPECT_EQ(texts_of(out / "Справка Не заполнено.docx"), (std::vector<std::string>{"Не заполнено", "[ ]", "[25.12.2024]"}));
  EXPECT_EQ(texts_of(out / "Справка a_b_c.docx"), (std::vector<std::string>{"a/b:c", "[Т&<Б>]", "[25.12.2024]"}));
  EXPECT_EQ(texts_of(out / "Справка Иванов И.И._3.docx"), (std::vector<std::string>{"Иванов И.И.", "[ЭК-1]", "[]"}));
}

// The two names differ only after the 80th character. Once cut they are equal, so row 1 gets "_1".
// Comparing the full names would find no duplicate, and both rows would end up with one file name.
TEST_F(Documents, LongNamesAreCutBeforeTheyAreCompared) {
  templ();
  const std::string common = repeated("ж", 80);
  data({{Cell(common + "первый"), Cell("1"), Cell()}, {Cell(common + "второй"), Cell("2"), Cell()}});
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"Справка " + common + ".docx", "Справка " + common + "_1.docx"}));
}

TEST_F(Documents, HeaderOnlyTableMakesNothingAndSaysSo) {
  templ({"{{ФИО"});  // never read: there is no row to fill it with
  data({});
  // Comparing the full list shows that the warning replaces the closing message and does not come
  // in addition to it.
  EXPECT_EQ(run(params), (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle),
                                                std::string(messages::kNoRows)}}));
  EXPECT_TRUE(files_below(out).empty());
}

// Each case spoils one setting of a run that would otherwise succeed. The value search is
// case-sensitive ("иванов" does not match "Иванов"). Three levels are the most allowed, so
// "1,2,3,4" fails on the count, while "2,4" has an acceptable count but points past the three
// columns of the table.
TEST_F(Documents, RunStoppingMessages) {
  templ();
  data({{Cell("Иванов"), Cell("ТМ"), Cell()}});
  struct Case {
    std::string what;
    std::function<void(GenerateDocsParams&)> change;
    std::string message;
  } cases[] = {
      {"missing column", [](auto& p) { p.name_column = "Фамилия"; },
       "В таблице не найдена указанная колонка ('Фамилия',)"},
      {"empty column entry", [](auto& p) { p.name_column = ""; }, "В таблице не найдена указанная колонка ('',)"},
      {"unreadable data", [&](auto& p) { p.name_file_data_doc = to_utf8(dir / "шаблон.docx"); },
       std::string(messages::kUnreadableData)},
      {"missing data", [&](auto& p) { p.name_file_data_doc = ""; }, std::string(messages::kUnreadableData)},
      {"missing template", [&](auto& p) { p.name_file_template_doc = to_utf8(dir / "нет.docx"); },
       std::string(messages::kPathNotFound)},
      {"missing output folder", [&](auto& p) { p.path_to_end_folder_doc = to_utf8(dir / "нет"); },
       std::string(messages::kPathNotFound)},
      {"single value not found", [](auto& p) { p.mode_group = true; p.name_value_column = "иванов"; },
       std::string(messages::kNotFoundValue)},
      {"single value and combining", [](auto& p) { p.mode_group = true; p.mode_combine = true; p.name_value_column = "Иванов"; },
       std::string(messages::kCheckBox)},
      {"four levels", [](auto& p) { p.mode_structure_folder = true; p.number_structure_folder = "1,2,3,4"; },
       std::string(messages::kNoMoreNumberColumn)},
      {"no level", [](auto& p) { p.mode_structure_folder = true; p.number_structure_folder = "нет"; },
       std::string(messages::kNoMoreNumberColumn)},
      {"level past the last column", [](auto& p) { p.mode_structure_folder = true; p.number_structure_folder = "2,4"; },
       std::string(messages::kNotNumberColumn)},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that the modes switched on by one case don't reach the next.
    GenerateDocsParams changed = params;
    c.change(changed);
    const auto shown = run(changed);
    EXPECT_EQ(errors(shown), std::vector<std::string>{c.message}) << c.what;
    // The error list alone would miss a warning or a closing message shown beside the error.
    EXPECT_EQ(shown.size(), 1u) << c.what;
    // `out` is not emptied between cases, so this holds only if none of the cases so far has
    // written a file.
    EXPECT_TRUE(files_below(out).empty()) << c.what;
  }
}

// The first placeholder is well formed and the second has a space inside its name; one such
// placeholder is enough to stop the run with no file written. The message here is the bare
// template text, without the added reason that the refusals further down carry.
TEST_F(Documents, BrokenTemplateGivesTheTemplateMessage) {
  templ({"{{ФИО}}", "{{Дата выдачи}}"});
  data({{Cell("Иванов"), Cell("ТМ"), Cell()}});
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kTemplate)});
  EXPECT_TRUE(files_below(out).empty());
}

// Numbered names can collide in turn, so a name has to be checked against all those already given.
// Row 2 becomes "Иванов_А_2"; row 3 asks for exactly that name and becomes "Иванов_А_2_3". Row 4
// differs from row 0 only in letter case and is numbered too, since a file system that ignores
// case would merge them.
TEST_F(Documents, NamesWithControlCharactersNeverShareAFile) {
  using namespace std::string_literals;
  templ({"{{ФИО}}", "{{Группа}}"});
  // The s suffix keeps the text after \0. As plain C strings the first two names would both end at
  // "Иванов".
  data({{Cell("Иванов\0А"s), Cell("0"), Cell()},
        {Cell("Иванов\0Б"s), Cell("1"), Cell()},
        {Cell("Иванов\x1fА"), Cell("2"), Cell()},  // the same name once made safe
        {Cell("Иванов_А_2"), Cell("3"), Cell()},      // the numbered name of the row before
        {Cell("иванов_а"), Cell("4"), Cell()},        // one file with the first on Windows
        {Cell("Иванов\nА"), Cell("5"), Cell()}});
  expect_done(run(params));
  const Files expected{"Справка Иванов_А.docx",     "Справка Иванов_Б.docx",      "Справка Иванов_А_2.docx",
                       "Справка Иванов_А_2_3.docx", "Справка иванов_а_4.docx",    "Справка Иванов_А_5.docx"};
  EXPECT_EQ(files_below(out), expected);
  // Each file holds its own row.
  EXPECT_EQ(texts_of(out / "Справка Иванов_А_2.docx")[1], "2");
  EXPECT_EQ(texts_of(out / "Справка Иванов_А_2_3.docx")[1], "3");

  // The folder modes make folder and file names by the same rule.
  std::filesystem::remove_all(out);
  // The fixture created this folder just once, and a run with a missing output folder stops with
  // an error, so it has to be made again.
  std::filesystem::create_directory(out);
  // Each control character becomes its own underscore: the zero and the line break in the group
  // give "ТМ__1". Both names turn into "Петров_А", so row 1 is numbered.
  data({{Cell("Петров\0А"s), Cell("ТМ\0\n1"s), Cell()}, {Cell("Петров\x01А"), Cell("ТМ\0\n1"s), Cell()}});
  params.mode_structure_folder = true;
  params.number_structure_folder = "2";
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"ТМ__1/Справка Петров_А.docx", "ТМ__1/Справка Петров_А_1.docx"}));
}

// Every case must end in a single template message that names the file and the reason, with `out`
// still empty. Some faults show only once rows are filled in, so the check has to cover the last
// row before the first document is saved.
TEST_F(Documents, UnusableTemplatesAreRefusedBeforeAnythingIsWritten) {
  const std::string paragraph = docx::paragraph_xml({"{{ФИО}} {{Группа}}"});
  // Returns a function that builds the template later, inside the loop. `body` is captured by copy
  // because the argument is a temporary that is gone by then; `dir` outlives the call and is
  // reached by reference.
  auto body_template = [&](const std::string& body) {
    return [&, body] { docx::build_document(body).save(dir / "шаблон.docx"); };
  };
  // 5000 letters are 10 000 bytes, and 16 000 placeholders make that about 160 MB, over the limit
  // of 64 MB. The first two rows hold "ТМ" and stay small, so only the third breaks the limit.
  const std::string long_text = repeated("ж", 5000);
  const std::vector<std::vector<Cell>> usual_rows = {
      {Cell("Иванов"), Cell("ТМ"), Cell()}, {Cell("Петров"), Cell("ТМ"), Cell()}, {Cell("Сидоров"), Cell(long_text), Cell()}};
  // Each row's document about 7 KB.
  const std::vector<std::vector<Cell>> rows_of_3000 = {{Cell("Иванов"), Cell(repeated("ж", 3000)), Cell()},
                                                       {Cell("Петров"), Cell(repeated("ж", 3000)), Cell()},
                                                       {Cell("Сидоров"), Cell(repeated("ж", 3000)), Cell()}};
  // A null `change` leaves the parameters as they are, and empty `rows` stand for the usual three.
  struct Case {
    std::string what;
    std::function<void()> make_template;
    std::function<void(GenerateDocsParams&)> change;
    std::string reason;
    std::vector<std::vector<Cell>> rows;
  } cases[] = {
      {"workbook renamed", [&] { std::filesystem::copy_file(dir / "данные.xlsx", dir / "шаблон.docx"); }, nullptr,
       "Это не документ Word", {}},
#ifndef _WIN32  // no named pipes in Windows' file system
      {"named pipe", [&] { ASSERT_TRUE(testing::make_named_pipe(dir / "шаблон.docx")); }, nullptr,
       "Это не обычный файл", {}},
#endif
      {"relationship out of the package",
       [&] {
         // Starts from a well-formed package and replaces one part, so the relationship target is
         // all that can be refused. From the word folder, two steps up lead above the root of the
         // package.
         docx::Package package = docx::build_document(paragraph);
         package.set("word/_rels/document.xml.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/image\" Target=\"../../etc/passwd\"/></Relationships>");
         package.save(dir / "шаблон.docx");
       },
       nullptr, "ведёт за пределы документа", {}},
      // Under a megabyte unzipped, so that no ratio check of the zip catches it.
      {"nested 140 000 deep", body_template(repeated("<x>", 140'000) + paragraph + repeated("</x>", 140'000)), nullptr,
       "глубже", {}},
      {"too many elements (lowered limit)", body_template(repeated("<w:p/>", 2000) + paragraph),
       [](auto& p) { p.template_limits.xml.max_items = 1000; }, "слишком много элементов", {}},
      {"large body without placeholders (lowered limit)", body_template(repeated("<w:p/>", 4000)),
       [](auto& p) { p.template_limits.max_document_size = 16 * 1024; }, "больше 16384 байт", {}},
      {"a placeholder 16 000 times over a long text, in the last row",
       body_template("<w:p><w:r><w:t>" + repeated("{{Группа}}", 16'000) + "</w:t></w:r></w:p>"), nullptr,
       "больше 64 МБ", {}},
      {"combined rows together too large (lowered limit)", body_template(paragraph),
       [](auto& p) {
         // A document of one row, about 7 KB, fits into the 12 288 bytes; three rows together,
         // about 21 KB, do not. The case passes only if the total is checked and not each row
         // alone.
         p.mode_combine = true;
         p.template_limits.max_document_size = 12 * 1024;
       },
       "больше 12288 байт", rows_of_3000},
      {"folders of combined rows (lowered limit)", body_template(paragraph),
       [](auto& p) {
         p.mode_combine = true;
         p.mode_structure_folder = true;
         p.number_structure_folder = "3";  // one group of all rows
         p.template_limits.max_document_size = 12 * 1024;
       },
       "больше 12288 байт", rows_of_3000},
  };
  for (const auto& c : cases) {
    // The template of the previous case has to go first: neither `copy_file` without options nor
    // the creation of a named pipe accepts a name that already exists.
    std::filesystem::remove(dir / "шаблон.docx");
    // The workbook is written before the template because the first case copies it as the
    // template.
    data(c.rows.empty() ? usual_rows : c.rows);
    c.make_template();
    GenerateDocsParams changed = params;
    if (c.change) c.change(changed);
    const auto shown = errors(run(changed));
    SCOPED_TRACE(c.what);
    // ASSERT and not EXPECT, because the lines below read `shown[0]`.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with(std::string(messages::kTemplate) + "\n\nФайл шаблона «шаблон.docx» не подходит: "))
        << c.what << ": " << shown[0];
    EXPECT_NE(shown[0].find(c.reason), std::string::npos) << c.what << ": " << shown[0];
    EXPECT_TRUE(files_below(out).empty()) << c.what;
    Files left = files_below(dir.path());  // a pipe is no regular file and not listed
    left.erase("шаблон.docx");
    // Beside the template only the workbook may remain, which also rules out temporary files next
    // to the inputs.
    EXPECT_EQ(left, Files{"данные.xlsx"});
  }
}

// Here the numbers count the matches and not the rows: Иванов stands in rows 1 and 2, and the
// files are "_0" and "_1". With two matches both are numbered; a single match keeps the plain
// name.
TEST_F(Documents, SingleValueWithTwoMatches) {
  templ();
  data({{Cell("Петров"), Cell("1"), Cell()}, {Cell("Иванов"), Cell("2"), Cell()}, {Cell("Иванов"), Cell("3"), Cell()}});
  params.mode_group = true;
  params.name_value_column = "Иванов";
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"Справка Иванов_0.docx", "Справка Иванов_1.docx"}));
  EXPECT_EQ(texts_of(out / "Справка Иванов_1.docx")[1], "[3]");

  params.name_value_column = "Петров";
  expect_done(run(params));
  // Checks for one name and not the full list, since the files of the first run are still there.
  EXPECT_TRUE(files_below(out).contains("Справка Петров.docx"));
}

TEST_F(Documents, CombinedDocumentHoldsEveryRowOnItsOwnPage) {
  templ();
  data({{Cell("Аникин"), Cell("1"), Cell()}, {Cell("Борисова"), Cell("2"), Cell()}, {Cell("Власов"), Cell("3"), Cell()}});
  const std::string template_bytes = testing::read_file(dir / "шаблон.docx");
  // The combined file carries the time of the run in its name, so the clock is fixed: 10:11:12
  // gives "10_11_12".
  FixedClockScope clock(DateTime::from_parts({2024, 5, 6, 10, 11, 12}));
  params.mode_combine = true;
  expect_done(run(params));
  EXPECT_EQ(files_below(out), Files{"Объединенный файл от 10_11_12.docx"});
  const auto texts = texts_of(out / "Объединенный файл от 10_11_12.docx");
  // A row yields three paragraphs and a page break, the last row included, so row n starts at
  // index 4n.
  EXPECT_EQ(texts, (std::vector<std::string>{"Аникин", "[1]", "[]", "\f", "Борисова", "[2]", "[]", "\f", "Власов",
                                             "[3]", "[]", "\f"}));
  // The user's template is left as it was, with nothing beside it.
  EXPECT_EQ(testing::read_file(dir / "шаблон.docx"), template_bytes);
  EXPECT_EQ(files_below(dir.path()), (Files{"out/Объединенный файл от 10_11_12.docx", "данные.xlsx", "шаблон.docx"}));
}

// The same header-only table gives a warning when one file per row is made; with combining the run
// ends in an error.
TEST_F(Documents, CombiningNoRowIsAGeneralFailure) {
  templ();
  data({});
  params.mode_combine = true;
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kGeneral)});
}

// Column 2 serves both levels, so each folder holds one of the same name. "ТМ/21 " and "ТМ/21"
// come out as the same folder because the trailing space is dropped, and ".." becomes "__", a
// plain folder name instead of a step up.
TEST_F(Documents, FolderTreeOnTheSameColumnTwiceAndEmptyLevels) {
  templ({"{{ФИО}}", "[{{Группа}}]"});
  data({{Cell("Иванов"), Cell("ТМ/21 "), Cell()},
        {Cell("Петров"), Cell(), Cell()},
        {Cell("Сидоров"), Cell("ТМ/21"), Cell()},
        {Cell("Козлов"), Cell(".."), Cell()}});
  params.mode_structure_folder = true;
  params.number_structure_folder = "2,2";
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"ТМ_21/ТМ_21/Справка Иванов.docx", "Не заполнено/Не заполнено/Справка Петров.docx",
                                     "ТМ_21/ТМ_21/Справка Сидоров.docx", "__/__/Справка Козлов.docx"}));
  // An empty level cell renders as empty text.
  EXPECT_EQ(texts_of(out / "Не заполнено/Не заполнено/Справка Петров.docx"), (std::vector<std::string>{"Петров", "[]"}));
}

TEST_F(Documents, FolderTreeOnADateColumnPutsUndatedRowsOneLevelUp) {
  templ({"{{ФИО}}"});
  data({{Cell("Иванов"), Cell("ТМ"), Cell("01.09.2024")}, {Cell("Петров"), Cell("ТМ"), Cell()}});
  params.mode_structure_folder = true;
  // The blank after the comma is accepted. An empty date adds no folder, unlike an empty text
  // level, which gives "Не заполнено".
  params.number_structure_folder = "2, 3";
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"ТМ/01.09.2024/Справка Иванов.docx", "ТМ/Справка Петров.docx"}));
}

// The second run finds all its names taken: rows 0 and 1 get their index, while row 2, whose "_2"
// exists as well, gets " (2)" added to it.
TEST_F(Documents, FolderTreeRunTwiceKeepsTheFirstRunsFiles) {
  templ({"{{ФИО}}", "{{Группа}}"});
  data({{Cell("Иванов"), Cell("ТМ"), Cell()}, {Cell("Петров"), Cell("ТМ"), Cell()}, {Cell("Иванов"), Cell("ТМ"), Cell()}});
  params.mode_structure_folder = true;
  params.number_structure_folder = "2";
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"ТМ/Справка Иванов.docx", "ТМ/Справка Петров.docx", "ТМ/Справка Иванов_2.docx"}));
  expect_done(run(params));
  // The third row's numbered name is taken by the first run's file too: it is numbered again
  // instead of replacing it.
  EXPECT_EQ(files_below(out), (Files{"ТМ/Справка Иванов.docx", "ТМ/Справка Петров.docx", "ТМ/Справка Иванов_2.docx",
                                     "ТМ/Справка Иванов_0.docx", "ТМ/Справка Петров_1.docx",
                                     "ТМ/Справка Иванов_2 (2).docx"}));
  // Per-row files without folders are replaced instead.
  params.mode_structure_folder = false;
  expect_done(run(params));
  expect_done(run(params));
  // Six files in the folder ТМ plus three directly in `out`. The second run without folders writes
  // the same three names again and adds none.
  EXPECT_EQ(files_below(out).size(), 9u);
}

TEST_F(Documents, FolderTreeWithCombiningAndWithTheSingleValueOption) {
  templ();
  data({{Cell("Иванов"), Cell("А"), Cell()}, {Cell("Петров"), Cell("Б"), Cell()}, {Cell("Сидоров"), Cell("А"), Cell()}});
  FixedClockScope clock(DateTime::from_parts({2024, 5, 6, 9, 5, 7}));
  params.mode_structure_folder = true;
  // The trailing comma adds no level, so this is the same as "2".
  params.number_structure_folder = "2,";
  params.mode_combine = true;
  expect_done(run(params));
  EXPECT_EQ(files_below(out), (Files{"А/Объединенный файл от 09_05_07.docx", "Б/Объединенный файл от 09_05_07.docx"}));
  // Folder А combines rows 0 and 2, so index 4, after three paragraphs and a page break, is the
  // name from row 2.
  EXPECT_EQ(texts_of(out / "А/Объединенный файл от 09_05_07.docx")[4], "Сидоров");

  std::filesystem::remove_all(out);
  std::filesystem::create_directory(out);
  params.mode_combine = false;
  params.mode_group = true;
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kCheckBox)});
  // The refusal comes after the first group's folder was created: А exists, Б was not reached, and
  // no document was written.
  EXPECT_TRUE(std::filesystem::is_directory(out / "А"));
  EXPECT_FALSE(std::filesystem::exists(out / "Б"));
  EXPECT_TRUE(files_below(out).empty());
}

// Covers two separate limits that end in the same message: first the length of the whole path,
// with folder names that are each acceptable, then the length of a single folder name.
TEST_F(Documents, FolderPathTooLongForAnyName) {
  templ();
  data({{Cell("Иванов"), Cell(std::string(95, 'g')), Cell()}});
  params.mode_structure_folder = true;
  params.number_structure_folder = "2,2";  // two levels of 95 characters: 190 and more
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kLongPath)});
  // A folder name the file system refuses outright: 255 bytes here, 255 UTF-16 units on Windows.
  data({{Cell("Иванов"), Cell(repeated("г", kBuiltForWindows ? 260 : 200)), Cell()}});
  // One level is enough now: 200 Cyrillic letters take 400 bytes, over the limit by themselves.
  params.number_structure_folder = "2";
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kLongPath)});
}

TEST_F(Documents, PdfPathOverTheLimitStopsBeforeAnyConversion) {
  // Without a converter the run would stop with another message and never get to the path check.
  if (!docx::find_office_program()) GTEST_SKIP() << "LibreOffice missing";
  templ();
  const auto deep = out / std::string(100, 'p') / std::string(80, 'q');
  std::filesystem::create_directories(deep);
  params.path_to_end_folder_doc = to_utf8(deep);
  // The order matters: the short name of row 0 still fits, and the name of row 1 adds 80
  // characters to folders that already take 180. A row has thus been prepared before the limit is
  // met.
  data({{Cell("Короткое"), Cell("1"), Cell()}, {Cell(std::string(80, 'x')), Cell("2"), Cell()}});
  params.mode_full = true;
  EXPECT_EQ(errors(run(params)), std::vector<std::string>{std::string(messages::kPathNotFound)});
  // The .docx made for the first row's PDF is not left behind.
  EXPECT_TRUE(files_below(out).empty());
}

// The data file is absent from the selections and the output folder is empty. The template is
// selected but does not exist on disk, yet the message is the one about selections.
TEST(DocumentsTab, MissingSelectionIsReportedAndRecorded) {
  testing::TempDir dir;
  // The log is set up through free functions and not per object, so the test resets it before use
  // and again at the end.
  log::reset_for_tests();
  log::configure(dir / "error.log");
  run::TabInput input;
  input.selections["name_file_template_doc"] = to_utf8(dir / "шаблон.docx");
  input.selections["path_to_end_folder_doc"] = "";
  CollectingReporter reporter;
  run::processing_make_documents(input, reporter);
  EXPECT_EQ(reporter.texts(MessageKind::Error), std::vector<std::string>{std::string(messages::kMissingSelection)});
  log::reset_for_tests();
  EXPECT_NE(testing::read_file(dir / "error.log").find("AN ERROR HAS OCCURRED"), std::string::npos);
}

// Without an office program PDF copies cannot be made. Here the run stops before reading
// anything, with the tab's message; on Windows, where the user can install one later, the
// documents are made as .docx and the message names what to install.
TEST_F(Documents, PdfWithoutAnOfficeProgram) {
  templ();
  data({{Cell("Иванов"), Cell("ИСП-21"), Cell()}});
  // The search path is reduced to the test's own directory, which holds no office program.
  testing::PathScope path(to_utf8(dir.path()));
  // Pointers to members let one loop body switch on either option, starting from a clean `out`
  // each time.
  for (auto option : {&GenerateDocsParams::mode_pdf, &GenerateDocsParams::mode_full}) {
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    GenerateDocsParams changed = params;
    changed.*option = true;
    if (!kBuiltForWindows) {
      changed.name_file_data_doc = "";  // would give the data message if it were read
      EXPECT_EQ(errors(run(changed)), std::vector<std::string>{std::string(messages::kPdfLinux)});
      EXPECT_TRUE(files_below(out).empty());
      continue;
    }
    // Word is not registered in the test machine's Windows.
    EXPECT_EQ(errors(run(changed)), std::vector<std::string>{docx::kNoConverterText});
    // The .docx stays even for `mode_full`, which otherwise leaves only PDFs.
    EXPECT_EQ(files_below(out), (Files{"Справка Иванов.docx"}));
  }
}

}  // namespace
}  // namespace tarvena::documents
