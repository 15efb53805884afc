// The user guide: a section for every tab, its pictures and links present, and every message a
// tab can show quoted in that tab's section, so that the help of a message box finds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "base/paths.h"
#include "documents/make_documents.h"
#include "guide/guide.h"
#include "registers/check_run.h"
#include "registers/egisso_columns.h"
#include "registers/girvu_columns.h"
#include "registers/lmsz_register.h"
#include "registers/reconciliation_sheet.h"
#include "registers/egisso_reconcile.h"
#include "registers/egisso_prepare.h"
#include "registers/girvu_prepare.h"
#include "reports/custom_report.h"
#include "reports/expiring_documents.h"
#include "reports/merge_groups.h"
#include "reports/report_messages.h"
#include "reports/standard_report.h"
#include "tools/birth_dates.h"
#include "steps/age_step.h"
#include "run/birth_dates_tab.h"
#include "run/conventions.h"
#include "run/egisso_prepare_tab.h"
#include "run/expiring_documents_tab.h"
#include "run/forms.h"
#include "run/merge_groups_tab.h"
#include "run/prepare_list_tab.h"
#include "run/standard_report_tab.h"
#include "run/structure_data_tab.h"
#include "tools/column_conversion.h"
#include "tools/join_tables.h"
#include "tools/prepare_list.h"
#include "tools/split_table.h"
#include "tools/structure_data.h"
#include "support/test_support.h"
#include "table/writers.h"
#include "tools/diff_tables.h"
#include "xlsx/workbook.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;

// Holds the user guide to the program: tab captions, required columns and message texts are taken
// from the code and looked up in the guide's sections. The sections come from the guide namespace
// by tab command, while this folder on disk serves to check pictures, links and the number of
// sections. One test goes further, building workbooks from the column list printed in a section
// and running the standard report on them. A new tab therefore needs a section, a link in the
// introduction and an entry in messages_by_section() before these tests pass.
const fs::path kGuideFolder = fs::path(TARVENA_SOURCE_DIR) / "docs" / "guide";

// An unknown name gives an empty view, so a caller needs no check of its own: searches in it find
// nothing and the expectation fails.
std::string_view section(std::string_view name) {
  const auto text = guide::section_text(name);
  return text ? *text : std::string_view();
}

// "Стандартный\n отчет" → "Стандартный отчет".
std::string one_line(std::string_view caption) {
  std::string out;
  for (char c : caption) {
    // A line break counts as a blank, a run of blanks shrinks to one, and blanks at the start are
    // dropped because out is still empty. Going byte by byte does not harm Cyrillic text, as no
    // byte of a multi-byte UTF-8 character equals a blank or a line break.
    if (c == '\n' || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

TEST(Guide, EveryTabHasItsSectionHeadedByItsCaption) {
  for (const run::TabForm& form : run::tab_forms()) {
    SCOPED_TRACE(form.command);
    // Stops the test at the first tab without a section, since its title and contents link would
    // have nothing to be compared with.
    ASSERT_FALSE(section(form.command).empty());
    EXPECT_EQ(guide::section_title(section(form.command)), one_line(form.caption));
    // The introduction's contents lead to it.
    EXPECT_NE(section(guide::kIntroduction).find("(" + form.command + ".md)"), std::string_view::npos);
  }
  EXPECT_EQ(guide::section_title(section(guide::kAbout)), "О программе");
  EXPECT_EQ(guide::section_title(section(guide::kIntroduction)), "Руководство пользователя");
  // Every file of docs/guide is compiled in.
  std::size_t files = 0;
  // The comparison adds 0 or 1 for each entry. Only the folder's own level is walked, so files
  // inside "images" are not counted.
  for (const auto& entry : fs::directory_iterator(kGuideFolder)) files += entry.path().extension() == ".md";
  EXPECT_EQ(guide::sections().size(), files);
}

// Pictures and links are relative, so that the guide reads the same on the project's page,
// in the installed documentation and in the help window; each must lead to a file.
TEST(Guide, EveryPictureAndLinkOfASectionExists) {
  // Group 1 is the target up to a "#", group 2 the optional anchor: "[x](a.md#b)" gives "a.md". A
  // link that is only an anchor, "[x](#b)", does not match, because group 1 needs at least one
  // character. Pictures match as well, since they also contain "](".
  const std::regex link(R"(\]\(([^)#\s]+)(#[^)\s]*)?\))");
  for (const guide::Section& s : guide::sections()) {
    SCOPED_TRACE(std::string(s.name));
    const auto pictures = guide::picture_paths(s.markdown);
    for (const std::string& picture : pictures) {
      // rfind with position 0 can match only at the start, so this is a test for the prefix.
      EXPECT_TRUE(picture.rfind("images/", 0) == 0) << picture;
      EXPECT_TRUE(fs::is_regular_file(kGuideFolder / picture)) << picture;
    }
    // The regex iterators point into this copy, so it has to outlive the loop. They also need
    // std::string iterators, which the section's view does not give.
    const std::string text(s.markdown);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1].str();
      // Web addresses, with http or https, have no file in the guide folder to look for.
      if (target.rfind("http", 0) == 0) continue;
      EXPECT_TRUE(fs::exists(kGuideFolder / target)) << target;
    }
    // Each operation tab shows an example of its input or result.
    if (s.name != guide::kIntroduction) EXPECT_FALSE(pictures.empty());
  }
}

// Whether the section names the column as an item of a list: «name», or between blanks and
// commas as the report sections list them.
bool lists_column(std::string_view markdown, const std::string& name) {
  // Nine pairs of borders are tried. Both sides are needed so that a short name is not found
  // inside a longer word: for "Пол", the text " Пол," counts and " Получатель," does not.
  for (const char* before : {"«", " ", "\n"}) {
    for (const char* after : {"»", ",", "."}) {
      if (markdown.find(before + name + after) != std::string_view::npos) return true;
    }
  }
  return false;
}

// A user prepares the input from the section alone: the columns a tab requires are exactly
// those the program checks for.
TEST(Guide, RequiredColumnsAreThoseTheProgramChecks) {
  struct Case {
    std::string_view section;
    const std::vector<std::string>& columns;
  };
  // "egisso-prepare" stands twice because its section has to name the columns of two tables, the
  // tab's own and the register of ЛМСЗ measures.
  const Case cases[] = {
      {"standard-report", required_report_columns()},     {"custom-report", required_custom_columns()},
      {"egisso-prepare", registers::egisso_column_names()}, {"egisso-prepare", registers::lmsz_register_columns()},
      {"girvu-prepare", registers::girvu_column_names()},   {"egisso-reconcile", registers::reconciliation_columns()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section));
    // With an empty list the loop below would check nothing and the case would pass.
    ASSERT_FALSE(c.columns.empty());
    for (const std::string& column : c.columns) EXPECT_TRUE(lists_column(section(c.section), column)) << column;
  }
}

// The columns of the standard report's template, read from its section as a user reads them:
// the comma-separated paragraph after "Обязательны 32 колонки".
std::vector<std::string> template_columns_of_the_section() {
  const std::string_view text = section("standard-report");
  // The phrase, number included, is the anchor for finding the list. When the guide's wording or
  // the number of columns changes, this text and the size check in the next test change with it.
  const std::size_t intro = text.find("Обязательны 32 колонки");
  // An empty result is the sign of failure here; the caller's check for 32 columns turns it into a
  // failed test.
  if (intro == std::string_view::npos) return {};
  // Steps over the blank line that ends the introducing paragraph; the list runs to the next blank
  // line. If none follows, the count passed to substr is larger than what is left, and substr
  // takes the rest of the section.
  const std::size_t start = text.find("\n\n", intro) + 2;
  std::string_view list = text.substr(start, text.find("\n\n", start) - start);
  // Otherwise the full stop would become part of the last column's name.
  if (list.ends_with('.')) list.remove_suffix(1);
  std::vector<std::string> columns;
  // When no separator is left, comma becomes list.size(), the last name is added and from moves
  // past the end. For "ФИО, Пол", 14 bytes long, the separator is at 6, the second name starts at
  // 8, and from = 16 ends the loop. A comma before a line break is no separator, so the paragraph
  // has to stay on one line.
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t comma = std::min(list.find(", ", from), list.size());
    columns.emplace_back(list.substr(from, comma - from));
    from = comma + 2;
  }
  return columns;
}

void save_sheets(SheetMap sheets, const fs::path& file) {
  xlsx::Workbook workbook = write_df_to_excel(sheets, false);
  // Takes out the workbook's default sheet, so that just the sheets of the map are saved and no
  // extra one stands among the groups.
  del_sheet(workbook, {std::string(xlsx::kDefaultSheetName)});
  workbook.save(file);
}

// A group workbook made by following the section (template from its column list, a sheet per
// group named after it, a row per student, dates as ДД.ММ.ГГГГ, the programme as code and
// name) goes through the standard report without a single error row.
TEST(Guide, AGroupWorkbookMadeFromTheStandardReportSectionIsAccepted) {
  const std::vector<std::string> columns = template_columns_of_the_section();
  // Ends the test before any workbook is built, so a list that could not be read from the section
  // is not mistaken for a failure of the report.
  ASSERT_EQ(columns.size(), 32u);
  testing::TempDir dir;
  // The template is saved beside this folder, not in it, so that it is not among the group files.
  // The results get a third place, because the tab has a message against using one folder for
  // both.
  fs::create_directories(dir / "Группы");
  fs::create_directories(dir / "Результаты");
  SheetMap template_sheets;
  template_sheets.set("Эталон", Table(columns));  // the header row alone
  write_df_to_excel_report_zolk(template_sheets, false).save(dir / "Эталон.xlsx");

  auto student = [&](const std::string& fio, const std::string& born, const std::string& study) {
    // Every column starts as empty text, so the row always has the template's width and only the
    // columns named in values are filled. The report must accept the others blank.
    std::vector<Cell> row(columns.size(), Cell(std::string()));
    const std::map<std::string, std::string> values = {
        {"ФИО", fio}, {"Дата_рождения", born}, {"Статус_Учёба", study}, {"Пол", "Ж"},
        {"Статус_ОП", "09.02.07 Информационные системы и программирование"}};
    // Goes by the template's columns, which keeps the cells in their order whatever order the map
    // has. A name in values that the section does not list would be left out without notice.
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (auto it = values.find(columns[c]); it != values.end()) row[c] = Cell(it->second);
    }
    return row;
  };
  SheetMap groups;
  Table first(columns);
  first.append_row(student("Петрова Анна Сергеевна", "02.11.2007", "Обучается"));
  // One student who has left is included, so that the statuses "Обучается" and "Отчислен" are both
  // tried.
  first.append_row(student("Сидорова Ольга Петровна", "21.05.2005", "Отчислен"));
  groups.set("ИСП-21", std::move(first));
  Table second(columns);
  second.append_row(student("Кузнецова Мария Олеговна", "01.09.2007", "Обучается"));
  groups.set("ПК-22", std::move(second));
  save_sheets(std::move(groups), dir / "Группы" / "Группы.xlsx");

  run::TabInput input;
  // The keys have to be those the handler reads. The three paths go in as UTF-8 text, which
  // matters for the Cyrillic folder names.
  input.selections = {{"template", to_utf8(dir / "Эталон.xlsx")},
                      {"data_folder", to_utf8(dir / "Группы")},
                      {"out_folder", to_utf8(dir / "Результаты")}};
  // Written in the same day, month, year form as the birth dates; it is the 17th birthday of the
  // student born 01.09.2007.
  input.entries["date"] = "01.09.2024";
  CollectingReporter reporter;
  run::run_handler(run::find_handler("standard_report"), input, reporter);
  std::vector<std::string> shown;
  // The kind goes in front of the text, so the same words shown as a warning would not pass, and a
  // failed test prints what the report said.
  for (const Message& m : reporter.messages()) shown.push_back(std::string(kind_name(m.kind)) + ": " + m.text);
  // Exactly one message is allowed: a notice about errors in the data files, even beside the
  // closing message, fails the test.
  EXPECT_EQ(shown, std::vector<std::string>{"info: Данные успешно обработаны"});
}

// The messages each tab's run can show, by section. Texts made with a value inside are given
// by their fixed part.
std::map<std::string, std::vector<std::string>> messages_by_section() {
  using namespace std::string_literals;
  namespace rm = report_messages;
  // Added to every tab's list at the end of this function, so each section has to quote it.
  const std::vector<std::string> common = {std::string(run::kUnexpectedFailureText)};
  std::map<std::string, std::vector<std::string>> m;
  // Texts taken from constants follow the program, so rewording one fails the test until the
  // section is changed too. Texts written out here have to be kept in step with the program by
  // hand.
  m["standard-report"] = {
      std::string(run::kStandardReportMissingText), std::string(run::kDateErrorText), std::string(run::kSameFolderText),
      std::string(rm::kPathProblem), std::string(rm::kTemplateColumns), std::string(rm::kNoGoodSheet),
      std::string(rm::kBadTemplate), std::string(rm::kCloseFiles), std::string(rm::kGeneralFailure),
      "Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле", "Данные успешно обработаны",
      std::string(ages::kNoColumnText), std::string(ages::kPathProblemText),
      // The error file's descriptions.
      std::string(merge_messages::kMissingColumns),
      "Неправильный порядок колонок по сравнению с эталоном. Приведите порядок колонок в соответствии с порядком в "
      "эталоне. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!!",
      "Программа обрабатывает только XLSX и XLSM файлы ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!!", "Пустой файл"};
  // The pieces of a message broken up by values are looked up one by one, so the section may show
  // an example value between them.
  m["custom-report"] = {
      std::string(run::kStandardReportMissingText), std::string(run::kDateErrorText), std::string(run::kSameFolderText),
      "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
      "длинном пути к обрабатываемым файлам или конечной папке.",
      "Проверьте названия колонок в первом листе эталонного файла, для работы программы\n требуются колонки: ",
      "В эталонном файле отсутствуют колонки указанные в файле с параметрами отчета,\n не найдены колонки: ",
      "Файл с параметрами отчета", "поврежден, скачайте заново или пересохраните его с помощью Excel",
      "нет ни одной строки с параметрами.", "строк с параметрами, программа может обработать не более",
      std::string(rm::kNoGoodSheet), std::string(rm::kBadTemplate), std::string(rm::kCloseFiles),
      std::string(rm::kGeneralFailure), "Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле",
      "Данные успешно обработаны", std::string(ages::kNoColumnText)};
  m["merge-groups"] = {std::string(run::kMergeMissingText), "Количество необработанных листов",
                       std::string(merge_messages::kNothingMerged), "Данные успешно обработаны",
                       std::string(rm::kBadTemplate), std::string(merge_messages::kCloseFiles),
                       std::string(merge_messages::kPathProblem), std::string(rm::kGeneralFailure),
                       std::string(merge_messages::kNotXlsx), std::string(merge_messages::kMissingColumns),
                       std::string(merge_messages::kNotOpened)};
  // This tab mixes its sources: the text about closing files is the reports' one, the text about
  // paths is that of merging. Merging takes both from merge_messages.
  m["expiring-documents"] = {std::string(run::kExpiringDocumentsMissingText), "Данные успешно обработаны",
                             "Не удалось открыть выбранный файл как книгу Excel.\nПересохраните его в формате xlsx с "
                             "помощью Excel",
                             std::string(rm::kCloseFiles), std::string(merge_messages::kPathProblem),
                             std::string(rm::kGeneralFailure), std::string(kNoExpiringDocuments)};
  // The common base of "egisso-prepare", "egisso-reconcile" and "girvu-prepare". A text added here
  // must be quoted in all three sections.
  const std::vector<std::string> check_run = {
      std::string(run::kSameFolderText),          std::string(run::kEgissoFilesMissingText),
      std::string(registers::kPathTooLong),       std::string(registers::kCloseTarvenaFiles),
      std::string(registers::kRunDone),           std::string(registers::kFileDamaged),
  };
  m["egisso-prepare"] = check_run;
  // The s suffix is needed: the elements of a braced list in a range for must have one type, and
  // plain literals beside std::string values would not compile.
  for (const std::string& text :
       {std::string(registers::kEgissoNoFiles), std::string(registers::kColumnsMissing),
        std::string(registers::kFileEmpty), "В файле реестра мер ЛМСЗ"s, "на первом листе не найдены обязательные колонки"s,
        "не заполнена колонка"s, "Не удалось прочитать файл реестра мер ЛМСЗ"s}) {
    m["egisso-prepare"].push_back(text);
  }
  m["egisso-reconcile"] = check_run;
  // A string_view does not turn into a std::string by itself, so emplace_back builds the string
  // where push_back would not compile.
  for (std::string_view text : {registers::kEgissoNoFiles, registers::kSheetColumnsMissing, registers::kSheetEmpty,
                                registers::kNoSheetProcessed, registers::kAmountNotNumber}) {
    m["egisso-reconcile"].emplace_back(text);
  }
  m["girvu-prepare"] = check_run;
  for (std::string_view text : {registers::kGirvuNoFiles, registers::kColumnsMissing, registers::kFileEmpty}) {
    m["girvu-prepare"].emplace_back(text);
  }
  {
    namespace jm = tools::join_messages;
    m["join-tables"] = {std::string(jm::kMissingSelection), std::string(jm::kNoFirstSheet),
                        std::string(jm::kNoSecondSheet),    std::string(jm::kUnreadableFile),
                        std::string(jm::kUnreadableParams), std::string(jm::kNoColumn),
                        std::string(jm::kPathNotFound),     std::string(jm::kGeneral),
                        std::string(jm::kDone),             std::string(tools::kBadColumnNumbersText),
                        "В файле с параметрами указан отрицательный номер колонки",
                        "не выполнено: в результате получилось бы"};
  }
  // ages::kNoColumnText is also in the lists of both report tabs, so rewording it means changing
  // three sections.
  m["birth-dates"] = {std::string(run::kBirthDatesMissingText), std::string(tools::kUnreadableText),
                      std::string(ages::kNoColumnText),         std::string(tools::kEmptyReferenceText),
                      std::string(tools::kBadReferenceText),     std::string(tools::kBirthdayPathProblemText),
                      std::string(tools::kDoneText),             std::string(ages::kFailureText)};
  // rm::kGeneralFailure is shared with "standard-report", "custom-report", "merge-groups" and
  // "expiring-documents"; a new wording touches five sections.
  m["structure-data"] = {std::string(run::kStructureDataMissingText), std::string(tools::kParametersText),
                         std::string(tools::kMainBeyondColumnsText), std::string(tools::kProblemsFoundText),
                         std::string(tools::kStructuringDoneText), "Указан слишком длинный путь к конечной папке",
                         "Закройте все файлы созданные Тарвеной.", std::string(tools::kOldFormatProblem),
                         std::string(tools::kMissingSheetProblem), std::string(tools::kUnreadableProblem),
                         std::string(rm::kGeneralFailure)};
  {
    namespace dm = tools::difference_messages;
    m["diff-tables"] = {std::string(dm::kMissingSelection), std::string(dm::kUnreadable),
                        std::string(dm::kPathNotFound),     std::string(dm::kLocked),
                        std::string(dm::kNoDifference),     std::string(dm::kDone),
                        "Не совпадают размеры таблиц",      "Названия колонок в сравниваемых таблицах отличаются"};
  }
  {
    namespace gm = documents::messages;
    m["make-documents"] = {std::string(gm::kDone),           std::string(gm::kMissingSelection),
                           std::string(gm::kUnreadableData), std::string(gm::kLocked),
                           std::string(gm::kPathNotFound),   std::string(gm::kTemplate),
                           std::string(gm::kCheckBox),       std::string(gm::kNotFoundValue),
                           std::string(gm::kNotNumberColumn), std::string(gm::kNoMoreNumberColumn),
                           std::string(gm::kPdfLinux),       std::string(gm::kLongPath),
                           std::string(gm::kGeneral),        "В таблице не найдена указанная колонка",
                           "не подходит"};
  }
  // The text about checking every column stops just before the limit, so the limit can change
  // without a change here.
  m["prepare-list"] = {std::string(run::kPrepareListMissingText), std::string(tools::kListUnreadableText),
                       std::string(tools::kNoNumbersText),        std::string(tools::kNumberBeyondText),
                       std::string(tools::kListPathProblemText),  std::string(tools::kListLockedText),
                       std::string(tools::kListFailureText),      std::string(tools::kListDoneText),
                       "Проверить каждую колонку на дубликаты или на смешение русских и английских букв можно в "
                       "таблице не больше чем из",
                       "Ошибка при обработке значения"};
  {
    namespace sm = tools::split_messages;
    m["split-table"] = {std::string(sm::kNotInteger),    std::string(sm::kMissingSelection),
                        std::string(sm::kZeroColumn),    std::string(sm::kNoColumn),
                        std::string(sm::kTooManyValues), std::string(sm::kLocked),
                        std::string(sm::kPathNotFound),  std::string(sm::kDone),
                        "Введен отрицательный порядковый номер колонки", "В таблице не найден указанный лист"};
  }
  // The reference matters: with a copy of each pair the common texts would be lost.
  for (auto& [name, texts] : m) texts.insert(texts.end(), common.begin(), common.end());
  return m;
}

TEST(Guide, EveryMessageOfATabIsQuotedInItsSection) {
  const auto messages = messages_by_section();
  // Together with the lookup in the loop this ties the two lists to each other: a tab without an
  // entry fails the lookup, and an entry left over from a removed tab fails the size.
  EXPECT_EQ(messages.size(), run::tab_forms().size());
  for (const run::TabForm& form : run::tab_forms()) {
    SCOPED_TRACE(form.command);
    const auto it = messages.find(form.command);
    // Has to end the test, as the next line reads through the iterator.
    ASSERT_NE(it, messages.end());
    for (const std::string& text : it->second) EXPECT_TRUE(guide::explains(section(form.command), text)) << text;
  }
}

TEST(Guide, MessagesAreFoundWhateverTheirLineBreaks) {
  struct Case {
    std::string_view markdown;
    std::string_view message;
    bool found;
  };
  // The rows that must be found differ from their message only in blanks, line breaks and quote
  // marks. The fourth lacks a word, so it must not be found. The last sets the rule for an empty
  // message: it counts as not explained, although a plain search finds empty text anywhere.
  const Case cases[] = {
      {"> Первая строка\n> вторая строка\n", "Первая строка\n вторая строка", true},  // quote marks, leading blank
      {"Текст «Закройте  открытые файлы » тут", "Закройте  открытые файлы ", true},   // runs of blanks
      {"> Данные успешно\n> обработаны", "Данные успешно обработаны", true},
      {"Данные обработаны", "Данные успешно обработаны", false},
      {"что угодно", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(guide::explains(c.markdown, c.message), c.found) << c.message;
}

TEST(Guide, PlainTextForTheTerminal) {
  // One sample of each kind of markup: the heading loses its mark, a link keeps its words without
  // the target, bold text loses its stars, a picture becomes its caption in brackets, and a quoted
  // message is set in by four blanks in place of the quote mark.
  const std::string text = guide::plain_text(
      "# Заголовок\n\nСм. [введение](README.md) и **шаг 1**.\n\n![Лист группы](images/a.png)\n\n> Сообщение\n");
  EXPECT_EQ(text, "Заголовок\n\nСм. введение и шаг 1.\n\n[Рисунок: Лист группы]\n\n    Сообщение\n");
}

}  // namespace
}  // namespace tarvena
