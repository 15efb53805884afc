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
#include "shell/window_geometry.h"
#include "support/test_support.h"

namespace tarvena::shell {
namespace {

const char* const kMissingText = "Выберите файл с параметрами,папку с данными, конечную папку";

// Dialogs that answer with scripted paths ("" is a cancelled dialog), remembering the filters
// they were opened with.
class ScriptedDialogs final : public SelectionDialogs {
 public:
  std::deque<QString> answers;
  std::vector<run::FileFilter> filters;
  QString open_file(QWidget*, run::FileFilter filter) override {
    filters.push_back(filter);
    return next();
  }
  QString choose_folder(QWidget*) override { return next(); }

 private:
  QString next() {
    if (answers.empty()) return QString();
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class CollectingPresenter final : public MessagePresenter {
 public:
  std::vector<Message> shown;
  void show(QWidget*, const Message& message) override { shown.push_back(message); }
};

// The checks of the standard report tab in their order: date, data and output folders,
// same folder, template. Passing them all ends in an information message with the input.
void standard_report_checks(const run::TabInput& input, Reporter& reporter) {
  const auto date = run::read_report_date(input.entry("date"), reporter);
  if (!date) return;
  if (!run::require_selections(input, {"data_folder", "out_folder"}, kMissingText, reporter)) return;
  try {
    run::ensure_different_folders(input, "data_folder", "out_folder");
  } catch (const SameFolder& e) {
    reporter.error(e.what());
    return;
  }
  if (!run::require_selections(input, {"template"}, kMissingText, reporter)) return;
  reporter.progress("Файл: группа.xlsx");
  const auto egisso = input.chosen_path("egisso_params");
  reporter.info("запуск " + *input.selection("template") + "|" + *input.selection("out_folder") + "|" +
                (egisso ? egisso->string() : "нет") + "|" + std::to_string(input.radio("option")) + "|" +
                date->dotted_date_text());
}

// A handler that holds its run until released, to look at the window meanwhile.
std::atomic<bool> g_release{false};
std::atomic<bool> g_started{false};
void held_handler(const run::TabInput&, Reporter& reporter) {
  reporter.progress("Файл: первая группа.xlsx");
  g_started = true;
  while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  reporter.warning("Есть ошибки");
  reporter.info("Данные успешно обработаны", "Своё название");
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeout_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

class WindowTest : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
  CollectingPresenter presenter;
  run::TabHandler standard_handler = standard_report_checks;

  std::unique_ptr<MainWindow> make_window() {
    WindowServices services;
    services.find_handler = [this](std::string_view key) -> run::TabHandler {
      return key == "standard_report" ? standard_handler : nullptr;
    };
    services.dialogs = &dialogs;
    services.presenter = &presenter;
    auto window = std::make_unique<MainWindow>(services);
    window->show();
    return window;
  }

  // Presses the run button and waits until the run's messages have been shown.
  std::vector<std::string> run_and_collect(MainWindow& window, TabPage& page) {
    presenter.shown.clear();
    page.run_button()->click();
    EXPECT_TRUE(wait_until([&] { return !window.runs()->busy(); }));
    std::vector<std::string> texts;
    for (const auto& m : presenter.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(WindowTest, TitleSizeScrollingAndEveryCaption) {
  auto window = make_window();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Тарвена Отчеты ver 2.5"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const WindowGeometry expected = set_window_size(screen.width(), screen.height());
  EXPECT_EQ(window->size(), QSize(expected.width, expected.height));
  // Every registered tab, then the About tab.
  const auto captions = run::tab_captions();
  const int tab_count = static_cast<int>(captions.size());
  for (int i = 0; i < tab_count; ++i) {
    ASSERT_NE(window->page_area(i), nullptr) << i;
    EXPECT_EQ(window->page_area(i)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
  EXPECT_EQ(window->page_area(0)->widget(), window->pages()[0]);

  ASSERT_EQ(window->tabs()->count(), tab_count);
  for (int i = 0; i < tab_count; ++i) EXPECT_EQ(window->tabs()->tabText(i).toStdString(), captions[i]) << i;
  EXPECT_EQ(window->tabs()->tabText(0), QString::fromUtf8("Стандартный\n отчет"));
  EXPECT_EQ(window->tabs()->tabText(tab_count - 1), QString::fromUtf8("О ПРОГРАММЕ"));
}

TEST_F(WindowTest, TabsBuiltFromTheirForms) {
  auto window = make_window();
  TabPage& standard = *window->pages()[0];
  QPushButton* folder = standard.selection_button("data_folder");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->text(), QString::fromUtf8("2) Выберите папку с исходными файлами"));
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
  // The run button of the EGISSO tab sits inside its frame.
  EXPECT_EQ(window->pages()[4]->run_button()->parentWidget()->metaObject()->className(), QStringLiteral("QGroupBox"));
  // Initial values of the documents tab: check boxes unticked.
  EXPECT_FALSE(window->pages()[11]->check_box("mode_pdf")->isChecked());
  EXPECT_FALSE(window->pages()[11]->input().check("mode_group"));

  // The dialogs are opened with each button's filter.
  window->pages()[11]->selection_button("name_file_template_doc")->click();
  window->pages()[7]->selection_button("params")->click();
  standard.selection_button("template")->click();
  EXPECT_EQ(dialogs.filters, (std::vector<run::FileFilter>{run::FileFilter::Docx, run::FileFilter::XlsxXlsm,
                                                           run::FileFilter::Xlsx}));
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
  tab.selection_button("out_folder")->click();
  tab.selection_button("out_folder")->click();
  EXPECT_EQ(tab.input().selections.at("out_folder"), "/home/user/итоги");
  EXPECT_EQ(run_and_collect(*window, tab), std::vector<std::string>{kMissingText});

  // Everything chosen; the selections stay from earlier runs, EGISSO stays not chosen.
  dialogs.answers = {"/home/user/эталон.xlsx"};
  tab.selection_button("template")->click();
  tab.radio_group("option")->button(2)->setChecked(true);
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
  ASSERT_TRUE(wait_until([] { return g_started.load(); }));
  RunController& runs = *window->runs();
  EXPECT_TRUE(runs.busy());
  EXPECT_TRUE(runs.progress_window()->isVisible());
  EXPECT_TRUE(runs.progress_window()->isModal());
  EXPECT_TRUE(wait_until([&] { return runs.progress_window()->line() == QString::fromUtf8("Файл: первая группа.xlsx"); }));
  EXPECT_FALSE(runs.start(held_handler, run::TabInput{})) << "a second run while one is going";
  window->close();
  EXPECT_TRUE(window->isVisible()) << "the window stays open during a run";
  // and says why; the run's own messages wait for its end.
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0], (Message{MessageKind::Warning, std::string(kDefaultTitle), "Дождитесь окончания обработки…"}));
  presenter.shown.clear();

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
  for (QAction* action : menu->actions()) items.push_back(action->isSeparator() ? "---" : action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"Вырезать", "Копировать", "Вставить", "---", "Выбрать все"}));

  // Right-click pops the menu up for that entry; its items act on it.
  date->setText(QString::fromUtf8("25.12.2024"));
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(5, 5), date->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(date, &right_click);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(window->entry_menu()->target(), date);
  menu->actions()[4]->trigger();
  EXPECT_EQ(date->selectedText(), QString::fromUtf8("25.12.2024"));
  menu->actions()[0]->trigger();  // cut
  EXPECT_EQ(date->text(), QString());
  menu->hide();

  QContextMenuEvent on_sheet(QContextMenuEvent::Mouse, QPoint(5, 5), sheet->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(sheet, &on_sheet);
  EXPECT_EQ(window->entry_menu()->target(), sheet);
  menu->actions()[2]->trigger();  // paste
  EXPECT_EQ(sheet->text(), QString::fromUtf8("25.12.2024"));
  menu->hide();

  // Control+A selects the whole text a moment after the key.
  sheet->deselect();
  QKeyEvent control_a(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
  QApplication::sendEvent(sheet, &control_a);
  sheet->deselect();
  EXPECT_TRUE(wait_until([&] { return sheet->selectedText() == sheet->text(); }, 1000));
}

TEST_F(WindowTest, AboutButtonsOpenFreshWindows) {
  testing::TempDir dir;
  std::ofstream(dir / "Список изменений.txt") << "Версия 2.5\n- первая запись\n";
  std::ofstream(dir / "Ссылки.txt") << "https://example.org/tarvena\n";
  set_resource_folder(dir.path());
  auto window = make_window();
  AboutTab& about = *window->about();
  EXPECT_EQ(about.links()->toPlainText(), QStringLiteral("https://example.org/tarvena\n"));
  EXPECT_FALSE(about.links()->isReadOnly());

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
  ASSERT_EQ(opened.size(), 3u);
  std::vector<std::string> contents;
  for (QWidget* w : opened) contents.push_back(w->findChild<QPlainTextEdit*>()->toPlainText().toStdString());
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
  auto* label = tab.findChild<QLabel*>(QStringLiteral("chosen_template"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->toolTip(), QString::fromUtf8("/home/user/отчеты/Эталон.xlsx"));
  tab.selection_button("template")->click();  // cancelled
  EXPECT_EQ(tab.chosen_text("template"), QString::fromUtf8("Эталон.xlsx"));

  // A long name is shortened in the middle, keeping its start and its ending.
  const QString long_name = QString::fromUtf8("Очень длинное название папки с группами второго курса отделения");
  dialogs.answers = {"/data/" + long_name};
  tab.selection_button("data_folder")->click();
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
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  WindowServices services;
  services.dialogs = &dialogs;
  services.presenter = &presenter;
  MainWindow window(services);
  TabPage& documents = *window.pages()[11];
  dialogs.answers = {"/nonexistent/шаблон.docx", "/nonexistent/список.xlsx", ""};
  documents.selection_button("name_file_template_doc")->click();
  documents.selection_button("name_file_data_doc")->click();
  documents.selection_button("path_to_end_folder_doc")->click();
  EXPECT_FALSE(documents.input().selections.contains("path_to_end_folder_doc"));
  const auto texts = run_and_collect(window, documents);
  std::filesystem::current_path(previous);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(presenter.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(texts[0].find("Выберите"), 0u) << texts[0];
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) written.push_back(entry.path().filename());
  EXPECT_TRUE(written.empty() || written == std::vector<std::string>{"error.log"}) << written.size();
}

TEST_F(WindowTest, QtDialogsSpeakRussian) {
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QString::fromUtf8("Открыть"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}

TEST_F(WindowTest, AllFifteenTabsInViewAndOnlyThePageScrolls) {
  auto window = make_window();
  // The window's size on a 1920 × 1080 screen.
  const WindowGeometry g = set_window_size(1920, 1080);
  window->resize(g.width, g.height);
  QApplication::processEvents();
  QTabBar* bar = window->tabs()->tabBar();
  EXPECT_LE(bar->sizeHint().width(), window->tabs()->width());
  for (int i = 0; i < bar->count(); ++i) {
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << i << " is cut off";
  }
  for (QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());

  // Scrolling the tall documents page leaves the tab bar where it was.
  window->tabs()->setCurrentIndex(11);
  QApplication::processEvents();
  const QPoint bar_before = bar->mapTo(window.get(), QPoint(0, 0));
  QScrollArea* area = window->page_area(11);
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(bar->mapTo(window.get(), QPoint(0, 0)), bar_before);
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(WindowTest, ScreenshotOfEveryTab) {
  testing::TempDir dir;
  auto window = make_window();
  ASSERT_TRUE(window->save_screenshots(QString::fromStdString(dir.path().string())));
  const QStringList files = QDir(QString::fromStdString(dir.path().string())).entryList({"*.png"}, QDir::Files, QDir::Name);
  const auto tab_count = static_cast<qsizetype>(run::tab_captions().size());
  ASSERT_EQ(files.size(), tab_count);
  EXPECT_EQ(files.front(), QStringLiteral("01_standard-report.png"));
  EXPECT_EQ(files.back(), QStringLiteral("%1_about.png").arg(tab_count, 2, 10, QChar('0')));
}

}  // namespace
}  // namespace tarvena::shell
