// Whether a finished frame needs presenting at all. A settled screen yields
// the same draw list frame after frame; rendering and presenting it again
// only burns CPU (a whole core's worth under a software renderer) to show
// pixels that are already on screen.
#pragma once

#include <vector>

#include "platform/draw_list.h"

namespace vs {

class FrameGate {
 public:
  // Room for a busy frame up front, so remembering a frame never allocates.
  FrameGate() { last_.reserve(4096); }

  // The window lost what it showed (exposed, restored, resized, moved to
  // another display, or the renderer lost its targets): present the next
  // frame whatever it holds.
  void Invalidate() { stale_ = true; }

  // True when `frame` must be presented: the window needs repainting or the
  // frame differs from the one last presented, which it then becomes.
  bool NeedsPresent(const DrawList& frame);

 private:
  std::vector<DrawCmd> last_;
  bool stale_ = true;
};

}  // namespace vs
