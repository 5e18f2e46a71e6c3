/*
 * Turns the platform's millisecond clock into numbered ticks counted from the timer's creation.
 * Wait() remembers the last tick it returned for; Due() and MsUntilDue() measure against that
 * without moving it.
 */
#include "platform/frame_timer.h"

#include "platform/platform.h"

namespace vs {

// 60 Hz gives 16 ms; above 1000 Hz the period truncates to 0, which means no waiting.
FrameTimer::FrameTimer(double hz)
    : period_(static_cast<int>(1000.0 / hz)), start_(Plat().Millis()), lastTick_(0) {}

std::int64_t FrameTimer::TickAt(std::int64_t ms) const { return (ms - start_) / period_; }

int FrameTimer::Wait() {
  if (period_ <= 0) return 0;
  std::int64_t tick = TickAt(Plat().Millis());
  // Rechecks the clock, so a sleep that ends early is resumed.
  while (tick <= lastTick_) {
    const std::int64_t nextAt = start_ + (lastTick_ + 1) * period_;
    Plat().SleepServicing(static_cast<int>(nextAt - Plat().Millis()));
    tick = TickAt(Plat().Millis());
  }
  // Ticks missed by a slow frame are dropped, not queued for the next waits.
  const int passed = static_cast<int>(tick - lastTick_);
  lastTick_ = tick;
  return passed;
}

bool FrameTimer::Due() const { return period_ <= 0 || TickAt(Plat().Millis()) > lastTick_; }

int FrameTimer::MsUntilDue() const {
  if (Due()) return 0;
  const std::int64_t nextAt = start_ + (lastTick_ + 1) * period_;
  return static_cast<int>(nextAt - Plat().Millis());
}

}  // namespace vs
