// What the player does in one frame: where the mouse is, how many left
// clicks arrived since the last frame, the keys pressed since then, whether
// Escape is held.
#pragma once

#include <string>

namespace vs {

struct FrameInput {
  int x = 0, y = 0;
  int clicks = 0;
  bool escape = false;
  // In the order pressed, one letter a key (kKeyLetters in input_script.h).
  std::string keys;

  bool operator==(const FrameInput&) const = default;
};

}  // namespace vs
