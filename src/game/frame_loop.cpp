// The frame loop: what one frame does, in order, and the program's spine
// from start-up to its end.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_flow.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "platform/platform.h"
#include "render/tdrop.h"

namespace vs {

int CellX(int mouseX) { return (mouseX - 96) / 64; }
int CellY(int mouseY) { return mouseY / 64; }

bool LoopShouldEnd() {
  if (Plat().EscapeHeld()) return true;
  return Plat().TakeCloseRequest();
}

void MakeFrame() {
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
  TDrop::UpdA();
  p.DrawImage(*bgimg, 0, 0.0f, 0.0f);
  TG::DrA();
  TDrop::DrA();  // above every face
}

std::int32_t NextChangeAt() {
  std::int32_t at = std::min(FlowChangesAt(), TDrop::ChangesAt());
  // While anything moves the answer is now: no need to ask every object.
  for (auto it = glist.begin(); at > now && it != glist.end(); ++it) at = std::min(at, (*it)->ChangesAt());
  return at;
}

// Until the next change is due, every frame would show the frame just shown
// again: the back end may sleep till then, or until the player acts.
void RestUntilChange() {
  const std::int32_t at = NextChangeAt();
  if (at == TG::kNoChange) {
    Plat().WaitForInput(Platform::kForever);
    return;
  }
  const std::int64_t ms = at - Plat().Millis();
  if (ms > 0) Plat().WaitForInput(static_cast<int>(ms));
}

void RunFrame() {
  MakeFrame();
  frametimer.Wait();
  Plat().Show();
  RestUntilChange();
}

std::optional<int> StartGame() {
  try {
    Startup();
  } catch (const AssetError& e) {
    if (e.file.empty())
      Plat().ShowError(e.what());
    else
      Plat().ShowFileError(e.file, e.what());
    return 1;
  } catch (const ExitRequest& e) {
    return e.status;
  } catch (const std::exception& e) {
    // Anything else (no memory, a library's own exception) still ends with
    // a message and status 1, never in std::terminate.
    Plat().ShowError(std::string("cannot start: ") + e.what());
    return 1;
  } catch (...) {
    Plat().ShowError("cannot start: an unknown error");
    return 1;
  }
  return std::nullopt;
}

int GameMain() {
  if (const std::optional<int> status = StartGame()) return *status;
  try {
    while (!LoopShouldEnd()) RunFrame();
  } catch (const ExitRequest& e) {
    // A back end that cannot end the process itself hands the status back.
    return e.status;
  }
  return 0;
}

}  // namespace vs
