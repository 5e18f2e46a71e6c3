// The frame timer: ticks every 1000 / hz ms (truncated) from its creation.
// Wait() blocks, servicing window events, until at least one tick has passed
// since the previous Wait(), and never makes up ticks missed by a slow frame.
#pragma once

#include <cstdint>

namespace vs {

class FrameTimer {
 public:
  FrameTimer() = default;
  explicit FrameTimer(double hz);

  int Period() const { return period_; }
  // Returns the number of ticks that had passed since the previous Wait().
  int Wait();
  // For a host that must not block (a browser): whether Wait() would return
  // at once, and if not, how many milliseconds until it would.
  bool Due() const;
  int MsUntilDue() const;

 private:
  std::int64_t TickAt(std::int64_t ms) const;

  int period_ = 0;
  std::int64_t start_ = 0;
  std::int64_t lastTick_ = 0;
};

}  // namespace vs
