#include "platform/frame_gate.h"

namespace vs {

bool FrameGate::NeedsPresent(const DrawList& frame) {
  // Exact comparison, floats included: a frame that draws the same thing
  // is built by the same arithmetic and so is bit for bit the same.
  if (!stale_ && frame.Cmds() == last_) return false;
  last_.assign(frame.Cmds().begin(), frame.Cmds().end());  // reuses the capacity
  stale_ = false;
  return true;
}

}  // namespace vs
