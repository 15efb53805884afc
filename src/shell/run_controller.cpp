#include "shell/run_controller.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "run/conventions.h"
#include "shell/look.h"

namespace tarvena::shell {
namespace {

// Collects messages for later and hands progress lines to the progress window on the GUI
// thread.
class WorkerReporter final : public Reporter {
 public:
  WorkerReporter(CollectingReporter& collected, ProgressWindow* progress) : collected_(collected), progress_(progress) {}
  void message(const Message& message) override { collected_.message(message); }
  void progress(std::string_view line) override {
    collected_.progress(line);
    QMetaObject::invokeMethod(
        progress_, [progress = progress_, text = qstr(line)] { progress->set_line(text); }, Qt::QueuedConnection);
  }

 private:
  CollectingReporter& collected_;
  ProgressWindow* progress_;
};

}  // namespace

void MessageBoxes::show(QWidget* parent, const Message& message) {
  const QString title = qstr(message.title);
  const QString text = qstr(message.text);
  const QString section = help_lookup_ ? help_lookup_(message) : QString();
  if (section.isEmpty()) {
    switch (message.kind) {
      case MessageKind::Error: QMessageBox::critical(parent, title, text); break;
      case MessageKind::Warning: QMessageBox::warning(parent, title, text); break;
      case MessageKind::Info: QMessageBox::information(parent, title, text); break;
    }
    return;
  }
  const QMessageBox::Icon icon = message.kind == MessageKind::Error     ? QMessageBox::Critical
                                 : message.kind == MessageKind::Warning ? QMessageBox::Warning
                                                                        : QMessageBox::Information;
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  QPushButton* help = box.addButton(QString::fromUtf8("Справка"), QMessageBox::HelpRole);
  box.exec();
  if (box.clickedButton() == help) open_help_(section, message);
}

void MessageBoxes::offer_help(HelpLookup lookup, HelpOpener open) {
  help_lookup_ = std::move(lookup);
  open_help_ = std::move(open);
}

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(qstr(kWindowTitle));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Идет обработка данных, подождите…"), this));
  line_ = new QLabel(this);
  line_->setMinimumWidth(chars_width(*line_, 60));
  layout->addWidget(line_);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);  // no end known in advance: a moving bar
  layout->addWidget(bar);
}

void ProgressWindow::set_line(const QString& line) { line_->setText(line); }
QString ProgressWindow::line() const { return line_->text(); }

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

RunController::RunController(QWidget* window, MessagePresenter& presenter)
    : QObject(window), window_(window), presenter_(presenter), progress_(new ProgressWindow(window)) {}

RunController::~RunController() {
  if (worker_.joinable()) worker_.join();
}

bool RunController::start(run::TabHandler handler, run::TabInput input) {
  if (busy_ || handler == nullptr) return false;
  busy_ = true;
  collected_ = std::make_unique<CollectingReporter>();
  progress_->set_line(QString());
  progress_->show();
  worker_ = std::thread([this, handler, input = std::move(input)] {
    WorkerReporter reporter(*collected_, progress_);
    run::run_handler(handler, input, reporter);
    QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
  });
  return true;
}

void RunController::finish() {
  worker_.join();
  progress_->hide();
  for (const Message& message : collected_->messages()) presenter_.show(window_, message);
  busy_ = false;
  if (on_finished_) on_finished_();
}

}  // namespace tarvena::shell
