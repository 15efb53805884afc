/*
 * Turns the error, warning and info shorthands into a Message handed to the virtual message(), and
 * implements the reporter that collects what it is told. One mutex guards both of its lists, so a
 * worker may report while another thread reads.
 */
#include "base/reporter.h"

namespace tarvena {

const char* kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return "error";
    case MessageKind::Warning: return "warning";
    case MessageKind::Info: return "info";
  }
  // Reached only by a value outside the enumerators.
  return "info";
}

void Reporter::error(std::string_view text, std::string_view title) {
  message({MessageKind::Error, std::string(title), std::string(text)});
}
void Reporter::warning(std::string_view text, std::string_view title) {
  message({MessageKind::Warning, std::string(title), std::string(text)});
}
void Reporter::info(std::string_view text, std::string_view title) {
  message({MessageKind::Info, std::string(title), std::string(text)});
}

void CollectingReporter::message(const Message& message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(message);
}

void CollectingReporter::progress(std::string_view line) {
  std::lock_guard lock(mutex_);
  // `line` is only a view, so its text is copied into a string of the list's own.
  progress_.emplace_back(line);
}

std::vector<Message> CollectingReporter::messages() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock and stays unaffected by later messages.
  return messages_;
}

std::vector<std::string> CollectingReporter::progress_lines() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

bool CollectingReporter::has_error() const {
  std::lock_guard lock(mutex_);
  for (const auto& m : messages_) {
    if (m.kind == MessageKind::Error) return true;
  }
  return false;
}

std::vector<std::string> CollectingReporter::texts(MessageKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& m : messages_) {
    if (m.kind == kind) out.push_back(m.text);
  }
  return out;
}

}  // namespace tarvena
