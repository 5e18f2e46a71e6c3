#include "scene/panels.h"

#include "platform/platform.h"

namespace vs {

namespace {

template <class T>
std::shared_ptr<T> Place(T& obj, int px, int py) {
  obj.x = static_cast<float>(px);
  obj.y = static_cast<float>(py);
  obj.Lst();
  return std::static_pointer_cast<T>(obj.shared_from_this());
}

void Draw(const std::unique_ptr<Image>& img, float px, float py) {
  // Start-up refuses to run without the pictures; this only spares tests
  // that never load them.
  if (img) Plat().DrawImage(*img, 0, px, py);
}

}  // namespace

void TCon::Ld() {
  conimg = LoadImage("gfx/console.jpg");
  conshadowlf = LoadImage("gfx/sh_console_lf.png");
  conshadowrt = LoadImage("gfx/sh_console_rt.png");
}

std::shared_ptr<TCon> TCon::G(int px) { return Place(*this, px, 0); }

void TCon::DS() {
  Draw(conshadowlf, x - 20.0f, y);
  Draw(conshadowrt, x + static_cast<float>(kWidth), y);
}

void TCon::DF() { Draw(conimg, x, y); }

void TBase::Ld() {
  baseimg = LoadImage("gfx/base.png");
  baseshadow = LoadImage("gfx/sh_base.png");
}

// Just below the window; the game screen raises it by 100 to sit under row 10.
std::shared_ptr<TBase> TBase::G() { return Place(*this, 96, 804); }

void TBase::DS() { Draw(baseshadow, x - 12.0f, y - 11.0f); }

void TBase::DF() { Draw(baseimg, x, y); }

void TMan::Ld() { manimg = LoadImage("gfx/howto.png"); }

std::shared_ptr<TMan> TMan::G() { return Place(*this, 160, -800); }

void TMan::DF() { Draw(manimg, x, y); }

}  // namespace vs
