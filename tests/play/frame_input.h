// What the player does in one frame: where the mouse is, how many left
// clicks arrived since the last frame, whether Escape is held.
#pragma once

namespace vs {

struct FrameInput {
  int x = 0, y = 0;
  int clicks = 0;
  bool escape = false;

  bool operator==(const FrameInput&) const = default;
};

}  // namespace vs
