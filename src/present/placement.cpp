#include "present/placement.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "pictures/image.h"

namespace vs {

namespace {

constexpr Rect kScreen{0, 0, kGameScreen.w, kGameScreen.h};

// Below the board, the score display and the queue side by side.
constexpr double kLowW = upright::kScores.W() + upright::kQueue.W();
constexpr double kLowH = std::max(upright::kScores.H(), upright::kQueue.H());
// The board gives up width where the page is too short for it and the row
// below at seven tenths of its scale: the numbers stay legible.
constexpr double kLowShare = 0.7;

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

Rect Lerp(const Rect& a, const Rect& b, double t) {
  return Rect{Lerp(a.x0, b.x0, t), Lerp(a.y0, b.y0, t), Lerp(a.x1, b.x1, t), Lerp(a.y1, b.y1, t)};
}

Rect Shifted(Rect r, double dx) { return Rect{r.x0 + dx, r.y0, r.x1 + dx, r.y1}; }

// Whole canvas pixels at the edges: a part's edge is then the edge of what
// the page clears and clips, never half a pixel of the band beside it.
Rect Rounded(const Rect& r) {
  return Rect{std::round(r.x0), std::round(r.y0), std::round(r.x1), std::round(r.y1)};
}

Rect Centred(double canvasW, double canvasH, double w, double h) {
  const double x0 = (canvasW - w) / 2, y0 = (canvasH - h) / 2;
  return Rect{x0, y0, x0 + w, y0 + h};
}

bool IsGlyph(const DrawCmd& c, const GlyphInk& ink) {
  return c.image == ink.cells && c.rotation == 0 && ink.cells->HasFrame(c.frame);
}

// Whether `next` is the glyph drawn after `glyph` on the same line: where
// the font's advance puts it, at the same height and look.
bool Follows(const DrawCmd& glyph, const DrawCmd& next, const GlyphInk& ink) {
  const float advance = static_cast<float>(ink.right[glyph.frame] - ink.left + ink.spacing);
  return IsGlyph(next, ink) && next.y == glyph.y && next.x == glyph.x + advance &&
         next.alpha == glyph.alpha && next.blend == glyph.blend;
}

}  // namespace

Point Part::ToCanvas(Point game) const {
  return Point{to.x0 + (game.x - from.x0) * to.W() / from.W(),
               to.y0 + (game.y - from.y0) * to.H() / from.H()};
}

Point Part::ToGame(Point canvas) const {
  return Point{from.x0 + (canvas.x - to.x0) * from.W() / to.W(),
               from.y0 + (canvas.y - to.y0) * from.H() / to.H()};
}

void Placement::Add(Rect from, Rect to) {
  // Only what lies on the game's screen: nothing else is drawn or tracked.
  const Rect kept{std::max(from.x0, kScreen.x0), std::max(from.y0, kScreen.y0),
                  std::min(from.x1, kScreen.x1), std::min(from.y1, kScreen.y1)};
  if (from.Empty() || kept.Empty() || to.Empty() || count_ == kMaxParts) return;
  const Part whole{from, to};
  const Point a = whole.ToCanvas(Point{kept.x0, kept.y0});
  const Point b = whole.ToCanvas(Point{kept.x1, kept.y1});
  const Rect shown = Rounded(Rect{a.x, a.y, b.x, b.y});
  if (shown.Empty()) return;
  parts_[static_cast<std::size_t>(count_++)] = Part{kept, shown};
}

Placement Placement::Fit(Extent canvas) {
  Placement p;
  if (canvas.w <= 0 || canvas.h <= 0) return p;
  const double s = std::min(static_cast<double>(canvas.w) / kScreen.W(),
                            static_cast<double>(canvas.h) / kScreen.H());
  p.Add(kScreen, Centred(canvas.w, canvas.h, kScreen.W() * s, kScreen.H() * s));
  return p;
}

Placement Placement::Upright(Extent canvas, double opening) {
  using namespace upright;
  Placement p;
  if (canvas.w <= 0 || canvas.h <= 0) return p;
  const double W = canvas.w, H = canvas.h, t = std::clamp(opening, 0.0, 1.0);
  // The menu across the width, a little taller than its own shape where
  // the height allows.
  const double mx = std::min(W / kMenu.W(), H / kMenu.H());
  const double my = std::min(mx * kMenuStretch, H / kMenu.H());
  const Rect menuTo = Centred(W, H, kMenu.W() * mx, kMenu.H() * my);
  // The board across the width, the row below it at no larger a scale.
  const double s = std::min(W / kBoard.W(), H / (kBoard.H() + kLowShare * kLowH));
  const double s2 = std::min({s, W / kLowW, (H - kBoard.H() * s) / kLowH});
  const Rect boardTo = Centred(W, H - kLowH * s2, kBoard.W() * s, kBoard.H() * s);
  const Rect main = Rounded(Lerp(menuTo, boardTo, t));
  p.Add(Lerp(kMenu, kBoard, t), main);
  // The row below grows out of the board's foot as the console slides in,
  // showing the console's right half where it stands at that moment.
  const double q = s2 * t;
  const double shift = Lerp(kMenuConsole, kGameConsole, t) - kGameConsole;
  const double left = W / 2 - kLowW * q / 2;
  // While the console is still partly off the screen, the queue stands
  // beside as much of the score display as there is.
  const double scoresW = std::min(kScores.W(), kScreen.x1 - kScores.x0 - shift);
  p.Add(Shifted(kScores, shift),
        Rect{left, main.y1, left + kScores.W() * q, main.y1 + kScores.H() * q});
  const double queueX = left + scoresW * q;
  p.Add(Shifted(kQueue, shift),
        Rect{queueX, main.y1, queueX + kQueue.W() * q, main.y1 + kQueue.H() * q});
  return p;
}

Placement Placement::For(Extent canvas, double opening) {
  return canvas.h > canvas.w ? Upright(canvas, opening) : Fit(canvas);
}

bool Placement::ToCanvas(Point game, Point* canvas) const {
  for (int i = 0; i < count_; ++i) {
    if (!parts_[static_cast<std::size_t>(i)].from.Holds(game.x, game.y)) continue;
    *canvas = parts_[static_cast<std::size_t>(i)].ToCanvas(game);
    return true;
  }
  if (count_ > 0) *canvas = parts_[0].ToCanvas(game);
  return false;
}

bool Placement::ToGame(int px, int py, Point* game) const {
  const Point centre{px + 0.5, py + 0.5};
  for (int i = 0; i < count_; ++i) {
    const Part& part = parts_[static_cast<std::size_t>(i)];
    if (!part.to.Holds(centre.x, centre.y)) continue;
    const Point g = part.ToGame(centre);
    *game = Point{std::floor(g.x), std::floor(g.y)};
    return true;
  }
  return false;
}

const DrawList& Placement::Arrange(const DrawList& frame, const GlyphInk& ink,
                                   DrawList* room) const {
  if (!ink.cells || !ink.right || count_ == 0) return frame;
  const std::vector<DrawCmd>& cmds = frame.Cmds();
  const double handleX = ink.cells->HandleX();
  const double middleY = ink.cells->CellH() / 2.0 - ink.cells->HandleY();
  bool moved = false;
  std::size_t copied = 0;  // draws of `frame` already in `room`
  for (std::size_t i = 0; i < cmds.size();) {
    if (!IsGlyph(cmds[i], ink)) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < cmds.size() && Follows(cmds[end - 1], cmds[end], ink)) ++end;
    const DrawCmd& last = cmds[end - 1];
    const double x0 = cmds[i].x - handleX + ink.left, x1 = last.x - handleX + ink.right[last.frame];
    double dx = 0;
    for (int p = 0; p < count_; ++p) {
      const Rect& from = parts_[static_cast<std::size_t>(p)].from;
      if (!from.Holds((x0 + x1) / 2, cmds[i].y + middleY)) continue;
      // Whole game pixels, as the game draws text: a line moved in from a
      // part's edge at a fraction of a pixel clears it by less than one.
      if (from.x1 < kScreen.x1 && x1 > from.x1) dx = std::floor(from.x1 - x1);
      // A line wider than its part shows from its start.
      if (from.x0 > kScreen.x0 && x0 + dx < from.x0) dx = std::ceil(from.x0 - x0);
      break;
    }
    if (dx != 0) {
      if (!moved) room->Clear();
      moved = true;
      for (; copied < i; ++copied) room->Add(cmds[copied]);
      for (; copied < end; ++copied) {
        DrawCmd c = cmds[copied];
        c.x += static_cast<float>(dx);
        room->Add(c);
      }
    }
    i = end;
  }
  if (!moved) return frame;
  for (; copied < cmds.size(); ++copied) room->Add(cmds[copied]);
  return *room;
}

double Placement::LeastScale() const {
  double least = count_ > 0 ? 1e9 : 0;
  for (int i = 0; i < count_; ++i) {
    const Part& part = parts_[static_cast<std::size_t>(i)];
    least = std::min({least, part.ScaleX(), part.ScaleY()});
  }
  return least;
}

double Placement::MostScale() const {
  double most = 0;
  for (int i = 0; i < count_; ++i) {
    const Part& part = parts_[static_cast<std::size_t>(i)];
    most = std::max(most, std::min(part.ScaleX(), part.ScaleY()));
  }
  return most;
}

double ConsoleOpening(double rightConsoleX) {
  using namespace upright;
  return std::clamp((kMenuConsole - rightConsoleX) / (kMenuConsole - kGameConsole), 0.0, 1.0);
}

double ConsoleOpening(const DrawList& frame) {
  constexpr std::string_view kConsole = "gfx/console.jpg";
  double right = upright::kMenuConsole;
  bool drawn = false;
  for (const DrawCmd& c : frame.Cmds()) {
    if (!c.image || c.image->Source() != kConsole) continue;
    right = drawn ? std::max(right, static_cast<double>(c.x)) : c.x;
    drawn = true;
  }
  return ConsoleOpening(right);
}

int ArtScaleFor(Extent canvas) {
  const double most = std::max(Placement::For(canvas, 0).MostScale(),
                               Placement::For(canvas, 1).MostScale());
  return most >= 1.5 ? 2 : 1;
}

}  // namespace vs
