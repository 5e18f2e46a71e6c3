#include "web/web_loop.h"

#include <algorithm>

#include "game/game_main.h"
#include "game/globals.h"
#include "pictures/image.h"
#include "scene/tg.h"
#include "web/web_platform.h"

namespace vs {

int WebLoop::Start() {
  if (StartGame()) {
    ended_ = true;  // ShowError has told the page why
    return kEnded;
  }
  return Step();
}

int WebLoop::Turn() {
  if (ended_) return kEnded;
  // Early: an animation frame of a display faster than 60 Hz, or the page's
  // first call, before the first tick. Input on a settled screen is taken
  // at once all the same: the tick's phase means nothing there, and waiting
  // for it would hand the page the idle timer, which the input then waits
  // out. The tick stays where it was, so the frame the input makes shows at
  // it.
  if (frametimer.Due())
    frametimer.Wait();  // returns at once: the tick is due
  else if (!(Settled() && platform_.Shared().input))
    return Next();
  Plat().Show();
  still_ = platform_.Drew() ? 0 : still_ + 1;
  // Judged for the frame just shown, which was made a turn ago: input since
  // then is taken by the frame made next, so this one may not be the last.
  platform_.Shared().resting = madeAtRest_ && !platform_.Shared().input;
  return Step();
}

int WebLoop::Step() {
  if (LoopShouldEnd()) return End();
  if (platform_.Shared().input) {
    platform_.Shared().input = 0;
    still_ = 0;
  }
  if (platform_.Shared().denseArrived == DenseArtState::kArrived && !TakeDenseArt()) return kEnded;
  try {
    MakeFrame();
  } catch (const ExitRequest&) {
    return End();  // the quit state, once its screens have slid away
  }
  ++platform_.Shared().frames;
  madeAtRest_ = NextChangeAt() == TG::kNoChange;
  return Next();
}

// While frames change, the display's animation frames, in which a drawing
// shows without delay; while nothing changes, a timer to the next tick,
// which costs the browser far less than asking for every animation frame.
int WebLoop::Next() const {
  if (platform_.Drew()) return kNextAnimationFrame;
  if (Settled()) return kIdleMs;
  return std::max(1, frametimer.MsUntilDue());
}

bool WebLoop::Settled() const { return !platform_.Drew() && still_ >= kSettledAfterFrames; }

// The twice-size art arrives while the game runs: a refused file stops the
// game naming it, as it would have stopped start-up. The page hears which
// only once the switch is over: it keeps the 2x art for offline play only
// when it was taken.
bool WebLoop::TakeDenseArt() {
  try {
    platform_.SwitchToDenseArt();
  } catch (const AssetError& e) {
    platform_.Shared().denseArrived = DenseArtState::kRefused;
    platform_.ShowFileError(e.file, e.what());
    ended_ = true;
    return false;
  }
  platform_.Shared().denseArrived = DenseArtState::kTaken;
  return true;
}

int WebLoop::End() {
  ended_ = true;
  vs_page_stop(PageStop::kEnded, "");
  return kEnded;
}

}  // namespace vs
