#include "render/tdrop.h"

#include <cmath>

#include "board/ttkn.h"
#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

namespace {
// 132 pixels below the window: a spinning cell is out of sight by then.
constexpr float kGoneY = 900.0f;
}  // namespace

int TDrop::Ld() {
  dropimg = LoadCells("gfx/token.png", kCell, kCell, 0, 30);
  dropimg->CentreHandle();
  return 0;
}

std::shared_ptr<TDrop> TDrop::G(int cellX, int cellY, int digit, int frameOffset) {
  sx = cellX + kCell / 2;
  sy = cellY + kCell / 2;
  sz = now;
  av = Plat().RandReal(-0.03f, 0.03f);
  w = digit + frameOffset;
  auto self = shared_from_this();
  droplist.Append(self);
  return self;
}

int TDrop::UpdA() {
  droplist.ForEach([](TDrop& d) {
    const std::int32_t t = now - d.sz;
    d.x = static_cast<float>(d.sx);
    // Position from the clock alone, so a slow frame rate never slows a drop.
    d.y = static_cast<float>(d.sy + 0.001 * std::pow(static_cast<double>(t), 2.0));
    d.r = d.av * static_cast<float>(t);
    if (d.y > kGoneY) droplist.Remove(&d);
  });
  return 0;
}

int TDrop::DrA() {
  Platform& p = Plat();
  if (dropimg) {
    droplist.ForEach([&p](TDrop& d) {
      p.SetRotation(d.r);
      p.DrawImage(*dropimg, d.w, static_cast<float>(kBoardX) + d.x, d.y);
    });
  }
  p.SetRotation(0.0f);
  return 0;
}

std::int32_t TDrop::ChangesAt() { return droplist.Empty() ? TG::kNoChange : now; }

}  // namespace vs
