/*
 * Places a menu button in glist, where the shared passes draw its shadow and face, and tests this
 * frame's click against its rectangle. Ld has to run before the first draw, which dereferences
 * both pictures.
 */
#include "scene/tbtn.h"

#include "game/globals.h"
#include "platform/platform.h"
#include "render/font.h"

namespace vs {

void TBtn::Ld() {
  btnimg = LoadImage("gfx/button.png");
  btnshadow = LoadImage("gfx/sh_button.png");
}

std::shared_ptr<TBtn> TBtn::G(std::u16string text, int px, int py) {
  txt = std::move(text);
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  Lst();
  return std::static_pointer_cast<TBtn>(shared_from_this());
}

int TBtn::Hit() const {
  if (mhit == 0) return 0;
  // Only now walk glist: frames without a click stay cheap.
  if (IsAnyAnimating() != 0) return 0;
  const float fx = static_cast<float>(mx);
  const float fy = static_cast<float>(my);
  // The far edges are excluded: at x = 160 column 863 hits and 864 misses.
  if (!(fx >= x && fx < x + static_cast<float>(kWidth))) return 0;
  if (!(fy >= y && fy < y + static_cast<float>(kHeight))) return 0;
  return 1;
}

void TBtn::DS() { Plat().DrawImage(*btnshadow, 0, x - 12.0f, y - 11.0f); }

void TBtn::DF() {
  Plat().DrawImage(*btnimg, 0, x, y);
  if (font)
    font->Dr(txt, static_cast<int>(x + static_cast<float>(kWidth / 2)),
             static_cast<int>(y + 48.0f), 1);
}

}  // namespace vs
