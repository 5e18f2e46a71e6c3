// Start-up: the pictures, the font, the best score and the screen furniture,
// then the window and the intro.
#include <cstdint>
#include <memory>

#include "board/ttkn.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "pictures/image.h"
#include "platform/platform.h"
#include "present/screen_fit.h"
#include "render/font.h"
#include "render/tdrop.h"
#include "scene/panels.h"
#include "scene/tbtn.h"
#include "scene/thud.h"
#include "scene/ttext.h"

namespace vs {

namespace {

// Every piece of furniture starts off screen; creating it registers it in
// glist, so this order is also the order of every update and draw pass.
void CreateFurniture() {
  conleft = std::make_shared<TCon>()->G(-612);
  conright = std::make_shared<TCon>()->G(1124);
  btnstart = std::make_shared<TBtn>()->G(u"SPIEL STARTEN", 160, -300);
  btnquit = std::make_shared<TBtn>()->G(u"SPIEL BEENDEN", 160, -200);
  btnok = std::make_shared<TBtn>()->G(u"OK", 160, -300);
  base = std::make_shared<TBase>()->G();
  hud = std::make_shared<THUD>()->G();
  txtover = std::make_shared<TText>()->G(u"Spiel vorbei", 512, -500, 1);
  txtscore = std::make_shared<TText>()->G(u"", 512, -400, 1);
  txtrecord = std::make_shared<TText>()->G(u"", 512, -350, 1);
  man = std::make_shared<TMan>()->G();
}

}  // namespace

void Startup() {
  // The containers (glist, droplist, grid, nextnums) exist empty from program
  // load on; ResetGlobals() is what returns them to that state.
  DeferredDecoding decoding;
  bgimg = LoadImage("gfx/background.jpg");
  font = std::make_shared<TFont>();
  font->G("gfx/font");
  TCon::Ld();
  TBtn::Ld();
  TBase::Ld();
  TMan::Ld();
  TTkn::Ld();
  TDrop::Ld();
  LoadRecord();
  CreateFurniture();
  // Every file is read and its header checked; the window maps while the
  // pixels are decoded, and the intro is timed from when they are ready.
  Plat().OpenWindow("Vessurin", kGameScreen.w, kGameScreen.h);
  decoding.Finish();
  now = static_cast<std::int32_t>(Plat().Millis());
  // Seeded from the wall clock: the game clock starts at 0 on every launch
  // and would deal the same boards each time.
  Plat().Seed(Plat().WallMillis());
  frametimer = FrameTimer(Platform::kTimerHz);
  Plat().SetBlend(BlendMode::Alpha);
  // Intro: the console halves close in, then the menu falls into place.
  atime = now;
  conleft->A(0, 1000, 260.0f, 0.0f, 0, 0);
  conright->A(0, 1000, -260.0f, 0.0f, 0, 0);
  atime += 1000;
  MenuTrans(+1);
  state = Menu;
}

}  // namespace vs
