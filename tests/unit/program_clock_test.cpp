#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/program_clock.h"

namespace vs {
namespace {

// The game clock starts near zero at program start, whatever the machine's
// uptime, and counts milliseconds from there.
TEST(ProgramClock, CountsMillisecondsFromItsStart) {
  ProgramClock clock;
  const std::int64_t t0 = clock.Millis();
  EXPECT_GE(t0, 0);
  EXPECT_LT(t0, 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(clock.Millis() - t0, 30);
}

}  // namespace
}  // namespace vs
