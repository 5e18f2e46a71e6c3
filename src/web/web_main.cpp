// The browser build's entry: main() starts the game, and the page then runs
// its loop through vs_turn (web_loop.h), from animation frames and timers.
#include <emscripten/emscripten.h>

#include "present/screen_fit.h"
#include "web/web_loop.h"
#include "web/web_platform.h"

namespace {

vs::WebLoop* loop = nullptr;

}  // namespace

extern "C" {

// The art the page should fetch for a canvas of w x h pixels: the twice-size
// pictures where it has at least 1.5 pixels per game pixel each way.
EMSCRIPTEN_KEEPALIVE int vs_art_scale_for(int w, int h) {
  return vs::ArtScaleFor(vs::kGameScreen, vs::Extent{w, h});
}

// How the page should call again: never (WebLoop::kEnded), on the next
// animation frame (kNextAnimationFrame), or after that many milliseconds.
EMSCRIPTEN_KEEPALIVE int vs_turn() { return loop ? loop->Turn() : vs::WebLoop::kEnded; }

}  // extern "C"

int main() {
  static vs::WebPlatform web;
  static vs::WebLoop webLoop(web);
  loop = &webLoop;
  vs::InstallPlatform(&web);
  // The first frame is made here; the page's first vs_turn shows it.
  return loop->Start() == vs::WebLoop::kEnded ? 1 : 0;
}
