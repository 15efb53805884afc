#include "shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include "base/reporter.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "shell/about_tab.h"
#include "shell/entry_menu.h"
#include "shell/look.h"
#include "shell/notebook.h"
#include "shell/run_controller.h"
#include "shell/selection_dialogs.h"
#include "shell/tab_page.h"
#include "shell/window_geometry.h"

namespace tarvena::shell {

namespace {

// A tab's page in a vertically scrolling area of its own (no horizontal scrolling: content
// wider than the window is cut at the right edge).
QScrollArea* scrolled(QWidget* page) {
  auto* area = new QScrollArea;
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setWidgetResizable(true);
  area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidget(page);
  return area;
}

}  // namespace

WindowServices default_services() { return {run::find_handler, nullptr, nullptr}; }

MainWindow::MainWindow(WindowServices services, QWidget* parent) : QMainWindow(parent), services_(std::move(services)) {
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
    move(area.x() + g.x, area.y() + g.y);
  }

  entry_menu_ = new EntryMenu(this);
  runs_ = new RunController(this, *services_.presenter);

  // Only the page under the tab bar scrolls: the fifteen captions stay in view.
  tabs_ = new Notebook(this);
  setCentralWidget(tabs_);
  const QPixmap logo = load_logo();
  const run::InstallationSettings settings = run::load_installation_settings();
  for (const run::TabForm& form : run::tab_forms()) {
    const run::TabHandler handler = services_.find_handler(form.key);
    auto* page = new TabPage(form, qstr(run::banner_text(form, settings)), logo, *services_.dialogs, handler != nullptr,
                             [this](TabPage& p) { run_tab(p); });
    pages_.push_back(page);
    tabs_->addTab(scrolled(page), qstr(form.caption));
  }
  about_ = new AboutTab(logo);
  tabs_->addTab(scrolled(about_), qstr(run::kAboutCaption));

  for (QLineEdit* entry : tabs_->findChildren<QLineEdit*>()) entry_menu_->attach(entry);
}

MainWindow::~MainWindow() = default;

void MainWindow::run_tab(TabPage& page) {
  runs_->start(services_.find_handler(page.form().key), page.input());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runs_->busy()) {
    event->ignore();
    services_.presenter->show(this, Message{MessageKind::Warning, std::string(kDefaultTitle), std::string(kWaitForRunText)});
    return;
  }
  QMainWindow::closeEvent(event);
}

QScrollArea* MainWindow::page_area(int index) const { return qobject_cast<QScrollArea*>(tabs_->widget(index)); }

bool MainWindow::save_screenshots(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  bool saved = true;
  for (int i = 0; i < tabs_->count(); ++i) {
    tabs_->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QString tab = i < static_cast<int>(pages_.size()) ? qstr(pages_[i]->form().command) : QStringLiteral("about");
    const QString name = QStringLiteral("%1_%2.png").arg(i + 1, 2, 10, QLatin1Char('0')).arg(tab);
    // The tab bar over the whole page, also the part of a tall page below the window's lower edge.
    const QPixmap bar = tabs_->tabBar()->grab();
    const QPixmap page = page_area(i)->widget()->grab();
    QPixmap picture(std::max(tabs_->width(), page.width()), bar.height() + page.height());
    picture.fill(palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, bar);
    painter.drawPixmap(0, bar.height(), page);
    painter.end();
    saved = picture.save(QDir(folder).filePath(name)) && saved;
  }
  return saved;
}

}  // namespace tarvena::shell
