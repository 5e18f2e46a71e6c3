// The browser build's entry: main() starts the game, and the page then runs
// its loop through vs_turn (web_loop.h), from animation frames and timers.
#include <emscripten/emscripten.h>

#include "present/screen_fit.h"
#include "web/web_loop.h"
#include "web/web_platform.h"

namespace {

vs::WebLoop* loop = nullptr;
vs::WebPlatform* web = nullptr;  // the back end main() installs, for the page's questions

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

// Where the game's point (x, y) shows on the canvas: out[0], out[1] in its
// pixels. The page adds the canvas's place on the page, to aim at a token.
EMSCRIPTEN_KEEPALIVE void vs_game_to_canvas(float x, float y, float* out) {
  if (web) web->GameToCanvas(x, y, out);
}

}  // extern "C"

int main() {
  static vs::WebPlatform platform;
  static vs::WebLoop webLoop(platform);
  web = &platform;
  loop = &webLoop;
  vs::InstallPlatform(&platform);
  // The first frame is made here; the page's first vs_turn shows it.
  return loop->Start() == vs::WebLoop::kEnded ? 1 : 0;
}
