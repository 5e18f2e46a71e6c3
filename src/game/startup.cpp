#include <cstdint>

#include "board/ttkn.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "platform/platform.h"
#include "render/font.h"
#include "scene/tbtn.h"

namespace vs {

void Startup() {
  // The containers (glist, droplist, grid, nextnums) exist empty from program
  // load on; ResetGlobals() is what returns them to that state.
  bgimg = LoadImage("gfx/background.jpg");
  font = std::make_shared<TFont>();
  font->G("gfx/font");
  // Class pictures, in this order: TCon, TBtn, TBase, TMan, TTkn, TDrop.
  TBtn::Ld();
  TTkn::Ld();
  // Still to come here: the best score (LoadRecord), then the eleven scene
  // objects in their creation order.
  now = static_cast<std::int32_t>(Plat().Millis());
  // Seeded from the wall clock: the game clock starts at 0 on every launch
  // and would deal the same boards each time.
  Plat().Seed(Plat().WallMillis());
  frametimer = FrameTimer(Platform::kTimerHz);
  Plat().OpenWindow("Vessurin", 1024, 768);
  Plat().SetBlend(BlendMode::Alpha);
  atime = now;
  // Intro, once the panels exist: the console halves close in over 1000 ms,
  // then the menu comes in (MenuTrans(+1)).
  atime = atime + 1000;
  state = Menu;
}

}  // namespace vs
