#include <cstdint>

#include "game/game_main.h"
#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

int CellX(int mouseX) { return (mouseX - 96) / 64; }
int CellY(int mouseY) { return mouseY / 64; }

bool LoopShouldEnd() {
  if (Plat().EscapeHeld()) return true;
  return Plat().TakeCloseRequest();
}

void RunFrame() {
  Platform& p = Plat();
  now = static_cast<std::int32_t>(p.Millis());
  mx = p.MouseX();
  my = p.MouseY();
  mhit = p.TakeClicks();
  cx = CellX(mx);
  cy = CellY(my);
  nfalling = 0;
  TG::UpdA();
  UpdGame();
  // Drop particles: TDrop::UpdA().
  p.DrawImage(*bgimg, 0, 0.0f, 0.0f);
  TG::DrA();
  // Drop particles, above every face: TDrop::DrA().
  frametimer.Wait();
  p.Show();
}

int GameMain() {
  try {
    Startup();
  } catch (const AssetError& e) {
    Plat().ShowError(e.what());
    return 1;
  }
  while (!LoopShouldEnd()) RunFrame();
  return 0;
}

}  // namespace vs
