// Where a run spends its time: reading workbooks, writing workbooks, and the rest. The file
// layers add their elapsed time here; benchmarks read the totals. Costs two clock reads per
// file operation.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tarvena {

enum class Phase { Read, Write };

class PhaseTotals {
 public:
  static void add(Phase phase, std::chrono::nanoseconds elapsed);
  static std::chrono::nanoseconds total(Phase phase);
  static void reset();
};

// Adds the time from construction to destruction to `phase`. Nested scopes of the same
// phase count once (the outermost).
class ScopedPhase {
 public:
  explicit ScopedPhase(Phase phase);
  ~ScopedPhase();
  ScopedPhase(const ScopedPhase&) = delete;
  ScopedPhase& operator=(const ScopedPhase&) = delete;

 private:
  Phase phase_;
  bool outermost_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tarvena
