/*
 * Carries one run from the GUI thread to a worker thread and back. start() launches the worker,
 * whose reporter collects messages and queues progress lines for the progress window; the worker's
 * last act is to queue finish(), which joins it, hides the window and presents the messages. The
 * collected messages need no lock, because the GUI thread reads them only after the join.
 * Cancelling is cooperative: the button raises an atomic flag, the worker meets it at its next
 * progress line, and an exception unwinds the operation from there.
 */
#include "shell/run_controller.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/memory_release.h"
#include "base/paths.h"
#include "base/written_files.h"
#include "run/conventions.h"
#include "shell/look.h"

namespace tarvena::shell {
namespace {

// Collects messages for later and hands progress lines to the progress window on the GUI
// thread. Once the user has cancelled, the next progress line (the next file or sheet)
// ends the run; what the operation says while it unwinds is no news to the user.
class WorkerReporter final : public Reporter {
 public:
  WorkerReporter(CollectingReporter& collected, ProgressWindow* progress, const std::atomic<bool>& cancel)
      : collected_(collected), progress_(progress), cancel_(cancel) {}
  void message(const Message& message) override {
    if (!cancelled_) collected_.message(message);
  }
  void progress(std::string_view line) override {
    // The flag stays raised until the next start(), so an operation that swallows the exception
    // meets it again at its next progress line.
    if (cancel_.load()) {
      // Set before the throw, so that messages sent during the unwinding are dropped and the
      // worker knows of the cancellation even if the handler caught the exception.
      cancelled_ = true;
      throw RunCancelled{};
    }
    collected_.progress(line);
    // Widgets may be touched on the GUI thread only, hence the queued call. The lambda owns a copy
    // of the text and of the pointer, since the view and this reporter may be gone when it runs.
    QMetaObject::invokeMethod(
        progress_, [progress = progress_, text = qstr(line)] { progress->set_line(text); }, Qt::QueuedConnection);
  }
  bool cancelled() const { return cancelled_; }

 private:
  CollectingReporter& collected_;
  ProgressWindow* progress_;
  const std::atomic<bool>& cancel_;
  bool cancelled_ = false;
};

constexpr std::size_t kListedFiles = 15;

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
  // The opener is called without a test, so whoever sets a lookup that returns sections must set
  // an opener with it.
  if (box.clickedButton() == help) open_help_(section, message);
}

void MessageBoxes::offer_help(HelpLookup lookup, HelpOpener open) {
  help_lookup_ = std::move(lookup);
  open_help_ = std::move(open);
}

std::string cancelled_run_text(const std::vector<std::filesystem::path>& written) {
  if (written.empty()) return std::string(kCancelledNothingWritten);
  std::string text(kCancelledText);
  text.append("\n").append(kCancelledWrittenText).append(" (").append(std::to_string(written.size())).append("):");
  // With 17 files written, 15 names are listed and the line after them counts the other 2.
  for (std::size_t i = 0; i < written.size() && i < kListedFiles; ++i) {
    text.append("\n").append(to_utf8(written[i].filename()));
  }
  if (written.size() > kListedFiles) text.append("\n… и ещё ").append(std::to_string(written.size() - kListedFiles));
  // The folder is that of the first file; a bare file name has no parent path and adds no line.
  if (written.front().has_parent_path()) text.append("\nПапка: ").append(to_utf8(written.front().parent_path()));
  return text;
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
  cancel_button_ = new QPushButton(QString::fromUtf8("Отменить"), this);
  cancel_button_->setObjectName(QStringLiteral("cancel"));
  // Push buttons in a dialog are auto-default; without this, pressing Enter could cancel the run.
  cancel_button_->setAutoDefault(false);
  connect(cancel_button_, &QPushButton::clicked, this, [this] {
    // The disabled button also serves as the mark that a cancel was asked for: set_line() tests
    // it.
    cancel_button_->setEnabled(false);
    line_->setText(QString::fromUtf8("Отмена: обработка остановится перед следующим файлом…"));
    if (on_cancel_) on_cancel_();
  });
  layout->addWidget(cancel_button_, 0, Qt::AlignHCenter);
}

void ProgressWindow::reset() {
  line_->setText(QString());
  cancel_button_->setEnabled(true);
}

void ProgressWindow::set_line(const QString& line) {
  // Lines queued before the cancel may still arrive; they must not replace the cancelling notice.
  if (cancel_button_->isEnabled()) line_->setText(line);
}
QString ProgressWindow::line() const { return line_->text(); }

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

RunController::RunController(QWidget* window, MessagePresenter& presenter)
    : QObject(window), window_(window), presenter_(presenter), progress_(new ProgressWindow(window)) {
  progress_->set_on_cancel([this] { cancel_ = true; });
}

RunController::~RunController() {
  // Destroying a joinable thread would terminate the program, so this waits for a running
  // operation to end; it does not cancel it.
  if (worker_.joinable()) worker_.join();
}

bool RunController::start(run::TabHandler handler, run::TabInput input) {
  if (busy_ || handler == nullptr) return false;
  busy_ = true;
  cancel_ = false;
  collected_ = std::make_unique<CollectingReporter>();
  progress_->reset();
  progress_->show();
  worker_ = std::thread([this, handler, input = std::move(input)] {
    {
      // Declared outside the try block, so that the list of files can still be read after an
      // operation was unwound.
      const WrittenFilesRecord written;
      WorkerReporter reporter(*collected_, progress_, cancel_);
      try {
        run::run_handler(handler, input, reporter);
      } catch (const RunCancelled&) {
        // An operation without a catch-all of its own: the run ends here all the same.
      }
      // Goes straight to the collected messages, as the reporter drops everything after a cancel.
      // If the button was pressed after the last progress line, cancelled() is false and the run
      // ends as a normal one.
      if (reporter.cancelled()) collected_->warning(cancelled_run_text(written.files()));
    }
    // The run's tables are gone; the pages the allocator kept for them go back to the system.
    release_free_memory();
    QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
  });
  return true;
}

void RunController::finish() {
  // Joined first: from here on the messages belong to this thread alone, and worker_ can take the
  // next run's thread.
  worker_.join();
  release_free_memory();
  progress_->hide();
  for (const Message& message : collected_->messages()) presenter_.show(window_, message);
  // Cleared only after the messages, because message boxes run an event loop in which start()
  // could be called again; cleared before the callback, so that the callback can start a new run.
  busy_ = false;
  if (on_finished_) on_finished_();
}

}  // namespace tarvena::shell
