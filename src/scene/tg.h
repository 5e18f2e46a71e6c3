// Animated objects: a position and at most one tween towards an offset from
// it. Everything on screen but the background and the drop particles is one.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

namespace vs {

// Eased fraction of a tween at linear fraction f (0 < f < 1).
// 1: speeds up (f^2); 2: slows down (f^0.5); anything else: slow-fast-slow.
double Ease(int curve, double f);

class TG : public std::enable_shared_from_this<TG> {
 public:
  float x = 0, y = 0;
  float axs = 0, ays = 0;  // position at the start of the tween
  float axe = 0, aye = 0;  // position at its end
  std::int32_t ats = 0, ate = 0;
  std::int32_t anim = 0;   // 1 from A() until the tween has ended
  std::int32_t curve = 0;
  std::int32_t arem = 0;   // leave glist when the tween ends

  virtual ~TG() = default;

  // Appends the object at the end of glist.
  void Lst();
  // Tween by (dx, dy) from where the object stands now, starting `delay` ms
  // after atime (not now) and lasting `duration` ms. Replaces any earlier one.
  void A(int delay, int duration, float dx, float dy, int curve, int arem);
  static int IsAnyAnimating();

  // Nothing left that would change with the clock alone.
  static constexpr std::int32_t kNoChange = std::numeric_limits<std::int32_t>::max();
  // The earliest clock time at which the object, with no input, would draw
  // differently from how it drew at `now`: `now` or earlier while it is
  // changing, kNoChange when only input can change it. A subclass that draws
  // from the clock itself (a fade) says so here, or a settled screen would
  // sleep through the fade.
  virtual std::int32_t ChangesAt() const;

  virtual void Upd();
  virtual void DS() {}
  virtual void DF() {}

  static void UpdA();
  static void DrA();
};

}  // namespace vs
