/*
 * Answers every request for the time through one atomic pointer, which starts at the system clock.
 * now() and current_time() read whichever clock it points to at that moment. A FixedClockScope
 * puts its own clock there and restores the former one when destroyed, so nested scopes must end
 * in reverse order.
 */
#include "base/clock.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <ctime>

namespace tarvena {
namespace {

class SystemClock final : public Clock {
 public:
  DateTime now() const override {
    const auto point = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(point);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A time before 1970 gives a negative remainder, which is replaced by 0 below.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch()).count() %
                        1'000'000;
    return DateTime::from_parts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec, static_cast<int>(micros < 0 ? 0 : micros)});
  }
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime at) : at_(at) {}
  DateTime now() const override { return at_; }
  void set(DateTime at) { at_ = at; }

 private:
  DateTime at_;
};

const SystemClock kSystemClock;
std::atomic<const Clock*> g_clock{&kSystemClock};

}  // namespace

const Clock& clock() { return *g_clock.load(); }
DateTime now() { return clock().now(); }

// clock_ is declared before previous_ in the class, so the new clock exists before the exchange
// publishes it.
FixedClockScope::FixedClockScope(DateTime fixed)
    : clock_(std::make_unique<FixedClock>(fixed)), previous_(g_clock.exchange(clock_.get())) {}

FixedClockScope::~FixedClockScope() { g_clock.store(previous_); }

// The cast holds because the constructor is the only place that fills clock_.
void FixedClockScope::set(DateTime fixed) { static_cast<FixedClock&>(*clock_).set(fixed); }

std::string current_time() {
  const DateParts p = now().parts();
  return fmt::format("{:02}_{:02}_{:02}", p.hour, p.minute, p.second);
}

}  // namespace tarvena
