/*
 * Drives the main window through its own widgets and checks what the user would see. The fixture
 * builds the window on a settings file in a temporary folder, answers its selection dialogs from a
 * queue and collects its messages, so no modal box holds up a test. Handlers run while the test's
 * event loop goes on; the tests therefore wait with wait_until and steer the held handlers through
 * atomics shared by the whole file. Those atomics have to be reset before a run starts, since they
 * keep their values from one test to the next.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "base/paths.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "shell/about_tab.h"
#include "shell/entry_menu.h"
#include "shell/look.h"
#include "shell/main_window.h"
#include "shell/run_controller.h"
#include "shell/selection_dialogs.h"
#include "shell/tab_page.h"
#include "shell/notebook.h"
#include "shell/wait_until.h"
#include "shell/window_geometry.h"
#include "support/test_support.h"
#include "table/sheet_reading.h"
#include "xlsx/workbook.h"

namespace tarvena::shell {
namespace {

// The same text is reported for missing folders and for a missing template, so a test has to know
// from its own setup which of the two checks ended the run.
const char* const kMissingText = "Выберите файл с параметрами,папку с данными, конечную папку";

// Dialogs that answer with scripted paths ("" is a cancelled dialog), remembering the filters
// they were opened with.
class ScriptedDialogs final : public SelectionDialogs {
 public:
  // Taken from the front, one per opened dialog of either kind. Assigning a new list replaces what
  // is left, and an unused answer would go to the next dialog.
  std::deque<QString> answers;
  std::vector<run::FileFilter> filters;
  std::vector<QString> start_folders;
  QString open_file(QWidget*, run::FileFilter filter, const QString& start_folder) override {
    filters.push_back(filter);
    // Recorded for file and folder dialogs alike, while filters grows for file dialogs alone, so
    // the two lists can differ in length.
    start_folders.push_back(start_folder);
    return next();
  }
  QString choose_folder(QWidget*, const QString& start_folder) override {
    start_folders.push_back(start_folder);
    return next();
  }

 private:
  // An exhausted queue answers like a cancelled dialog, so a test may click more buttons than it
  // has scripted answers for.
  QString next() {
    if (answers.empty()) return QString();
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Stores the message and returns at once, where a real box would wait for the user. The list grows
// across runs until a test clears it, so exact comparisons need a clear beforehand.
class CollectingPresenter final : public MessagePresenter {
 public:
  std::vector<Message> shown;
  void show(QWidget*, const Message& message) override { shown.push_back(message); }
};

// The checks of the standard report tab in their order: date, data and output folders,
// same folder, template. Passing them all ends in an information message with the input.
void standard_report_checks(const run::TabInput& input, Reporter& reporter) {
  // An empty date passes this check. A bad one has already been reported by the reader, so the
  // handler just returns; another message here would break the tests that expect exactly one.
  const auto date = run::read_report_date(input.entry("date"), reporter);
  if (!date) return;
  if (!run::require_selections(input, {"data_folder", "out_folder"}, kMissingText, reporter)) return;
  try {
    // Reached only when both folders are chosen. The check signals equal paths by throwing, and
    // the handler turns that into an error message and ends the run.
    run::ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder& e) {
    reporter.error(e.what());
    return;
  }
  if (!run::require_selections(input, {"template"}, kMissingText, reporter)) return;
  reporter.progress("Файл: группа.xlsx");
  // This selection is optional, so it may be absent and is then written as «нет». The template and
  // output folder can be dereferenced below because require_selections has already confirmed them.
  const auto egisso = input.chosen_path("egisso_params");
  reporter.info("запуск " + *input.selection("template") + "|" + *input.selection("out_folder") + "|" +
                (egisso ? egisso->string() : "нет") + "|" + std::to_string(input.radio("option")) + "|" +
                date->dotted_date_text());
}

// A handler that holds its run until released, to look at the window meanwhile.
std::atomic<bool> g_release{false};
// Written by the handler while the test reads it, which is why it is atomic. The test clears both
// flags before it presses the run button.
std::atomic<bool> g_started{false};
void held_handler(const run::TabInput&, Reporter& reporter) {
  reporter.progress("Файл: первая группа.xlsx");
  // Raised after the progress call, so a test that sees it knows the line was reported. The
  // progress window may still show it later, once the event loop has run.
  g_started = true;
  while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Two messages of different kinds, the second with its own title, let the test check order, kind
  // and title in one comparison.
  reporter.warning("Есть ошибки");
  reporter.info("Данные успешно обработаны", "Своё название");
}

class WindowTest : public ::testing::Test {
 protected:
  // Lives as long as the fixture, so two windows made in the same test share one settings file.
  // That is how a restart of the program is played.
  testing::TempDir settings_dir;
  ScriptedDialogs dialogs;
  CollectingPresenter presenter;
  // A test that wants another handler assigns it before make_window, so the window finds the
  // replacement whenever it looks the handler up.
  run::TabHandler standard_handler = standard_report_checks;

  QString settings_file() const { return QString::fromStdString(to_utf8(settings_dir / "tarvena.ini")); }

  std::unique_ptr<MainWindow> make_window() {
    WindowServices services;
    services.settings_file = settings_file();
    // Captures the fixture and knows a single key. For other tabs it returns an empty handler,
    // which is the state in which a page keeps its run button disabled.
    services.find_handler = [this](std::string_view key) -> run::TabHandler {
      return key == "standard_report" ? standard_handler : nullptr;
    };
    // The window receives plain pointers to members of the fixture, so it must not outlive the
    // test. The tests keep it in a local variable.
    services.dialogs = &dialogs;
    services.presenter = &presenter;
    auto window = std::make_unique<MainWindow>(services);
    window->show();
    return window;
  }

  // Presses the run button and waits until the run's messages have been shown.
  std::vector<std::string> run_and_collect(MainWindow& window, TabPage& page) {
    // Cleared before the click, so the returned texts belong to this run alone.
    presenter.shown.clear();
    page.run_button()->click();
    // The messages are read once busy() is false, so the controller has to show them before it
    // gives up that state. A click that starts no run ends the wait at once and gives an empty
    // list.
    EXPECT_TRUE(wait_until([&] { return !window.runs()->busy(); }));
    std::vector<std::string> texts;
    for (const auto& m : presenter.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(WindowTest, TitleSizeScrollingAndEveryCaption) {
  auto window = make_window();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тарвена Отчеты ver 2.5"));
  // The expected size comes from the screen the test really runs on, because QT_QPA_PLATFORM may
  // be preset and the screen size is then not known beforehand.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const WindowGeometry expected = set_window_size(screen.width(), screen.height());
  EXPECT_EQ(window->size(), QSize(expected.width, expected.height));
  // Every registered tab, then the About tab.
  const auto captions = run::tab_captions();
  const int tab_count = static_cast<int>(captions.size());
  for (int i = 0; i < tab_count; ++i) {
    // An assertion rather than an expectation, because the next line dereferences the area. The
    // last index is the About tab, which has an area but no entry in pages().
    ASSERT_NE(window->page_area(i), nullptr) << i;
    EXPECT_EQ(window->page_area(i)->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }
  EXPECT_EQ(window->page_area(0), window->pages()[0]->area());

  ASSERT_EQ(window->tabs()->count(), tab_count);
  for (int i = 0; i < tab_count; ++i) EXPECT_EQ(window->tabs()->tabText(i).toStdString(), captions[i]) << i;
  // The loop compares the window with the registry and would accept a wrong caption present in
  // both. These two lines pin literal texts, the first with its line break.
  EXPECT_EQ(window->tabs()->tabText(0), QString::fromUtf8("Стандартный\n отчет"));
  EXPECT_EQ(window->tabs()->tabText(tab_count - 1), QString::fromUtf8("О ПРОГРАММЕ"));
}

TEST_F(WindowTest, TabsBuiltFromTheirForms) {
  auto window = make_window();
  TabPage& standard = *window->pages()[0];
  QPushButton* folder = standard.selection_button("data_folder");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QString::fromUtf8("2) Выберите папку с исходными файлами"));
  // QFont gives back the family that was asked for, so this holds even where the font is not
  // installed.
  EXPECT_EQ(folder->font().families().front(), QStringLiteral("Arial Bold"));
  EXPECT_EQ(folder->font().pointSize(), 14);
  EXPECT_EQ(standard.selection_button("egisso_params")->font().pointSize(), 8);
  EXPECT_EQ(standard.radio_group("option")->checkedId(), 0);
  EXPECT_EQ(standard.run_button()->text(), QString::fromUtf8("7) Создать отчеты"));
  EXPECT_TRUE(standard.run_button()->isEnabled());

  // A tab whose handler is missing keeps its run button disabled.
  TabPage& split = *window->pages()[13];
  EXPECT_FALSE(split.run_button()->isEnabled());
  EXPECT_EQ(split.run_button()->font().pointSize(), 20);
  EXPECT_EQ(split.entry("column")->text(), QStringLiteral("0"));
  // Every run button sits below its page's scrolling area, also the EGISSO tab's.
  for (TabPage* page : window->pages()) {
    EXPECT_EQ(page->run_button()->parentWidget(), page->footer()) << page->form().key;
    EXPECT_FALSE(page->area()->isAncestorOf(page->run_button())) << page->form().key;
  }
  // Initial values of the documents tab: check boxes unticked.
  EXPECT_FALSE(window->pages()[11]->check_box("mode_pdf")->isChecked());
  EXPECT_FALSE(window->pages()[11]->input().check("mode_group"));

  // The dialogs are opened with each button's filter.
  window->pages()[11]->selection_button("name_file_template_doc")->click();
  window->pages()[7]->selection_button("params")->click();
  standard.selection_button("template")->click();
  // No answers are scripted, so the three dialogs count as cancelled, yet their filters are
  // recorded in the order of the clicks: Docx, XlsxXlsm, Xlsx.
  EXPECT_EQ(dialogs.filters, (std::vector<run::FileFilter>{run::FileFilter::Docx, run::FileFilter::XlsxXlsm,
                                                           run::FileFilter::Xlsx}));
  // Qt splits the string at the double semicolons and offers the parts as separate choices, so
  // xlsx and xlsm files are listed under different entries.
  EXPECT_EQ(filter_string(run::FileFilter::XlsxXlsm),
            QStringLiteral("Excel files (*.xlsx);;Excel files (*.xlsm);;all files (*.*)"));
}

TEST_F(WindowTest, StandardReportChecksInOrder) {
  auto window = make_window();
  TabPage& tab = *window->pages()[0];
  QLineEdit* date = tab.entry("date");

  // Nothing chosen, empty date: the missing-selection message.
  EXPECT_EQ(run_and_collect(*window, tab), std::vector<std::string>{kMissingText});
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(presenter.shown[0].title, kDefaultTitle);

  // A bad date is reported before the missing selections.
  date->setText(QString::fromUtf8("31.02.2024"));
  EXPECT_EQ(run_and_collect(*window, tab), std::vector<std::string>{std::string(run::kDateErrorText)});

  // The same folder chosen twice.
  date->setText(QString::fromUtf8("отчет на 01.09.2024"));
  dialogs.answers = {"/home/user/группы", "/home/user/группы"};
  tab.selection_button("data_folder")->click();
  tab.selection_button("out_folder")->click();
  EXPECT_EQ(run_and_collect(*window, tab), std::vector<std::string>{std::string(run::kSameFolderText)});

  // A cancelled dialog keeps the earlier choice: the run goes on to the template check.
  dialogs.answers = {"/home/user/итоги", ""};
  // The two clicks take one answer each: the first sets the folder to «итоги», the second receives
  // the empty text of a cancelled dialog and must leave that choice alone.
  tab.selection_button("out_folder")->click();
  tab.selection_button("out_folder")->click();
  EXPECT_EQ(tab.input().selections.at("out_folder"), "/home/user/итоги");
  EXPECT_EQ(run_and_collect(*window, tab), std::vector<std::string>{kMissingText});

  // Everything chosen; the selections stay from earlier runs, EGISSO stays not chosen.
  dialogs.answers = {"/home/user/эталон.xlsx"};
  tab.selection_button("template")->click();
  tab.radio_group("option")->button(2)->setChecked(true);
  // The text repeats what the handler received: template, output folder, «нет» for the optional
  // file, radio id 2, and the date 01.09.2024 picked out of the typed «отчет на 01.09.2024».
  EXPECT_EQ(run_and_collect(*window, tab),
            std::vector<std::string>{"запуск /home/user/эталон.xlsx|/home/user/итоги|нет|2|01.09.2024"});
}

TEST_F(WindowTest, OneRunAtATimeWithProgressThenMessagesInOrder) {
  standard_handler = held_handler;
  auto window = make_window();
  TabPage& tab = *window->pages()[0];
  g_release = false;
  g_started = false;
  presenter.shown.clear();
  tab.run_button()->click();
  // From here the handler is known to be inside its loop, so the checks below look at a run that
  // cannot end before g_release is set.
  ASSERT_TRUE(wait_until([] { return g_started.load(); }));
  RunController& runs = *window->runs();
  EXPECT_TRUE(runs.busy());
  EXPECT_TRUE(runs.progress_window()->isVisible());
  EXPECT_TRUE(runs.progress_window()->isModal());
  // The line is waited for, not compared at once, because it reaches the progress window through
  // the event loop.
  EXPECT_TRUE(wait_until([&] { return runs.progress_window()->line() == QString::fromUtf8("Файл: первая группа.xlsx"); }));
  // The refused run is dropped and not queued: the final comparison holds the messages of a single
  // run.
  EXPECT_FALSE(runs.start(held_handler, run::TabInput{})) << "a second run while one is going";
  window->close();
  EXPECT_TRUE(window->isVisible()) << "the window stays open during a run";
  // and says why; the run's own messages wait for its end.
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0], (Message{MessageKind::Warning, std::string(kDefaultTitle), "Дождитесь окончания обработки…"}));
  // Removes the notice about closing, so the last comparison sees just what the run itself
  // reported.
  presenter.shown.clear();

  // Has to be set before the wait, since the handler loops until it sees the flag and busy() would
  // stay true.
  g_release = true;
  ASSERT_TRUE(wait_until([&] { return !runs.busy(); }));
  EXPECT_FALSE(runs.progress_window()->isVisible());
  EXPECT_EQ(presenter.shown, (std::vector<Message>{{MessageKind::Warning, std::string(kDefaultTitle), "Есть ошибки"},
                                                   {MessageKind::Info, "Своё название", "Данные успешно обработаны"}}));
}

TEST_F(WindowTest, EntryContextMenuAndSelectAll) {
  auto window = make_window();
  QLineEdit* date = window->pages()[0]->entry("date");
  QLineEdit* sheet = window->pages()[7]->entry("first_sheet");
  QMenu* menu = window->entry_menu()->menu();
  std::vector<std::string> items;
  // The separator is an action too and takes index 3. The triggers below therefore use 0 for cut,
  // 2 for paste and 4 for select all.
  for (QAction* action : menu->actions()) items.push_back(action->isSeparator() ? "---" : action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Вырезать", "Копировать", "Вставить", "---", "Выбрать все"}));

  // Right-click pops the menu up for that entry; its items act on it.
  date->setText(QString::fromUtf8("25.12.2024"));
  // The event carries the click point in the entry's own coordinates and in screen coordinates.
  // sendEvent delivers it before returning, so the menu can be checked without waiting.
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(5, 5), date->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(date, &right_click);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(window->entry_menu()->target(), date);
  // Select all has to come before cut, because cut takes the selection. It also fills the
  // clipboard that the paste into the other entry uses further down.
  menu->actions()[4]->trigger();
  EXPECT_EQ(date->selectedText(), QString::fromUtf8("25.12.2024"));
  menu->actions()[0]->trigger();  // cut
  EXPECT_EQ(date->text(), QString());
  menu->hide();

  QContextMenuEvent on_sheet(QContextMenuEvent::Mouse, QPoint(5, 5), sheet->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(sheet, &on_sheet);
  // One menu serves the entries of different pages; the right-click changes its target, so the
  // paste lands in this entry and not in the date.
  EXPECT_EQ(window->entry_menu()->target(), sheet);
  menu->actions()[2]->trigger();  // paste
  EXPECT_EQ(sheet->text(), QString::fromUtf8("25.12.2024"));
  menu->hide();

  // Control+A selects the whole text a moment after the key.
  sheet->deselect();
  QKeyEvent control_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
  QApplication::sendEvent(sheet, &control_a);
  // Drops whatever the key press selected at once, so the wait can succeed only through the
  // delayed selection. The entry holds «25.12.2024», so an empty selection does not match by
  // accident.
  sheet->deselect();
  EXPECT_TRUE(wait_until([&] { return sheet->selectedText() == sheet->text(); }, 1000));
}

TEST_F(WindowTest, AboutButtonsOpenFreshWindows) {
  testing::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the window reads it.
  std::ofstream(dir / "Список изменений.txt") << "Версия 2.5\n- первая запись\n";
  std::ofstream(dir / "Ссылки.txt") << "https://example.org/tarvena\n";
  // Set before the window is built, so that the About tab finds the links file. The setting is not
  // tied to the window and is put back to empty at the end.
  set_resource_folder(dir.path());
  auto window = make_window();
  AboutTab& about = *window->about();
  EXPECT_EQ(about.links()->toPlainText(), QStringLiteral("https://example.org/tarvena\n"));
  EXPECT_FALSE(about.links()->isReadOnly());

  // Looks through the application's top-level widgets, as the text windows are found by object
  // name and not through the tab. Hidden ones are left out. Qt promises no order for this list.
  auto text_windows = [&] {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QStringLiteral("text_window") && w->isVisible()) found.push_back(w);
    }
    return found;
  };
  about.changes_button()->click();
  auto opened = text_windows();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->windowTitle(), QString::fromUtf8("Список изменений"));
  EXPECT_FALSE(opened[0]->isModal());
  auto* text = opened[0]->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), QString::fromUtf8("Версия 2.5\n- первая запись\n"));

  // Read afresh on every press; a missing file gives an empty text.
  std::ofstream(dir / "Список изменений.txt") << "Версия 2.6\n";
  about.changes_button()->click();
  about.license_button()->click();
  opened = text_windows();
  // The first window stays open with its old text, so the two new presses bring the count to
  // three.
  ASSERT_EQ(opened.size(), 3u);
  std::vector<std::string> contents;
  for (QWidget* w : opened) contents.push_back(w->findChild<QPlainTextEdit*>()->toPlainText().toStdString());
  // Searched by content and not by position, because the order of the top-level widgets is not
  // fixed.
  EXPECT_NE(std::find(contents.begin(), contents.end(), "Версия 2.6\n"), contents.end());
  EXPECT_NE(std::find(contents.begin(), contents.end(), ""), contents.end()) << "License.txt is missing here";
  for (QWidget* w : opened) w->close();
  set_resource_folder({});
}

TEST_F(WindowTest, ChosenPathsShownBesideTheirButtons) {
  auto window = make_window();
  TabPage& tab = *window->pages()[0];
  const QString not_chosen = QString::fromUtf8("не выбрано");
  EXPECT_EQ(tab.chosen_text("template"), not_chosen);
  EXPECT_EQ(tab.chosen_text("egisso_params"), not_chosen) << "its starting value is no choice";

  dialogs.answers = {"/home/user/отчеты/Эталон.xlsx", ""};
  tab.selection_button("template")->click();
  EXPECT_EQ(tab.chosen_text("template"), QString::fromUtf8("Эталон.xlsx"));
  // The label is found by object name, «chosen_» followed by the selection's key. It shows the
  // bare file name, and the tooltip keeps the full path.
  auto* label = tab.findChild<QLabel*>(QStringLiteral("chosen_template"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->toolTip(), QString::fromUtf8("/home/user/отчеты/Эталон.xlsx"));
  tab.selection_button("template")->click();  // cancelled
  EXPECT_EQ(tab.chosen_text("template"), QString::fromUtf8("Эталон.xlsx"));

  // A long name is shortened in the middle, keeping its start and its ending.
  const QString long_name = QString::fromUtf8("Очень длинное название папки с группами второго курса отделения");
  dialogs.answers = {"/data/" + long_name};
  tab.selection_button("data_folder")->click();
  // How many characters fit depends on the font, so the test checks the ellipsis and both ends of
  // the name instead of one exact shortened text.
  const QString shown = tab.chosen_text("data_folder");
  EXPECT_NE(shown, long_name);
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Очень"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QString::fromUtf8("отделения"))) << shown.toStdString();
}

TEST_F(WindowTest, EmptyOutputFolderWritesNothing) {
  // With the real handlers: a dialog cancelled before any choice leaves the selection unset,
  // and an empty path never becomes the working folder.
  testing::TempDir work;
  // The working folder belongs to the whole process. It is put back right after the run and before
  // the assertions, so a failed one does not leave later tests in a temporary folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  // No find_handler is set here, unlike in make_window, so the window uses its real handlers.
  WindowServices services;
  services.dialogs = &dialogs;
  services.presenter = &presenter;
  services.settings_file = settings_file();
  MainWindow window(services);
  TabPage& documents = *window.pages()[11];
  // The two file paths need not exist, because the run has to stop at the missing folder. The
  // empty third answer stands for a cancelled dialog.
  dialogs.answers = {"/nonexistent/шаблон.docx", "/nonexistent/список.xlsx", ""};
  documents.selection_button("name_file_template_doc")->click();
  documents.selection_button("name_file_data_doc")->click();
  documents.selection_button("path_to_end_folder_doc")->click();
  // The key must be absent altogether; an entry with an empty path would be a different state from
  // nothing chosen.
  EXPECT_FALSE(documents.input().selections.contains("path_to_end_folder_doc"));
  const auto texts = run_and_collect(window, documents);
  std::filesystem::current_path(previous);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(presenter.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(texts[0].find("Выберите"), 0u) << texts[0];
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) written.push_back(to_utf8(entry.path().filename()));
  // The folder may be empty or hold an error.log and nothing else; a report file would fail the
  // check.
  EXPECT_TRUE(written.empty() || written == std::vector<std::string>{"error.log"}) << written.size();
}

TEST_F(WindowTest, QtDialogsSpeakRussian) {
  // Relies on main having installed the translations before the tests run. Without a matching
  // entry translate gives back the English source text.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QString::fromUtf8("Открыть"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}

// Whether `widget` is shown and lies wholly inside the window.
bool wholly_in_window(const QWidget& widget, const QWidget& window) {
  // A widget on a tab that is not current counts as hidden here, so callers must switch to its tab
  // first. mapTo below needs the window to be an ancestor of the widget.
  if (!widget.isVisibleTo(&window)) return false;
  const QRect rect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return window.rect().contains(rect);
}

TEST_F(WindowTest, EveryCaptionAndRunButtonInViewOnCommonScreens) {
  auto window = make_window();
  for (const QSize screen : {QSize(1366, 768), QSize(1024, 768), QSize(1920, 1080)}) {
    SCOPED_TRACE(screen.width());
    const WindowGeometry g = set_window_size(screen.width(), screen.height());
    window->resize(g.width, g.height);
    // Lets the layouts settle after the resize; positions read earlier could still be the old
    // ones.
    QApplication::processEvents();
    // Qt does not shrink a window below its minimum size. For 1024 by 768 the window has to reach
    // 921 by 614, otherwise the checks below would measure a larger one.
    ASSERT_EQ(window->size(), QSize(g.width, g.height));
    CaptionRows& captions = *window->tabs()->captions();
    for (int i = 0; i < window->tabs()->count(); ++i) {
      QToolButton& caption = *captions.button(i);
      EXPECT_TRUE(wholly_in_window(caption, *window)) << "caption " << i;
      EXPECT_EQ(caption.text(), window->tabs()->tabText(i));
      EXPECT_GE(caption.width(), caption.sizeHint().width()) << "caption " << i << " is cut";
    }
    for (int i = 0; i < window->tabs()->count(); ++i) {
      // The page has to be current before its run button is measured, because hidden pages fail
      // the visibility check.
      window->tabs()->setCurrentIndex(i);
      QApplication::processEvents();
      EXPECT_TRUE(captions.button(i)->isChecked());
      QScrollArea& area = *window->page_area(i);
      // Whatever does not fit scrolls: the page is never squeezed below its smallest size.
      EXPECT_GE(area.widget()->width(), area.widget()->minimumSizeHint().width()) << "tab " << i;
      EXPECT_GE(area.widget()->height(), area.widget()->minimumSizeHint().height()) << "tab " << i;
      if (static_cast<std::size_t>(i) >= window->pages().size()) continue;  // the About tab has no run button
      TabPage& page = *window->pages()[static_cast<std::size_t>(i)];
      EXPECT_TRUE(wholly_in_window(*page.run_button(), *window)) << "run button of tab " << i;
    }
  }
  // Scrolling the tall documents page leaves captions and run button where they were.
  const WindowGeometry g = set_window_size(1366, 768);
  window->resize(g.width, g.height);
  window->tabs()->setCurrentIndex(11);
  QApplication::processEvents();
  QWidget& run_button = *window->pages()[11]->run_button();
  const QPoint captions_before = window->tabs()->captions()->mapTo(window.get(), QPoint(0, 0));
  const QPoint button_before = run_button.mapTo(window.get(), QPoint(0, 0));
  QScrollArea* area = window->page_area(11);
  // Guards the comparison below: with no scrolling range nothing would move, and equal positions
  // would prove nothing.
  ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the documents page is taller than the window";
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(window->tabs()->captions()->mapTo(window.get(), QPoint(0, 0)), captions_before);
  EXPECT_EQ(run_button.mapTo(window.get(), QPoint(0, 0)), button_before);

  // A very small window scrolls both ways.
  window->resize(500, 400);
  window->tabs()->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_GT(window->page_area(0)->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(window->page_area(0)->verticalScrollBar()->maximum(), 0);
}

TEST_F(WindowTest, EnterPressesTheFocusedButton) {
  auto window = make_window();
  TabPage& tab = *window->pages()[0];
  // Sends the key straight to the widget. Qt names the main key Key_Return and the keypad key
  // Key_Enter, the latter with the keypad modifier, so both are covered by different buttons.
  const auto press_enter = [](QWidget& widget, Qt::Key key) {
    widget.setFocus();
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
  };
  dialogs.answers = {"/home/user/Эталон.xlsx"};
  press_enter(*tab.selection_button("template"), Qt::Key_Return);
  EXPECT_EQ(dialogs.filters.size(), 1u) << "the selection dialog was opened";
  EXPECT_EQ(tab.chosen_text("template"), QString::fromUtf8("Эталон.xlsx"));

  presenter.shown.clear();
  press_enter(*tab.run_button(), Qt::Key_Enter);
  // busy() is also false when no run has started, so the wait asks for a message as well. With
  // just the template chosen, the run ends in an error about the missing folders.
  ASSERT_TRUE(wait_until([&] { return !window->runs()->busy() && !presenter.shown.empty(); }));
  EXPECT_EQ(presenter.shown.front().kind, MessageKind::Error) << "the run started and checked its inputs";

  press_enter(*window->tabs()->captions()->button(3), Qt::Key_Return);
  EXPECT_EQ(window->tabs()->currentIndex(), 3);
}

TEST_F(WindowTest, DialogsOpenInTheFolderLastChosenOnTheirTab) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "отчеты");
  std::filesystem::create_directories(dir / "группы");
  // cleanPath brings the path to Qt's form with forward slashes, so it compares equal to what the
  // dialogs receive.
  const QString reports = QDir::cleanPath(QString::fromStdString(to_utf8(dir / "отчеты")));
  const QString groups = QDir::cleanPath(QString::fromStdString(to_utf8(dir / "группы")));
  {
    // Kept inside a block so that this window is gone before the next one is built on the same
    // settings file.
    auto window = make_window();
    TabPage& tab = *window->pages()[0];
    dialogs.answers = {reports + "/Эталон.xlsx", groups};
    tab.selection_button("template")->click();
    tab.selection_button("data_folder")->click();
    tab.selection_button("out_folder")->click();  // cancelled: the last choice stays
    window->pages()[13]->selection_button("data_file")->click();
    // The first dialog starts at home. Choosing «Эталон.xlsx» then makes its folder the start, and
    // choosing «группы» makes that folder itself the start, which the cancelled dialog receives.
    // The other tab has no choice of its own and starts at home.
    EXPECT_EQ(dialogs.start_folders,
              (std::vector<QString>{QDir::homePath(), reports, groups, QDir::homePath()}))
        << "never the working folder, and each tab its own";
  }
  dialogs.start_folders.clear();
  auto window = make_window();  // the next start of the program
  window->pages()[0]->selection_button("egisso_params")->click();
  // The memory belongs to the tab and not to the button: the last folder came from data_folder,
  // and egisso_params opens there in the new window.
  EXPECT_EQ(dialogs.start_folders, std::vector<QString>{groups});

  // A remembered folder removed since: the home folder again.
  std::filesystem::remove_all(dir / "группы");
  dialogs.start_folders.clear();
  window->pages()[0]->selection_button("template")->click();
  EXPECT_EQ(dialogs.start_folders, std::vector<QString>{QDir::homePath()});
}

// A run over many files that the user cancels: it stops before its next file, keeps the
// files already written, and says which.
std::atomic<int> g_files_written{0};
void writing_handler(const run::TabInput& input, Reporter& reporter) {
  const std::filesystem::path out = *input.selection("out_folder");
  for (int i = 1; i <= 20; ++i) {
    // The handler has no cancel check of its own, so a cancel has to end the loop from within one
    // of the calls it makes.
    reporter.progress("Файл " + std::to_string(i));
    xlsx::Workbook workbook;
    workbook.sheet(0).write_text(0, 0, "строка " + std::to_string(i));
    workbook.save(out / ("Результат " + std::to_string(i) + ".xlsx"));
    // Counted after the save, so a count of 2 means that the second file is complete. From that
    // file on the handler waits for g_release, which gives the test a fixed moment to cancel.
    ++g_files_written;
    while (i >= 2 && !g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  reporter.info("Данные успешно обработаны");
}

TEST_F(WindowTest, CancelStopsBeforeTheNextFileAndSaysWhatWasWritten) {
  testing::TempDir out;
  standard_handler = writing_handler;
  auto window = make_window();
  g_release = false;
  g_files_written = 0;
  presenter.shown.clear();
  run::TabInput input;
  input.selections["out_folder"] = to_utf8(out.path());
  RunController& runs = *window->runs();
  ASSERT_TRUE(runs.start(writing_handler, input));
  ASSERT_TRUE(wait_until([] { return g_files_written.load() == 2; }));
  QPushButton* cancel = runs.progress_window()->cancel_button();
  ASSERT_TRUE(cancel->isVisible());
  EXPECT_EQ(cancel->text(), QString::fromUtf8("Отменить"));
  cancel->click();
  EXPECT_FALSE(cancel->isEnabled());
  // Released after the cancel, so the request is already in place when the handler moves on. The
  // other order could let a third file be written.
  g_release = true;
  ASSERT_TRUE(wait_until([&] { return !runs.busy(); }));

  EXPECT_EQ(g_files_written.load(), 2);
  EXPECT_EQ(testing::files_below(out.path()), (std::set<std::string>{"Результат 1.xlsx", "Результат 2.xlsx"}))
      << "no temporary file left, nothing half-written";
  ASSERT_EQ(presenter.shown.size(), 1u) << "no success after a cancel";
  EXPECT_EQ(presenter.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(presenter.shown[0].text, "Обработка отменена.\nФайлы, записанные полностью до отмены (2):\n"
                                     "Результат 1.xlsx\nРезультат 2.xlsx\nПапка: " + to_utf8(out.path()));
  // Opening the second workbook and listing its sheet shows that the file is whole, which its name
  // alone would not.
  EXPECT_EQ(list_sheets(out / "Результат 2.xlsx"), std::vector<std::string>{"Sheet"});

  // The next run starts afresh, with «Отменить» ready again.
  g_files_written = 0;
  presenter.shown.clear();
  // g_release is still true, so this run does not pause and writes its 20 files, the first two
  // over those of the cancelled run.
  ASSERT_TRUE(runs.start(writing_handler, input));
  ASSERT_TRUE(wait_until([&] { return !runs.busy(); }));
  EXPECT_EQ(g_files_written.load(), 20);
  EXPECT_EQ(presenter.shown, (std::vector<Message>{{MessageKind::Info, std::string(kDefaultTitle), "Данные успешно обработаны"}}));
  EXPECT_EQ(cancelled_run_text({}), "Обработка отменена. Ни один файл не записан.");
}

TEST_F(WindowTest, ScreenshotOfEveryTab) {
  testing::TempDir dir;
  auto window = make_window();
  ASSERT_TRUE(window->save_screenshots(QString::fromStdString(dir.path().string())));
  // Sorted by name. The two-digit number in front keeps the files in tab order, as «10» would
  // otherwise come before «2».
  const QStringList files = QDir(QString::fromStdString(dir.path().string())).entryList({"*.png"}, QDir::Files, QDir::Name);
  const auto tab_count = static_cast<qsizetype>(run::tab_captions().size());
  ASSERT_EQ(files.size(), tab_count);
  EXPECT_EQ(files.front(), QStringLiteral("01_standard-report.png"));
  // Pads the tab count to two digits in base 10 with zeros, so a count of 9 would give «09».
  EXPECT_EQ(files.back(), QStringLiteral("%1_about.png").arg(tab_count, 2, 10, QChar('0')));
}

}  // namespace
}  // namespace tarvena::shell
