// A font for drawing tests, built in memory: no files, 256 cells of 2 pixels.
// Every glyph advances 8 pixels (width 9, ox 2, spacing 1), so "AB"
// measures 7 + 1 + 7 = 15.
#pragma once

#include <memory>
#include <vector>

#include "platform/draw_list.h"
#include "pictures/image.h"
#include "render/font.h"

namespace vs {

inline std::shared_ptr<TFont> MakeTestFont() {
  auto f = std::make_shared<TFont>();
  f->img = std::make_unique<Image>(Picture{32, 32, true, {}}, 2, 2, 0, 256);
  f->cellsize = 2;
  f->ox = 2;
  f->oy = 3;
  f->spacing = 1;
  f->widths.fill(9);
  return f;
}

// The draws of one image among a frame's commands, in order.
inline std::vector<DrawCmd> DrawsOf(const DrawList& list, const Image* img) {
  std::vector<DrawCmd> out;
  for (const DrawCmd& c : list.Cmds())
    if (c.image == img) out.push_back(c);
  return out;
}

}  // namespace vs
