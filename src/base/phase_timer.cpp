/*
 * Sums elapsed time per phase in process-wide atomics, fed by ScopedPhase objects whose per-thread
 * depth counters let only the outermost scope report.
 */
#include "base/phase_timer.h"

namespace tarvena {
namespace {

std::atomic<std::int64_t> g_totals[2];
thread_local int t_depth[2] = {0, 0};

int index_of(Phase phase) { return phase == Phase::Read ? 0 : 1; }

}  // namespace

void PhaseTotals::add(Phase phase, std::chrono::nanoseconds elapsed) {
  g_totals[index_of(phase)].fetch_add(elapsed.count(), std::memory_order_relaxed);
}

std::chrono::nanoseconds PhaseTotals::total(Phase phase) {
  return std::chrono::nanoseconds(g_totals[index_of(phase)].load(std::memory_order_relaxed));
}

void PhaseTotals::reset() {
  for (auto& total : g_totals) total.store(0);
}

// A nested scope finds a depth above 0 and adds nothing. Threads count separately, so scopes
// running in parallel can total more than the wall time.
ScopedPhase::ScopedPhase(Phase phase)
    : phase_(phase), outermost_(t_depth[index_of(phase)]++ == 0), start_(std::chrono::steady_clock::now()) {}

ScopedPhase::~ScopedPhase() {
  --t_depth[index_of(phase_)];
  if (outermost_) PhaseTotals::add(phase_, std::chrono::steady_clock::now() - start_);
}

}  // namespace tarvena
