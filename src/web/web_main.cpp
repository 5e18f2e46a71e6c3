// The browser build's entry: main() starts the game, and the page then runs
// its loop through vs_turn (web_loop.h), from animation frames and timers.
#include <emscripten/emscripten.h>

#include "present/screen_fit.h"
#include "web/web_loop.h"
#include "web/web_platform.h"

namespace {

vs::WebLoop* loop = nullptr;
vs::WebPlatform* platform = nullptr;

}  // namespace

extern "C" {

// The art the page should fetch for a canvas of w x h pixels: the twice-size
// pictures where it has at least 1.5 pixels per game pixel each way.
EMSCRIPTEN_KEEPALIVE int vs_art_scale_for(int w, int h) {
  return vs::ArtScaleFor(vs::kGameScreen, vs::Extent{w, h});
}

// How the page should call again: -1 never (the game has ended), 0 on the
// next animation frame, otherwise after that many milliseconds.
EMSCRIPTEN_KEEPALIVE int vs_turn() { return loop ? loop->Turn() : vs::WebLoop::kEnded; }

// A key of the game's (a KeyCursor::Key, numbered in page_constants.js) as
// it goes down: 1 when the game had a use for it, so the page keeps it from
// the browser; 0 leaves it to the browser (Tab past the last button).
EMSCRIPTEN_KEEPALIVE int vs_key(int key) { return platform && platform->Key(key) ? 1 : 0; }

}  // extern "C"

int main() {
  static vs::WebPlatform web;
  static vs::WebLoop webLoop(web);
  loop = &webLoop;
  platform = &web;
  vs::InstallPlatform(&web);
  // The first frame is made here; the page's first vs_turn shows it.
  return loop->Start() == vs::WebLoop::kEnded ? 1 : 0;
}
