#include "scene/thud.h"

#include <algorithm>

#include "board/ttkn.h"
#include "game/globals.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/num_text.h"

namespace vs {

namespace {
int Int(float v) { return static_cast<int>(v); }
constexpr int kQueueSlideMs = 400;
}  // namespace

// Right of the window; the game screen slides it in by 356.
std::shared_ptr<THUD> THUD::G() {
  x = 1124.0f;
  Lst();
  return std::static_pointer_cast<THUD>(shared_from_this());
}

void THUD::DF() {
  if (font) {
    const TFont& f = *font;
    f.Dr(u"Punkte", Int(x), 64, 0);
    f.Dr(NumText(score), Int(x + 224.0f), 128, 2);
    f.Dr(u"Bonis", Int(x), 192, 0);
    f.Dr(NumText(factor, u"×"), Int(x + 92.0f), 256, 0);
    f.Dr(NumText(bonus, u"+"), Int(x + 224.0f), 256, 2);
    // The spaces leave room for the factor and bonus drawn on the same line,
    // so a chain reads as its multiplier in front of a bracket around them.
    if (chain > 1) f.Dr(NumText(chain, u"", u"×(        )"), Int(x + 242.0f), 256, 2);
    f.Dr(u"Nächste", Int(x), 336, 0);
  }
  DrawQueue();
}

// After a move every number slides up from where it stood before, and the new
// first one fades into its highlighted look.
void THUD::DrawQueue() const {
  if (!TTkn::tknimg) return;
  Platform& p = Plat();
  const Image& img = *TTkn::tknimg;
  const double h = std::min(static_cast<double>(now - movetime) / kQueueSlideMs, 1.0);
  const float qx = x + 160.0f;
  for (int i = 0; i < 5; ++i) {
    const float qy = static_cast<float>(456.0 + 80.0 * i - 80.0 * h);
    p.DrawImage(img, nextnums[i], qx, qy);
    if (i == 0) {
      p.SetAlpha(static_cast<float>(h));
      p.DrawImage(img, nextnums[0] + 10, qx, qy);
      p.SetAlpha(1.0f);
    }
  }
}

// The queue slides for a while after each move, whatever the mouse does.
std::int32_t THUD::ChangesAt() const {
  if (now - movetime < kQueueSlideMs) return now;
  return TG::ChangesAt();
}

}  // namespace vs
