// The browser build's entry: main() starts the game, and the page then runs
// its loop through vs_turn (web_loop.h), from animation frames and timers.
#include <emscripten/emscripten.h>

#include "present/placement.h"
#include "web/web_loop.h"
#include "web/web_platform.h"

namespace {

vs::WebLoop* loop = nullptr;
vs::WebPlatform* web = nullptr;  // the page's back end, for its questions

}  // namespace

extern "C" {

// The art the page should fetch for a canvas of w x h pixels: the twice-size
// pictures where it has at least 1.5 pixels per game pixel each way.
EMSCRIPTEN_KEEPALIVE int vs_art_scale_for(int w, int h) { return vs::ArtScaleFor(vs::Extent{w, h}); }

// Where the game's point (x, y) shows on the canvas now, in its pixels:
// out[0], out[1]. 1 when some part shows it, else 0 (out is then beyond
// the first part's edge), for the page's hooks.
EMSCRIPTEN_KEEPALIVE int vs_game_to_canvas(float x, float y, float* out) {
  vs::Point at{x, y};  // before start-up, where the game's own canvas would show it
  const bool shown = web && web->Placed().ToCanvas(vs::Point{x, y}, &at);
  out[0] = static_cast<float>(at.x);
  out[1] = static_cast<float>(at.y);
  return shown ? 1 : 0;
}

// How the page should call again: never (WebLoop::kEnded), on the next
// animation frame (kNextAnimationFrame), or after that many milliseconds.
EMSCRIPTEN_KEEPALIVE int vs_turn() { return loop ? loop->Turn() : vs::WebLoop::kEnded; }

// The canvas rectangles the game's parts show in now (x0, y0, x1, y1 each,
// canvas pixels) into out[0, 4 * Placement::kMaxParts): how many there are.
EMSCRIPTEN_KEEPALIVE int vs_placed_parts(float* out) {
  if (!web) return 0;
  const vs::Placement placed = web->Placed();
  for (int i = 0; i < placed.Count(); ++i) {
    const vs::Rect& r = placed[i].to;
    for (double v : {r.x0, r.y0, r.x1, r.y1}) *out++ = static_cast<float>(v);
  }
  return placed.Count();
}

// A key of the game's (a KeyCursor::Key, numbered in page_constants.js) as
// it goes down: 1 when the game had a use for it, so the page keeps it from
// the browser; 0 leaves it to the browser (Tab past the last button).
EMSCRIPTEN_KEEPALIVE int vs_key(int key) { return web && web->Key(key) ? 1 : 0; }

}  // extern "C"

int main() {
  static vs::WebPlatform platform;
  static vs::WebLoop webLoop(platform);
  loop = &webLoop;
  web = &platform;
  vs::InstallPlatform(&platform);
  // The first frame is made here; the page's first vs_turn shows it.
  return loop->Start() == vs::WebLoop::kEnded ? 1 : 0;
}
