// The browser build's entry and its frame loop. A page must not block, so
// the loop of GameMain is run by the page instead: each time it calls
// vs_turn (from an animation frame or a timer), the frame made last time is
// shown if the frame timer has ticked, and the next one is made at once, as
// the desktop's loop makes it right after showing one.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "game/game_main.h"
#include "game/globals.h"
#include "present/screen_fit.h"
#include "web/web_platform.h"

namespace {

vs::WebPlatform* platform = nullptr;

// What vs_turn tells the page about the next call.
constexpr int kEnded = -1;
constexpr int kNextAnimationFrame = 0;

int End(int kind, const char* text) {
  vs_page_stop(kind, text);
  return kEnded;
}

// The next call: while frames change, with the display's animation frames
// (drawing in them shows without delay); while nothing changes, a timer to
// the next tick, which costs the browser far less than asking for every
// animation frame.
int Next() {
  if (platform->Drew()) return kNextAnimationFrame;
  return std::max(1, vs::frametimer.MsUntilDue());
}

int Step() {
  if (vs::LoopShouldEnd()) return End(1, "");
  try {
    vs::MakeFrame();
  } catch (const vs::ExitRequest&) {
    return End(1, "");
  }
  ++platform->Shared().frames;
  return Next();
}

bool ended = false;

}  // namespace

extern "C" {

// The art the page should fetch for a canvas of w x h pixels: the twice-size
// pictures where it has at least 1.5 pixels per game pixel each way.
EMSCRIPTEN_KEEPALIVE int vs_art_scale_for(int w, int h) {
  return vs::ArtScaleFor(vs::Extent{1024, 768}, vs::Extent{w, h});
}

EMSCRIPTEN_KEEPALIVE int vs_turn() {
  if (ended) return kEnded;
  if (!vs::frametimer.Due()) {
    // Early: an animation frame of a display faster than 60 Hz, or a timer
    // that fired a little before the tick.
    return platform->Drew() ? kNextAnimationFrame : std::max(1, vs::frametimer.MsUntilDue());
  }
  vs::frametimer.Wait();  // returns at once: the tick is due
  vs::Plat().Show();
  const int next = Step();
  ended = next == kEnded;
  return next;
}

}  // extern "C"

int main() {
  static vs::WebPlatform web;
  platform = &web;
  vs::InstallPlatform(&web);
  if (vs::StartGame()) {
    ended = true;
    return 1;  // the page shows why: ShowError has said it
  }
  const int next = Step();
  ended = next == kEnded;
  return 0;
}
