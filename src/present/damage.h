// Which parts of the screen a frame changes. The screen is cut into square
// tiles; each tile keeps a hash of the draws that touch it, in order. A tile
// whose hash differs from the last frame's shows something else now (a draw
// moved, faded, turned, appeared, went, or changed place in the order), and
// only those tiles need painting again. Work follows what moved, never how
// much the screen holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/draw_list.h"
#include "present/screen_fit.h"

namespace vs {

struct Box {  // pixels [x0, x1) x [y0, y1)
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The pixels a draw may touch: its frame's rectangle about the handle,
// turned by its rotation, with a pixel to spare for filtering and rounding.
Box DrawBounds(const DrawCmd& cmd);

class Damage {
 public:
  static constexpr int kTile = 32;
  static constexpr int kCols = kGameScreen.w / kTile;
  static constexpr int kRows = kGameScreen.h / kTile;
  static_assert(kCols * kTile == kGameScreen.w && kRows * kTile == kGameScreen.h,
                "the tiles cover the screen exactly");
  // Past this many rectangles one box around them all is cheaper to push.
  static constexpr std::size_t kMaxRects = 48;

  Damage();

  // The screen's contents are lost: the next frame repaints all of it.
  void Invalidate() { stale_ = true; }

  // Compares `frame` with the frame before. Afterwards Rects() holds the
  // areas to repaint, in screen pixels, none overlapping, and Bounds() each
  // draw's box, in the frame's order.
  void Update(const DrawList& frame);
  const std::vector<Box>& Rects() const { return rects_; }
  const std::vector<Box>& Bounds() const { return bounds_; }

 private:
  using Tiles = std::array<std::uint64_t, kCols * kRows>;
  void HashTiles(const DrawList& frame);
  void CollectRects();

  Tiles last_{};
  Tiles now_{};
  std::vector<Box> bounds_;
  std::vector<Box> rects_;
  std::vector<Box> open_;  // spans of the tile row above, still growing down
  bool stale_ = true;
};

}  // namespace vs
