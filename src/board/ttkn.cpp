#include "board/ttkn.h"

#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

namespace {
constexpr int kHoverFadeMs = 200;
constexpr int kMarkFadeMs = 1000;
}  // namespace

std::unique_ptr<Image> TTkn::tknimg;
std::unique_ptr<Image> TTkn::tknshadow;

int TTkn::Ld() {
  tknimg = LoadCells("gfx/token.png", kCell, kCell, 0, 30);
  tknshadow = LoadImage("gfx/sh_token.png");
  return 0;
}

std::shared_ptr<TTkn> TTkn::G(int column, int row, int digit) {
  ix = column;
  iy = row;
  w = digit;
  x = static_cast<float>(column * kCell + kBoardX);
  y = kSpawnY;
  Lst();
  return std::static_pointer_cast<TTkn>(shared_from_this());
}

void TTkn::DS() {
  // Start-up refuses to run without the pictures; this only spares tests
  // that never load them.
  if (!tknshadow) return;
  Plat().DrawImage(*tknshadow, 0, x - 12.0f, y - 11.0f);
}

void TTkn::DF() {
  if (!tknimg) return;
  Platform& p = Plat();
  const float hp = static_cast<float>(now - hltime) / static_cast<float>(kHoverFadeMs);
  const float mp = static_cast<float>(now - marktime) / static_cast<float>(kMarkFadeMs);

  if (marked == 1 && mp < 1.0f) {
    // The marked look fades in over the second before the set is cleared,
    // and hides any hover highlight meanwhile.
    p.DrawImage(*tknimg, w, x, y);
    p.SetAlpha(mp);
    p.DrawImage(*tknimg, w + 20, x, y);
    p.SetAlpha(1.0f);
  } else if (hp >= 1.0f) {
    p.DrawImage(*tknimg, h == 1 ? w + 10 : w, x, y);
  } else {
    // A hover change restarts the fade from its end value.
    const float a = h == 1 ? hp : 1.0f - hp;
    p.DrawImage(*tknimg, w, x, y);
    p.SetAlpha(a);
    p.DrawImage(*tknimg, w + 10, x, y);
    p.SetAlpha(1.0f);
  }
}

// DF's fades run on the clock, the hover fade on after the mouse has
// stopped; and a board that has just come to wait for a move highlights the
// token under a mouse that has not moved.
std::int32_t TTkn::ChangesAt() const {
  if (marked == 1 && now - marktime < kMarkFadeMs) return now;
  if (now - hltime < kHoverFadeMs || WantedHover() != h) return now;
  return TG::ChangesAt();
}

}  // namespace vs
