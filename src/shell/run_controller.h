// Runs a tab's handler on a worker thread while a modal progress window shows its progress
// lines and the window keeps repainting; afterwards the run's messages are shown in order.
// One run at a time. «Отменить» stops the run before its next file or sheet: every file is
// saved through a temporary one, so what was written is complete, and the message lists it.
// After a run the allocator gives its unused memory back.
#pragma once

#include <QDialog>
#include <QObject>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/reporter.h"
#include "run/tab_input.h"

class QLabel;
class QPushButton;

namespace tarvena::shell {

// Shows one message of a run to the user.
class MessagePresenter {
 public:
  // The guide's section that explains a message (empty: none), and how to open it there.
  using HelpLookup = std::function<QString(const Message&)>;
  using HelpOpener = std::function<void(const QString& section, const Message&)>;

  virtual ~MessagePresenter() = default;
  virtual void show(QWidget* parent, const Message& message) = 0;
  // Lets a message the guide explains offer the way to its explanation.
  virtual void offer_help(HelpLookup lookup, HelpOpener open) {}
};

// Error, warning and information boxes; a message the guide explains has a «Справка»
// button beside «OK».
class MessageBoxes final : public MessagePresenter {
 public:
  void show(QWidget* parent, const Message& message) override;
  void offer_help(HelpLookup lookup, HelpOpener open) override;

 private:
  HelpLookup help_lookup_;
  HelpOpener open_help_;
};

inline constexpr std::string_view kCancelledText = "Обработка отменена.";
inline constexpr std::string_view kCancelledWrittenText = "Файлы, записанные полностью до отмены";
inline constexpr std::string_view kCancelledNothingWritten = "Обработка отменена. Ни один файл не записан.";

// The message of a cancelled run: what it wrote, the first names and their folder.
std::string cancelled_run_text(const std::vector<std::filesystem::path>& written);

// The modal window of a running operation; the user cannot close it: the run ends it, or
// «Отменить» asks it to stop.
class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(QWidget* parent);
  void set_line(const QString& line);
  QString line() const;
  QPushButton* cancel_button() const { return cancel_button_; }
  void set_on_cancel(std::function<void()> on_cancel) { on_cancel_ = std::move(on_cancel); }
  // Ready for the next run: no line, «Отменить» enabled.
  void reset();

 protected:
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* line_;
  QPushButton* cancel_button_;
  std::function<void()> on_cancel_;
};

class RunController : public QObject {
 public:
  RunController(QWidget* window, MessagePresenter& presenter);
  ~RunController() override;

  bool busy() const { return busy_; }
  // Starts the handler; false, starting nothing, while another run is going.
  bool start(run::TabHandler handler, run::TabInput input);
  // Called after a run's messages have been shown.
  void set_on_finished(std::function<void()> on_finished) { on_finished_ = std::move(on_finished); }
  ProgressWindow* progress_window() const { return progress_; }

 private:
  void finish();

  QWidget* window_;
  MessagePresenter& presenter_;
  ProgressWindow* progress_;
  std::unique_ptr<CollectingReporter> collected_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool busy_ = false;
  std::function<void()> on_finished_;
};

}  // namespace tarvena::shell
