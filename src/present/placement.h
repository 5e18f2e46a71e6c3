// Where the game's screen shows on a canvas of any shape, and where a canvas
// pixel lands in the game: the same parts both ways, so a tap goes to what
// is drawn under it. A canvas wider than tall shows the whole screen at its
// own 4 : 3, as the desktop's window does. An upright one (a phone held
// upright) shows the screen cut into parts: the middle column across the
// canvas's width, and on the game screen the score display and the queue of
// next numbers side by side below the board; the decorative column left of
// the board is left out.
#pragma once

#include <array>
#include <cstdint>

#include "platform/draw_list.h"
#include "present/screen_fit.h"

namespace vs {

struct Rect {  // [x0, x1) x [y0, y1)
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr double W() const { return x1 - x0; }
  constexpr double H() const { return y1 - y0; }
  constexpr bool Empty() const { return x1 <= x0 || y1 <= y0; }
  constexpr bool Holds(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A rectangle of the game's screen (`from`, game pixels) scaled onto a
// rectangle of the canvas (`to`, canvas pixels), each way on its own.
struct Part {
  Rect from, to;
  double ScaleX() const { return to.W() / from.W(); }
  double ScaleY() const { return to.H() / from.H(); }
  Point ToCanvas(Point game) const;
  Point ToGame(Point canvas) const;
  bool operator==(const Part&) const = default;
};

// The upright arrangement's shapes, in game pixels. Its menu column is the
// opening between the console halves on the menu; its game screen is the
// board with its tray, and right of it the score display (down to the
// queue's top) and the queue with the marker beside its first number. The
// score display starts clear of the board's edge, where a token of the last
// column spinning away at the end of a game reaches.
namespace upright {
inline constexpr Rect kMenu{160, 0, 864, 768};
inline constexpr Rect kBoard{96, 0, 736, 768};
inline constexpr Rect kScores{750, 0, 1024, 362};
inline constexpr Rect kQueue{880, 362, 1024, 768};
// The right console half's left edge on the menu and on the game screen:
// the arrangement moves from one to the other as the console does.
inline constexpr double kMenuConsole = 864, kGameConsole = kBoard.x1;
// The menu may be drawn this much taller than wide, so that its buttons
// stay a finger's height on a narrow phone.
inline constexpr double kMenuStretch = 1.25;
}  // namespace upright

// A bitmap font's glyphs, as far as placing a line of its text needs them:
// frame n of `cells` is the glyph of code n, inked across from `left` to
// right[n] pixels into its cell, and the glyph after it begins right[n] -
// left + spacing pixels further on (the way TFont lays out a line).
struct GlyphInk {
  const Image* cells = nullptr;
  int left = 0;
  const std::int32_t* right = nullptr;  // one for each frame of `cells`
  int spacing = 0;
};

class Placement {
 public:
  static constexpr int kMaxParts = 3;

  Placement() = default;
  // The whole screen, the largest of its shape that fits, centred.
  static Placement Fit(Extent canvas);
  // The upright arrangement: `opening` 0 is the menu's (and the end of a
  // game's), 1 the game screen's, and between them the console halves'
  // slide from one to the other.
  static Placement Upright(Extent canvas, double opening);
  // Upright where the canvas is taller than wide, else Fit.
  static Placement For(Extent canvas, double opening);

  int Count() const { return count_; }
  const Part& operator[](int i) const { return parts_[static_cast<std::size_t>(i)]; }

  // Where the game's point shows on the canvas: through the first part
  // that holds it. False where no part does (then through the first part,
  // beyond its edge).
  bool ToCanvas(Point game, Point* canvas) const;
  // The game pixel under the centre of canvas pixel (px, py); false where
  // that pixel shows no part (*game is then left as it was).
  bool ToGame(int px, int py, Point* game) const;

  // The frame as the parts show it. A line of text in `ink`'s font that
  // reaches past an edge where its part cuts the screen (not the screen's
  // own edge) moves sideways, whole, into the part that shows its middle,
  // by as much as it reached past and no more: a score label rising from
  // the board's last column is read whole there, rather than cut at the
  // board's edge and its end shown again in the part beside it. Everything
  // else stays where the game drew it, so that furniture, tokens and drops
  // slide across the edges as they do on the game's own screen. Returns
  // `frame` itself when nothing moves, else `room` filled with the moved
  // frame.
  const DrawList& Arrange(const DrawList& frame, const GlyphInk& ink, DrawList* room) const;

  // The fewest and the most canvas pixels a part gives a game pixel, in
  // its scarcer direction.
  double LeastScale() const;
  double MostScale() const;

  bool operator==(const Placement&) const = default;

 private:
  void Add(Rect from, Rect to);

  std::array<Part, kMaxParts> parts_{};
  int count_ = 0;
};

// How far the console halves have slid from the menu's opening to the game
// screen's (0 to 1), told by the right half's left edge ...
double ConsoleOpening(double rightConsoleX);
// ... as a frame draws it (0 when it draws no console): read from what is
// drawn, so the game need not say which screen it shows.
double ConsoleOpening(const DrawList& frame);

// 2 where some part of the canvas's arrangement, on the menu or in a game,
// gives a game pixel at least 1.5 canvas pixels each way: the twice-size
// art then draws sharper. 1 otherwise.
int ArtScaleFor(Extent canvas);

}  // namespace vs
