// How an operation talks to the user: messages (error / warning / information with a title)
// and progress lines, in order. The window shows them as message boxes and a progress
// window, the command line prints them, tests collect them.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena {

// The title of every message box unless an operation names another.
inline constexpr std::string_view kDefaultTitle = "Тарвена Отчеты социальный паспорт студента";

enum class MessageKind { Error, Warning, Info };

// Thrown by a reporter's progress() once the user has cancelled the run, so that the run
// stops before its next file or sheet. Deliberately no std::exception: the per-file
// `catch (const std::exception&)` of the operations let it through to the run's top.
struct RunCancelled {};

struct Message {
  MessageKind kind = MessageKind::Info;
  std::string title;
  std::string text;
  friend bool operator==(const Message&, const Message&) = default;
};

const char* kind_name(MessageKind kind);  // "error", "warning", "info"

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void message(const Message& message) = 0;
  virtual void progress(std::string_view line) = 0;

  void error(std::string_view text, std::string_view title = kDefaultTitle);
  void warning(std::string_view text, std::string_view title = kDefaultTitle);
  void info(std::string_view text, std::string_view title = kDefaultTitle);
};

// Keeps everything it is told (tests, and the window, which shows messages after a run).
class CollectingReporter : public Reporter {
 public:
  void message(const Message& message) override;
  void progress(std::string_view line) override;

  std::vector<Message> messages() const;
  std::vector<std::string> progress_lines() const;
  bool has_error() const;
  // Texts of the messages of one kind, in order.
  std::vector<std::string> texts(MessageKind kind) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<std::string> progress_;
};

// Forwards to callbacks (the window's worker thread forwards to the GUI thread).
class CallbackReporter : public Reporter {
 public:
  CallbackReporter(std::function<void(const Message&)> on_message, std::function<void(std::string_view)> on_progress)
      : on_message_(std::move(on_message)), on_progress_(std::move(on_progress)) {}
  void message(const Message& message) override { on_message_(message); }
  void progress(std::string_view line) override { on_progress_(line); }

 private:
  std::function<void(const Message&)> on_message_;
  std::function<void(std::string_view)> on_progress_;
};

}  // namespace tarvena
