// Drop particles: a removed token's face that tumbles out of the window.
// Pure decoration: not an animated object, nothing waits for it.
#pragma once

#include <cstdint>
#include <memory>

#include "pictures/image.h"

namespace vs {

class TDrop : public std::enable_shared_from_this<TDrop> {
 public:
  std::int32_t sx = 0;  // centre at the start, x from the board's left edge
  std::int32_t sy = 0;  // centre at the start, window y
  std::int32_t sz = 0;  // now when it was made
  float av = 0;         // degrees per ms, either way
  float x = 0, y = 0;   // current centre, x from the board's left edge
  float r = 0;          // current rotation, degrees
  std::int32_t w = 0;   // frame of dropimg

  // The token picture again, handled at the cell's centre so a drop spins
  // about its middle.
  inline static std::unique_ptr<Image> dropimg;

  static int Ld();
  // cellX, cellY: the token cell's corner relative to the board's corner.
  std::shared_ptr<TDrop> G(int cellX, int cellY, int digit, int frameOffset);

  // Moves every drop to now and forgets those that have fallen out of sight.
  static int UpdA();
  // Draws every drop, then puts the rotation back to 0.
  static int DrA();
  // `now` while any drop falls, else TG::kNoChange (see TG::ChangesAt).
  static std::int32_t ChangesAt();
};

}  // namespace vs
