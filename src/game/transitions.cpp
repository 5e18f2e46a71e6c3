// Screen changes: each slides its group of furniture in (+1) or out (-1)
// along the same offsets, staggered from atime.
#include "game/game_flow.h"
#include "game/globals.h"
#include "render/num_text.h"
#include "scene/panels.h"
#include "scene/tbtn.h"
#include "scene/thud.h"
#include "scene/ttext.h"

namespace vs {

namespace {

// Every screen change is a plain slow-fast-slow slide that keeps its object.
void Slide(TG& g, int delay, int duration, int dx, int dy) {
  g.A(delay, duration, static_cast<float>(dx), static_cast<float>(dy), 0, 0);
}

}  // namespace

void ConTrans(int d) {
  Slide(*conleft, 0, 1000, -64 * d, 0);
  Slide(*conright, 0, 1000, -128 * d, 0);
}

// The menu falls in quit button first, one object every 200 ms, and leaves in
// the reverse order; on the way out atime is raised by the largest stagger so
// that no object starts before the caller's atime.
void MenuTrans(int d) {
  txtrecord->txt = NumText(record, u"Rekord: ").Str();
  if (d == -1) atime += 600;
  Slide(*btnquit, 0, 800, 0, 800 * d);
  Slide(*btnstart, 200 * d, 800, 0, 800 * d);
  if (record > 0) Slide(*txtrecord, 400 * d, 800, 0, 800 * d);
  Slide(*man, 600 * d, 800, 0, 800 * d);
  if (d == -1) atime -= 600;
}

void BaseTrans(int d) {
  Slide(*base, 0, 500, 0, -100 * d);
  Slide(*hud, 0, 500, -356 * d, 0);
}

void OverTrans(int d) {
  txtscore->txt = NumText(score, u"Punkte: ").Str();
  if (d == -1) atime += 400;
  Slide(*btnok, 0, 800, 0, 800 * d);
  Slide(*txtscore, 200 * d, 800, 0, 800 * d);
  Slide(*txtover, 400 * d, 800, 0, 800 * d);
  if (d == -1) atime -= 400;
}

}  // namespace vs
