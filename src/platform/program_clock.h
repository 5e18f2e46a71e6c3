// Milliseconds since the program started. Counting from the start (not from
// the machine's boot, as a 32-bit uptime counter would) keeps the game's
// 32-bit `now` far from wrapping in any real session.
#pragma once

#include <chrono>
#include <cstdint>

namespace vs {

class ProgramClock {
 public:
  std::int64_t Millis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vs
