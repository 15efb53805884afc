// The program's idea of "now". Tests fix it so that "today" and the run stamps in file
// names are known in advance.
#pragma once

#include <memory>
#include <string>

#include "base/datetime.h"

namespace tarvena {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual DateTime now() const = 0;
};

// The clock every operation asks; the system clock unless a test installed another.
const Clock& clock();
DateTime now();

// Installs a fixed clock for as long as this object lives (tests).
class FixedClockScope {
 public:
  explicit FixedClockScope(DateTime fixed);
  ~FixedClockScope();
  FixedClockScope(const FixedClockScope&) = delete;
  FixedClockScope& operator=(const FixedClockScope&) = delete;
  void set(DateTime fixed);

 private:
  std::unique_ptr<Clock> clock_;
  const Clock* previous_;
};

// The run stamp: local time of day as "%H_%M_%S" (9:05:07 gives "09_05_07").
std::string current_time();

}  // namespace tarvena
