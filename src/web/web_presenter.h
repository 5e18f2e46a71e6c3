// The browser's presentation of a frame: the page draws it on a 2D canvas
// from pictures it was handed once. A frame that draws what the last one
// drew is not sent at all; otherwise only the game's 32-pixel tiles whose
// draws changed are painted again, with every draw that reaches into them,
// in one call across to the page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw_list.h"
#include "platform/frame_gate.h"
#include "present/damage.h"
#include "present/placement.h"
#include "web/page_bridge.h"

namespace vs {

class Image;

class WebPresenter {
 public:
  // A draw crosses to the page as a PageDraw (page_bridge.h).
  static constexpr int kFloatsPerDraw = sizeof(PageDraw) / sizeof(float);
  static_assert(kFloatsPerDraw * sizeof(float) == sizeof(PageDraw), "floats and nothing else");
  static constexpr int kFloatsPerPart = sizeof(PagePart) / sizeof(float);
  static_assert(kFloatsPerPart * sizeof(float) == sizeof(PagePart), "floats and nothing else");

  // Hands the page the 1x pixels until DrawDense().
  WebPresenter();

  // Hands the picture to the page once (also for one drawn before its
  // start-up hand-over). False when it has no pixels left to hand over.
  bool Upload(const Image& img);
  // True when the frame was drawn, placed on the canvas by `placement`;
  // a placement other than the last frame's paints the canvas whole.
  bool Present(const DrawList& frame, const Placement& placement, bool wholeCanvas);
  // The canvas lost what it showed: the next frame is painted whole.
  void Invalidate();
  // From now on the twice-size pixels: every picture is handed over again,
  // and the next frame painted whole.
  void DrawDense();

 private:
  void Pack(const DrawCmd& c);
  void PackParts(const Placement& placement);

  bool dense_ = false;
  FrameGate gate_;
  Damage damage_;
  std::vector<bool> uploaded_;
  std::vector<float> draws_;
  std::vector<std::int32_t> rects_;
  std::vector<float> parts_;
  Placement placed_;  // the last frame's
};

}  // namespace vs
