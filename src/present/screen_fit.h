// How the game's fixed screen meets the player's real one: the
// window's size on a small display, which art set suits the drawable, and
// where a mouse position in the window lands in the game. Plain arithmetic,
// so the SDL back end and the tests share it.
#pragma once

#include <string_view>

namespace vs {

struct Extent {
  int w = 0;
  int h = 0;
  bool operator==(const Extent&) const = default;
};

// The game's screen, in the game's own pixels: what every back end scales
// to its window or canvas, and what the page's scripts are built with.
inline constexpr Extent kGameScreen{1024, 768};

// The window's client size for a game of `game` points on a display whose
// usable area, the window frame already taken off, is `room`. The game's own
// size when it fits (or when the room is unknown); otherwise the largest size
// of the game's proportions that does, so no part of the board is ever out
// of reach.
Extent FitWindow(Extent game, Extent room);

// 2 when the drawable holds at least 1.5 pixels per window point each way
// (a dense display): the twice-size art then draws sharper than the 1x art
// stretched. 1 otherwise.
int ArtScaleFor(Extent window, Extent drawable);

// Window points to game coordinates: each window pixel maps to the game
// position under its centre, so the identity size maps every pixel to itself.
class ScreenMap {
 public:
  ScreenMap() = default;
  ScreenMap(Extent game, Extent window) : game_(game), window_(window) {}
  int ToGameX(int windowX) const { return Scale(windowX, game_.w, window_.w); }
  int ToGameY(int windowY) const { return Scale(windowY, game_.h, window_.h); }

 private:
  static int Scale(int v, int to, int from);
  Extent game_{1, 1};
  Extent window_{1, 1};
};

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe, softpipe or swrast). There, drawing only what changed in
// software costs a fraction of a GL frame that redraws every layer.
bool IsSoftwareRasteriser(std::string_view glRenderer);

}  // namespace vs
