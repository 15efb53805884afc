// Runs a tab's handler on a worker thread while a modal progress window shows its progress
// lines and the window keeps repainting; afterwards the run's messages are shown in order.
// One run at a time.
#pragma once

#include <QDialog>
#include <QObject>

#include <functional>
#include <memory>
#include <thread>

#include "base/reporter.h"
#include "run/tab_input.h"

class QLabel;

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

// The modal window of a running operation; the user cannot close it, the run ends it.
class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(QWidget* parent);
  void set_line(const QString& line);
  QString line() const;

 protected:
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* line_;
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
  bool busy_ = false;
  std::function<void()> on_finished_;
};

}  // namespace tarvena::shell
