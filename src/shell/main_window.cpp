/*
 * Assembles the main window and connects its tabs to the code that runs them. The constructor
 * first fills in missing services, since the run controller, the pages and the help offer all use
 * them, then builds one page per form and puts About last. Page and tab indices therefore agree,
 * and an index past the pages means About. A page's run button leads through run_tab() to the run
 * controller, and messages of that run can open the guide at the tab's section. Closing is refused
 * while a run is busy.
 */
#include "shell/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/reporter.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "shell/about_tab.h"
#include "guide/guide.h"
#include "shell/entry_menu.h"
#include "shell/help_window.h"
#include "shell/look.h"
#include "shell/notebook.h"
#include "shell/run_controller.h"
#include "shell/selection_dialogs.h"
#include "shell/tab_page.h"
#include "shell/tab_state.h"
#include "shell/window_geometry.h"

namespace tarvena::shell {

namespace {

// Enter or Return on a focused push or tool button presses it, as Space does: outside
// dialogs Qt's buttons answer only to Space, and users press Enter.
class EnterPressesButtons final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier and is accepted; combinations such as Alt+Enter
    // pass through untouched.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) return false;
    // Key events go to the focused widget: the button is the focused one.
    if (!button->isEnabled()) return false;
    // click() acts as a real press, emitting clicked(). Returning true afterwards ends the
    // handling of this key event.
    button->click();
    return true;
  }
};

}  // namespace

WindowServices default_services() { return {run::find_handler, nullptr, nullptr, {}}; }

MainWindow::MainWindow(WindowServices services, QWidget* parent) : QMainWindow(parent), services_(std::move(services)) {
  // Services passed in stay owned by the caller and must outlive the window. Only the defaults
  // created here are held by the window's own pointers.
  if (services_.dialogs == nullptr) {
    own_dialogs_ = std::make_unique<PlatformDialogs>();
    services_.dialogs = own_dialogs_.get();
  }
  if (services_.presenter == nullptr) {
    own_presenter_ = std::make_unique<MessageBoxes>();
    services_.presenter = own_presenter_.get();
  }
  if (!services_.find_handler) services_.find_handler = run::find_handler;

  setWindowTitle(qstr(kWindowTitle));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const WindowGeometry g = set_window_size(area.width(), area.height());
    resize(g.width, g.height);
    // The geometry is relative to the screen, so its origin is added: on a screen starting at x =
    // 1920 an offset of 100 becomes 2020.
    move(area.x() + g.x, area.y() + g.y);
  }

  entry_menu_ = new EntryMenu(this);
  runs_ = new RunController(this, *services_.presenter);
  help_ = new HelpWindow(this);
  // The first callback decides whether a message gets help, and an empty section means none. Both
  // run later, when a message is shown, so they see the section of the latest run and not the one
  // at construction.
  services_.presenter->offer_help(
      [this](const Message& m) { return guide_explains(running_section_, m.text) ? running_section_ : QString(); },
      [this](const QString& section, const Message& m) { help_->show_section(section, qstr(m.text)); });
  folders_ = std::make_unique<FolderMemory>(services_.settings_file);

  // Only the page under the captions scrolls: the fifteen captions stay in view, in as many
  // rows as the window's width needs.
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new Notebook(central);
  layout->addWidget(tabs_->captions(), 0);
  layout->addWidget(tabs_, 1);
  setCentralWidget(central);
  const QPixmap logo = load_logo();
  const run::InstallationSettings settings = run::load_installation_settings();
  for (const run::TabForm& form : run::tab_forms()) {
    // A form without a handler still gets its page; the null only tells the page that it cannot be
    // run.
    const run::TabHandler handler = services_.find_handler(form.key);
    auto* page = new TabPage(form, qstr(run::banner_text(form, settings)), logo, *services_.dialogs, *folders_,
                             handler != nullptr, [this](TabPage& p) { run_tab(p); });
    pages_.push_back(page);
    add_help_button(*page, *help_, qstr(form.command));
    tabs_->add_page(page, qstr(form.caption));
  }
  about_ = new AboutTab(logo);
  // This button opens the introduction, while F1 on the same tab opens the guide's About section.
  add_help_button(*about_, *help_, qstr(guide::kIntroduction), kGuideCaption);
  tabs_->add_page(scrolled_both_ways(about_), qstr(run::kAboutCaption));
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, [this] { help_->show_section(help_section(tabs_->currentIndex())); });

  // Runs after all pages are in the notebook, because findChildren() sees only the entries that
  // exist now; an entry created later needs its own attach().
  for (QLineEdit* entry : tabs_->findChildren<QLineEdit*>()) entry_menu_->attach(entry);
  // Installed on the application, the filter sees the key events of every window, including the
  // help and text windows. As a child of this window it is removed together with it.
  qApp->installEventFilter(new EnterPressesButtons(this));
}

// Defined here because the owning pointers need the complete types, which the header only
// declares.
MainWindow::~MainWindow() = default;

QString MainWindow::help_section(int index) const {
  // With 14 form pages, indices 0 to 13 give a form's section, and 14 gives About, as does -1 for
  // no current tab.
  return index >= 0 && index < static_cast<int>(pages_.size()) ? qstr(pages_[index]->form().command)
                                                               : qstr(guide::kAbout);
}

void MainWindow::run_tab(TabPage& page) {
  // Set before the start, because messages of the run look up their help section through it.
  running_section_ = qstr(page.form().command);
  runs_->start(services_.find_handler(page.form().key), page.input());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runs_->busy()) {
    // Ignoring the event is what keeps the window open; the warning only tells the user why.
    event->ignore();
    services_.presenter->show(this, Message{MessageKind::Warning, std::string(kDefaultTitle), std::string(kWaitForRunText)});
    return;
  }
  QMainWindow::closeEvent(event);
}

QScrollArea* MainWindow::page_area(int index) const {
  if (index >= 0 && index < static_cast<int>(pages_.size())) return pages_[static_cast<std::size_t>(index)]->area();
  // About has no TabPage, so its scrolling area is the notebook's widget itself. An index outside
  // the notebook gives nullptr.
  return qobject_cast<QScrollArea*>(tabs_->widget(index));
}

bool MainWindow::save_screenshots(const QString& folder) {
  // mkpath() also succeeds when the folder already exists, so pictures can be saved into it
  // repeatedly.
  if (!QDir().mkpath(folder)) return false;
  bool saved = true;
  for (int i = 0; i < tabs_->count(); ++i) {
    tabs_->setCurrentIndex(i);
    // Lets the newly selected tab be laid out and painted before it is grabbed.
    QCoreApplication::processEvents();
    const QString tab = i < static_cast<int>(pages_.size()) ? qstr(pages_[i]->form().command) : QStringLiteral("about");
    const QString name = QStringLiteral("%1_%2.png").arg(i + 1, 2, 10, QLatin1Char('0')).arg(tab);
    // The captions over the whole page, also the part of a tall page below the window's
    // lower edge, and the run button's row.
    const QPixmap bar = tabs_->captions()->grab();
    // Grabs the widget inside the scrolling area and not the area, which would give only the
    // visible part.
    const QPixmap page = page_area(i)->widget()->grab();
    const QPixmap footer =
        i < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(i)]->footer()->grab() : QPixmap();
    // As wide as the widest part and as high as all three together. About has no footer, and its
    // null pixmap adds a height of 0.
    QPixmap picture(std::max({tabs_->width(), page.width(), bar.width()}), bar.height() + page.height() + footer.height());
    picture.fill(palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, bar);
    painter.drawPixmap(0, bar.height(), page);
    // Centres the footer: 200 pixels in a picture of 1000 start at x = 400.
    if (!footer.isNull()) painter.drawPixmap((picture.width() - footer.width()) / 2, bar.height() + page.height(), footer);
    painter.end();
    // save() stands first so that it runs even after an earlier failure: the remaining tabs are
    // still saved, and the result stays false.
    saved = picture.save(QDir(folder).filePath(name)) && saved;
  }
  return saved;
}

}  // namespace tarvena::shell
