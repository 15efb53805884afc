// Waiting in the window tests for what the event loop brings about.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace tarvena::shell {

// Runs the event loop until `condition` holds; false when it does not within `timeout_ms`.
inline bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeout_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace tarvena::shell
