// What the C++ side of the browser build asks of its page, the JavaScript
// in library_vessurin.js, and the memory the two share. Nothing in here is
// a call into the game: the page calls back only through web_main.cpp.
// The page's scripts know the two structs' layouts, the game's size and
// the idle timer, the loop's answers, the 2x art's states and the stop
// kinds only from page_constants.js, which the build writes from these
// headers (page_constants.cpp): change them here, nowhere else.
#pragma once

#include <cstdint>

#include "present/screen_fit.h"

namespace vs {

// Written by the page's event handlers, read by the game once a frame:
// no call across for each mouse move.
struct PageInput {
  std::int32_t x = 0, y = 0;          // pointer, in canvas (device) pixels
  std::int32_t clicks = 0;            // left presses not yet taken
  // A finger aims before it moves: each lift over the canvas is a click
  // where it lifted, and the game sees the pointer there for the frame that
  // takes it, even if another finger has come down since.
  std::int32_t lifts = 0;             // lifts not yet taken
  std::int32_t liftX = 0, liftY = 0;  // the last of them, in canvas pixels
  // 1 while no finger touches (and the mouse has not moved since one did):
  // once its lifts are taken the pointer is off the game, so nothing stays
  // hovered under a finger that has gone.
  std::int32_t away = 0;
  std::int32_t escapeHeld = 0;
  std::int32_t escapePressed = 0;     // a press not yet taken
  std::int32_t canvasW = kGameScreen.w, canvasH = kGameScreen.h;  // the backing store
  std::int32_t canvasLost = 0;        // resized or restored: repaint it all
  std::int32_t frames = 0;            // frames stepped, for the page's hooks
  std::int32_t presented = 0;         // ... and of them drawn
  std::int32_t paintWhole = 0;        // ?paint=whole: no painting by tiles (to compare)
  std::int32_t input = 0;             // any input since the loop last looked: not settled
  // 1 while the frame on the canvas is one only input would change (the
  // game's NextChangeAt() said so when it was made, and no input came
  // before it was shown); the page clears it on input. What a check waits
  // for, rather than a quiet spell that a busy machine can fake.
  std::int32_t resting = 0;
  // The page fetches the twice-size art only once the game runs (DenseArtState).
  std::int32_t denseArrived = 0;
  std::int32_t artScale = 1;          // the scale of the art the last frame was drawn from
  std::int32_t seed = 0;              // tests only: deal from this, not the clock (0: the clock)
};

// PageInput::denseArrived, how far the twice-size art has come.
struct DenseArtState {
  static constexpr std::int32_t kNotYet = 0;
  // All of gfx/2x/ is in the file system (and decoded by the page, where it
  // decodes): the page's word to the program.
  static constexpr std::int32_t kArrived = 1;
  // The program's answers, once the switch is over: it draws from it, or
  // refused a file and has stopped the game.
  static constexpr std::int32_t kTaken = 2;
  static constexpr std::int32_t kRefused = 3;
};

// Why the game stopped, for vs_page_stop.
struct PageStop {
  static constexpr int kFailed = 0;  // start-up or the 2x art failed: the text says why
  static constexpr int kEnded = 1;   // the player ended it
};

// One draw as the page reads it: floats only, in this order.
struct PageDraw {
  float picture;                 // its id
  float srcX, srcY, srcW, srcH;  // the cell, in the pixels handed over
  float x, y;                    // the handle's place, in game pixels
  float handleX, handleY;        // the handle's offset into the cell
  float w, h;                    // the cell's size in game pixels
  float alpha;                   // in 255ths, as SDL keeps it
  float degrees;                 // turned about the handle
  float solid;                   // 1: drawn solid, its transparent pixels black
};

// One part of the placement (present/placement.h) as the page reads it: a
// rectangle of the game's screen and where on the canvas it shows.
struct PagePart {
  float fromX0, fromY0, fromX1, fromY1;  // game pixels
  float toX0, toY0, toX1, toY1;          // canvas pixels, whole ones
};

}  // namespace vs

extern "C" {
void vs_page_bind(vs::PageInput* shared);
// A picture's pixels (straight RGBA) become the page's copy under `id`.
void vs_page_upload(int id, const std::uint8_t* rgba, int width, int height);
// What came of the page's own decoding of the file `name`: 1 decoded, with
// its size in *width and *height; 0 it could not be decoded; -1 the page did
// not decode it (the program decodes it then).
int vs_page_decoded(const char* name, int* width, int* height);
// The page's decoding of `name` becomes its copy under `id`; `maskBlack`:
// exact black shows transparent, as in any picture without alpha.
void vs_page_keep_decoded(int id, const char* name, int maskBlack);
// One frame: `count` PageDraws of kFloatsPerDraw floats each, drawn only
// within the `rects` game-pixel boxes (x0, y0, x1, y1 each), after clearing
// them to black, in each of the `partCount` PageParts that shows them.
void vs_page_draw(const float* draws, int count, const std::int32_t* rects, int rectCount,
                  const float* parts, int partCount);
// `kind` a PageStop; `text` says why when it failed.
void vs_page_stop(int kind, const char* text);
void vs_page_warn(const char* text);
// The stored value under `key` decoded into buf[0, cap): its length, or -1
// when there is none or storage cannot be read.
int vs_page_storage_read(const char* key, std::uint8_t* buf, int cap);
// 1 when stored; 0 otherwise, with the reason in why[0, cap).
int vs_page_storage_write(const char* key, const std::uint8_t* bytes, int n, char* why, int cap);
}
