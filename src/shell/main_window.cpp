#include "shell/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

#include "run/conventions.h"
#include "run/forms.h"
#include "run/handlers.h"
#include "shell/about_tab.h"
#include "shell/entry_menu.h"
#include "shell/look.h"
#include "shell/notebook.h"
#include "shell/run_controller.h"
#include "shell/selection_dialogs.h"
#include "shell/tab_page.h"

namespace tarvena::shell {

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
    const run::WindowGeometry g = run::set_window_size(area.width(), area.height());
    resize(g.width, g.height);
    move(area.x() + g.x, area.y() + g.y);
  }

  entry_menu_ = new EntryMenu(this);
  runs_ = new RunController(this, *services_.presenter);

  scroll_ = new QScrollArea(this);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setCentralWidget(scroll_);

  tabs_ = new Notebook;
  const QPixmap logo = load_logo();
  const run::InstallationSettings settings = run::load_installation_settings();
  for (const run::TabForm& form : run::tab_forms()) {
    const run::TabHandler handler = services_.find_handler(form.key);
    auto* page = new TabPage(form, qstr(run::banner_text(form, settings)), logo, *services_.dialogs, handler != nullptr,
                             [this](TabPage& p) { run_tab(p); });
    pages_.push_back(page);
    tabs_->addTab(page, qstr(form.caption));
  }
  about_ = new AboutTab(logo);
  tabs_->addTab(about_, qstr(run::kAboutCaption));
  scroll_->setWidget(tabs_);

  for (QLineEdit* entry : tabs_->findChildren<QLineEdit*>()) entry_menu_->attach(entry);
}

MainWindow::~MainWindow() = default;

void MainWindow::run_tab(TabPage& page) {
  runs_->start(services_.find_handler(page.form().key), page.input());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runs_->busy()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool MainWindow::save_screenshots(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  bool saved = true;
  for (int i = 0; i < tabs_->count(); ++i) {
    tabs_->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QString tab = i < static_cast<int>(pages_.size()) ? qstr(pages_[i]->form().command) : QStringLiteral("about");
    const QString name = QStringLiteral("%1_%2.png").arg(i + 1, 2, 10, QLatin1Char('0')).arg(tab);
    // The whole notebook, also the part of a tall tab below the window's lower edge.
    tabs_->resize(tabs_->width(), std::max(tabs_->height(), tabs_->sizeHint().height()));
    saved = tabs_->grab().save(QDir(folder).filePath(name)) && saved;
  }
  return saved;
}

}  // namespace tarvena::shell
