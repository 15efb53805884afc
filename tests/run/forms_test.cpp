/*
 * Checks the description of the tabs: captions and their order, keys and options of the inputs,
 * run buttons, file filters, and the banner put together from the installation settings. Forms are
 * looked up by key with find_form, and their inputs are walked with keyed_widgets, whose order is
 * part of what is checked. The banner test changes shared state: it points the resource folder at
 * its own files and has to reset it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "base/paths.h"
#include "base/utf8.h"
#include "run/forms.h"
#include "support/test_support.h"

namespace tarvena::run {
namespace {

TEST(Forms, FifteenCaptionsInNotebookOrder) {
  // Compared exactly, including the line breaks and the spaces after them. The last caption
  // belongs to the About tab, which has no form of its own, so this list is one longer than
  // tab_forms().
  const std::vector<std::string> expected = {
      "Стандартный\n отчет",        "Настраиваемый\n отчет",     "Соединить файлы\n для отчета",
      "Заканчивающиеся\n документы", "Подготовка данных\nдля ЕГИССО", "Выверка\nЕГИССО",
      "Подготовка данных\nдля ГИР ВУ", "Соединение\n2 таблиц",     "Обработка\nдат рождения",
      "Структурирование\n данных",   "Разница\n2 таблиц",         "Создание\nдокументов",
      "Обработка\nсписка",           "Разделение\n таблицы",      "О ПРОГРАММЕ",
  };
  EXPECT_EQ(tab_captions(), expected);
}

// Handlers and the command line find inputs by key and option: both must be unique. Every
// tab is registered with its handler, and its command is its key.
TEST(Forms, KeysAndOptionsAreUniqueAndAscii) {
  std::set<std::string> tab_keys, commands;
  for (const auto& form : tab_forms()) {
    EXPECT_TRUE(tab_keys.insert(form.key).second) << form.key;
    EXPECT_TRUE(commands.insert(form.command).second) << form.command;
    // Compares addresses: find_form must return the very element of tab_forms(), not a copy, so
    // the forms have to stay in place between calls.
    EXPECT_EQ(find_form(form.key), &form);
    EXPECT_NE(form.handler, nullptr) << form.key;
    EXPECT_NE(form.failures, nullptr) << form.key;
    EXPECT_EQ(find_handler(form.key), form.handler) << form.key;
    // The key follows from the command, as "standard-report" gives "standard_report". A key with a
    // hyphen in it would therefore fail.
    EXPECT_EQ(text::replace_all(form.command, "-", "_"), form.key);
    // Declared inside the loop, so inputs need to be unique only within one tab; several tabs may
    // share an option such as "out".
    std::set<std::string> keys, options;
    for (const FormWidget* widget : keyed_widgets(form)) {
      EXPECT_TRUE(keys.insert(widget->key).second) << form.key << ": " << widget->key;
      EXPECT_TRUE(options.insert(widget->option).second) << form.key << ": " << widget->option;
      // Allows 0x21 to 0x7E, which shuts out spaces and control characters. A byte of a Cyrillic
      // letter fails whether char is signed or not: 0xD1 is either -47 or 209.
      for (char c : widget->key + widget->option) EXPECT_TRUE(c > 0x20 && c < 0x7F) << widget->key;
    }
    EXPECT_FALSE(form.run.caption.empty()) << form.key;
    EXPECT_FALSE(form.frames.empty());
    EXPECT_EQ(form.frames.front().caption, "Подготовка");
  }
  EXPECT_EQ(find_form("нет такой"), nullptr);
}

TEST(Forms, PdfOptionSaysWhatItNeedsOnEverySystem) {
  const FormWidget* pdf_only = nullptr;
  for (const FormWidget* widget : keyed_widgets(*find_form("make_documents"))) {
    EXPECT_EQ(widget->text.find("Windows"), std::string::npos) << widget->key;
    // Kept for the check after the loop; it stays null if the input is renamed, and the assertion
    // there stops the test before the pointer is used.
    if (widget->key == "mode_full") pdf_only = widget;
  }
  ASSERT_NE(pdf_only, nullptr);
  EXPECT_NE(pdf_only->text.find("LibreOffice"), std::string::npos);
}

TEST(Forms, StandardReportInputs) {
  const TabForm* form = find_form("standard_report");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->command, "standard-report");
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const FormWidget* w : keyed_widgets(*form)) keyed.emplace_back(w->key, w->option);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"template", "template"}, {"data_folder", "data"}, {"date", "date"},
      {"option", "option"},     {"egisso_params", "egisso"}, {"out_folder", "out"},
  };
  // Order counts as well as content, and the positions 3 ("option") and 4 ("egisso_params") used
  // below rely on it. Key and option may differ, as "data_folder" and "data" do.
  EXPECT_EQ(keyed, expected);
  const FormWidget& egisso = *keyed_widgets(*form)[4];
  EXPECT_EQ(egisso.font_size, 8);
  EXPECT_EQ(keyed_widgets(*form)[3]->choices.size(), 3u);
}

TEST(Forms, RunButtons) {
  struct Case {
    const char* key;
    const char* caption;
    int font;
    bool inside;
  };
  // The step number that opens a caption is part of the compared text, so renumbering a tab's
  // steps means changing it here too. Among these rows only "egisso_prepare" has its button inside
  // the frame.
  const Case cases[] = {
      {"standard_report", "7) Создать отчеты", 14, false},
      {"expiring_documents", "3) Выполнить обработку", 20, false},
      {"egisso_prepare", "4) Обработать данные", 14, true},
      {"join_tables", "7) Произвести слияние\nтаблиц", 20, false},
      {"make_documents", "6) Создать документ(ы)", 20, false},
      {"structure_data", "7) Обработать данные", 14, false},
  };
  for (const auto& c : cases) {
    const TabForm* form = find_form(c.key);
    ASSERT_NE(form, nullptr) << c.key;
    EXPECT_EQ(form->run.caption, c.caption);
    EXPECT_EQ(form->run.font_size, c.font) << c.key;
    EXPECT_EQ(form->run.inside_frame, c.inside) << c.key;
  }
}

TEST(Forms, DocumentsTabUsesItsParameterNames) {
  const TabForm* form = find_form("make_documents");
  ASSERT_NE(form, nullptr);
  // Fatal, since both frames are indexed below.
  ASSERT_EQ(form->frames.size(), 2u);
  EXPECT_EQ(form->frames[1].caption, "Дополнительные опции");
  std::set<std::string> keys;
  // Only the presence of the names is checked; further inputs or another order would pass.
  for (const FormWidget* w : keyed_widgets(*form)) keys.insert(w->key);
  for (const char* key : {"name_file_template_doc", "name_file_data_doc", "name_column", "name_type_file",
                          "path_to_end_folder_doc", "name_value_column", "mode_pdf", "mode_combine", "mode_group",
                          "mode_structure_folder", "number_structure_folder", "mode_full"}) {
    EXPECT_TRUE(keys.count(key)) << key;
  }
  EXPECT_EQ(form->frames[0].widgets[0].filter, FileFilter::Docx);
}

TEST(Forms, FilterListsInDialogOrder) {
  // Joins the entries into one string, so that names, patterns and their order are compared at
  // once.
  auto flat = [](FileFilter f) {
    std::string out;
    for (const auto& [name, pattern] : filter_entries(f)) out += std::string(name) + " " + std::string(pattern) + ";";
    return out;
  };
  EXPECT_EQ(flat(FileFilter::Xlsx), "Excel files *.xlsx;all files *.*;");
  EXPECT_EQ(flat(FileFilter::XlsxXlsm), "Excel files *.xlsx;Excel files *.xlsm;all files *.*;");
  EXPECT_EQ(flat(FileFilter::Docx), "Word files *.docx;all files *.*;");
}

TEST(Forms, BannersFromInstallationSettings) {
  testing::TempDir dir;
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the settings are loaded.
  std::ofstream(dir / "organization.txt") << "ГБПОУ «Колледж»\n";
  std::ofstream(dir / "region.txt") << "\xEF\xBB\xBFРБ\n";
  std::ofstream(dir / "acknowledgements.txt") << "Иванова И.И. (ГБПОУ «Колледж»)\nПетров П.П.\n";
  set_resource_folder(dir.path());
  const InstallationSettings settings = load_installation_settings();
  // Both the byte order mark at the start of the file and the line break at its end must be gone.
  EXPECT_EQ(settings.region, "РБ");

  // The organization takes the first line and the tab's own text follows it.
  EXPECT_EQ(banner_text(*find_form("standard_report"), settings),
            "ГБПОУ «Колледж»\nСоздание отчетов по стандарту ЗОЛК");
  EXPECT_TRUE(banner_text(*find_form("girvu_prepare"), settings)
                  .starts_with("ГБПОУ «Колледж»\nПоиск и исправление БАЗОВЫХ ошибок в файлах xlsx для ГИР ВУ РБ.\n"));
  const std::string reconciliation = banner_text(*find_form("egisso_reconcile"), settings);
  // The names keep their order and their line breaks, but the break that ends the file is dropped.
  EXPECT_TRUE(reconciliation.ends_with(
      "\n\nСпециалисты внесшие особый вклад в создание этой функции:\nИванова И.И. (ГБПОУ «Колледж»)\nПетров П.П."))
      << reconciliation;
  // This tab's banner starts with its own text, without the organization's line.
  EXPECT_TRUE(banner_text(*find_form("join_tables"), settings).starts_with("Соединение 2 таблиц"));

  // Missing settings files give empty texts, never a failure.
  set_resource_folder(dir / "нет такой папки");
  const InstallationSettings empty = load_installation_settings();
  EXPECT_EQ(empty.organization, "");
  // An empty organization still leaves its line break, so the banner starts with an empty line.
  EXPECT_EQ(banner_text(*find_form("split_table"), empty).substr(0, 1), "\n");
  // The folder setting outlives this test, so it is reset to an empty path for the tests that run
  // after it in the same process.
  set_resource_folder({});
}

}  // namespace
}  // namespace tarvena::run
