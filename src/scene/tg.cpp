#include "scene/tg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/globals.h"

namespace vs {

double Ease(int curve, double f) {
  switch (curve) {
    case 1: return std::pow(f, 2.0);
    case 2: return std::pow(f, 0.5);
    default: return 0.5 - 0.5 * std::cos(f * std::numbers::pi);
  }
}

void TG::Lst() { glist.Append(shared_from_this()); }

void TG::A(int delay, int duration, float dx, float dy, int crv, int rem) {
  anim = 1;
  ats = atime + delay;
  ate = ats + duration;
  axs = x;
  ays = y;
  axe = x + dx;
  aye = y + dy;
  curve = crv;
  arem = rem;
}

int TG::IsAnyAnimating() {
  return glist.Any([](const TG& g) { return g.anim != 0; }) ? 1 : 0;
}

// The tween moves the object from the millisecond after it starts, or lands
// it at its end if that comes first (a zero-length one).
std::int32_t TG::ChangesAt() const {
  if (anim == 0) return kNoChange;
  return std::min(ate, ats + 1);
}

void TG::Upd() {
  if (anim == 0) return;
  // The end test comes first, so a zero-length tween lands on its first update.
  if (now >= ate) {
    x = axe;
    y = aye;
    anim = 0;
    if (arem != 0) glist.Remove(this);
    return;
  }
  if (now <= ats) return;
  const double f = static_cast<double>(now - ats) / static_cast<double>(ate - ats);
  const double e = Ease(curve, f);
  x = static_cast<float>(axs + e * (static_cast<double>(axe) - axs));
  y = static_cast<float>(ays + e * (static_cast<double>(aye) - ays));
}

void TG::UpdA() {
  glist.ForEach([](TG& g) { g.Upd(); });
}

void TG::DrA() {
  // All shadows first, so no shadow ever falls across a face.
  glist.ForEach([](TG& g) { g.DS(); });
  glist.ForEach([](TG& g) { g.DF(); });
}

}  // namespace vs
