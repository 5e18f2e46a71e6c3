#include "present/placement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pictures/image.h"

namespace vs {
namespace {

// The phones and the tablet the page is tried on, in device pixels.
struct Device {
  const char* name;
  Extent css;
  int ratio;
  Extent Canvas() const { return Extent{css.w * ratio, css.h * ratio}; }
};
constexpr Device kDevices[] = {
    {"phone upright", {390, 844}, 3}, {"phone on its side", {844, 390}, 3},
    {"small phone", {360, 640}, 2},   {"tablet", {820, 1180}, 2},
    {"laptop", {1280, 720}, 1},       {"square", {600, 600}, 1},
};

// A canvas of the game's shape maps each pixel as the desktop's window
// does; one of another shape shows the same picture centred, with bands
// that map to nothing.
TEST(Placement, FitMapsAsTheWindowDoesAndItsBandsToNothing) {
  for (const Extent canvas : {Extent{1024, 768}, Extent{2048, 1536}, Extent{800, 600},
                              Extent{1560, 1170}, Extent{2532, 1170}, Extent{1170, 1000}}) {
    const Placement p = Placement::Fit(canvas);
    ASSERT_EQ(p.Count(), 1);
    const Rect& to = p[0].to;
    EXPECT_EQ(to.x0 + to.x1, canvas.w) << "centred: " << canvas.w;
    EXPECT_NEAR(to.W() / to.H(), 4.0 / 3.0, 0.01);
    const ScreenMap window(kGameScreen, Extent{static_cast<int>(to.W()), static_cast<int>(to.H())});
    for (int v : {0, 1, 17, 383, static_cast<int>(to.H()) - 1}) {
      Point g;
      ASSERT_TRUE(p.ToGame(static_cast<int>(to.x0) + v, static_cast<int>(to.y0) + v, &g));
      EXPECT_EQ(g, (Point{static_cast<double>(window.ToGameX(v)),
                          static_cast<double>(window.ToGameY(v))}));
    }
    Point g{-7, -7};
    if (to.x0 > 0) {
      EXPECT_FALSE(p.ToGame(static_cast<int>(to.x0) - 1, 0, &g));
    }
    if (to.y0 > 0) {
      EXPECT_FALSE(p.ToGame(0, static_cast<int>(to.y0) - 1, &g));
    }
    EXPECT_EQ(g, (Point{-7, -7})) << "left alone";
  }
}

// Both ways agree: the canvas pixel a game pixel's centre shows on maps
// back to that game pixel, in every part, on every device, at every stage
// of the slide between the menu and the game.
TEST(Placement, EachGamePixelComesBackFromWhereItShows) {
  for (const Device& d : kDevices)
    for (double opening : {0.0, 0.3, 0.5, 1.0}) {
      const Placement p = Placement::For(d.Canvas(), opening);
      ASSERT_GE(p.Count(), 1);
      for (int i = 0; i < p.Count(); ++i) {
        const Rect& from = p[i].from;
        for (double fx : {0.0, 0.25, 0.5, 0.99})
          for (double fy : {0.0, 0.37, 0.99}) {
            const Point g{std::floor(from.x0 + fx * from.W()) + 0.5,
                          std::floor(from.y0 + fy * from.H()) + 0.5};
            if (!from.Holds(g.x, g.y)) continue;
            Point c, back;
            ASSERT_TRUE(p.ToCanvas(g, &c));
            ASSERT_TRUE(p.ToGame(static_cast<int>(c.x), static_cast<int>(c.y), &back))
                << d.name << " part " << i << " at " << opening;
            // A part drawn smaller than the game's pixels shares its pixels.
            const double slack = p[i].ScaleX() >= 1 && p[i].ScaleY() >= 1 ? 0 : 1;
            EXPECT_NEAR(back.x, g.x - 0.5, slack) << d.name << " part " << i << " at " << opening;
            EXPECT_NEAR(back.y, g.y - 0.5, slack) << d.name << " part " << i << " at " << opening;
          }
      }
    }
}

// Upright, each part lies on the canvas, none over another, and none shows
// anything outside the game's screen.
TEST(Placement, UprightPartsLieApartOnTheCanvas) {
  for (const Device& d : kDevices) {
    const Extent canvas = d.Canvas();
    for (double opening = 0; opening <= 1.0; opening += 0.125) {
      const Placement p = Placement::For(canvas, opening);
      for (int i = 0; i < p.Count(); ++i) {
        const Part& a = p[i];
        EXPECT_TRUE(a.to.x0 >= 0 && a.to.y0 >= 0 && a.to.x1 <= canvas.w && a.to.y1 <= canvas.h)
            << d.name << " part " << i << " at " << opening;
        EXPECT_TRUE(a.from.x0 >= 0 && a.from.y0 >= 0 && a.from.x1 <= kGameScreen.w &&
                    a.from.y1 <= kGameScreen.h);
        for (int j = i + 1; j < p.Count(); ++j) {
          const Rect& b = p[j].to;
          EXPECT_FALSE(a.to.x0 < b.x1 && b.x0 < a.to.x1 && a.to.y0 < b.y1 && b.y0 < a.to.y1)
              << d.name << " parts " << i << " and " << j << " at " << opening;
        }
      }
    }
  }
}

// What a player holding a phone upright gets, in CSS pixels: the board
// across the width, tokens a fingertip can hit, and a menu whose text and
// buttons can be read and hit.
TEST(Placement, UprightPhonesGetTheBoardAcrossAndALegibleMenu) {
  struct Case {
    Device device;
    double token, button, capitals;  // the least CSS pixels for each
  } cases[] = {
      {kDevices[0], 38, 35, 6},
      {kDevices[2], 35, 35, 6},
  };
  for (const Case& c : cases) {
    const Extent canvas = c.device.Canvas();
    const double css = c.device.ratio;
    const Placement game = Placement::Upright(canvas, 1);
    ASSERT_EQ(game.Count(), 3) << "board, score display, queue";
    EXPECT_EQ(game[0].from, upright::kBoard);
    EXPECT_EQ(game[0].to.W(), canvas.w) << "the board spans the width";
    EXPECT_GE(64 * game[0].ScaleX() / css, c.token) << c.device.name;
    EXPECT_GE(game[1].to.y0, game[0].to.y1) << "the score display below the board";
    EXPECT_EQ(game[1].from, upright::kScores);
    EXPECT_EQ(game[2].from, upright::kQueue);
    const Placement menu = Placement::Upright(canvas, 0);
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu[0].from, upright::kMenu);
    EXPECT_EQ(menu[0].to.W(), canvas.w);
    EXPECT_GE(56 * menu[0].ScaleY() / css, c.button) << c.device.name << ": a button's height";
    EXPECT_GE(11 * menu[0].ScaleY() / css, c.capitals) << c.device.name << ": the how-to text";
    EXPECT_LE(menu[0].ScaleY() / menu[0].ScaleX(), upright::kMenuStretch + 0.01);
  }
}

// The arrangement moves with the console halves, never by a jump: a frame's
// step of the slide moves every part's edge by a few pixels at most.
TEST(Placement, UprightSlidesWithTheConsole) {
  EXPECT_EQ(ConsoleOpening(upright::kMenuConsole), 0);
  EXPECT_EQ(ConsoleOpening(upright::kGameConsole), 1);
  EXPECT_EQ(ConsoleOpening(1124), 0) << "before the console has come in";
  EXPECT_EQ(ConsoleOpening(800), 0.5);
  const Extent canvas = kDevices[0].Canvas();
  Placement before = Placement::Upright(canvas, 0);
  for (int step = 1; step <= 100; ++step) {
    const Placement now = Placement::Upright(canvas, step / 100.0);
    const double t = step / 100.0;
    EXPECT_DOUBLE_EQ(now[0].from.x0, upright::kMenu.x0 + (upright::kBoard.x0 - upright::kMenu.x0) * t);
    for (int i = 0; i < std::min(now.Count(), before.Count()); ++i)
      for (auto edge : {&Rect::x0, &Rect::y0, &Rect::x1, &Rect::y1})
        EXPECT_LE(std::abs(now[i].to.*edge - before[i].to.*edge), 30) << "step " << step;
    before = now;
  }
}

// A font of 48-pixel cells whose glyphs ink 5 to 25 pixels into their
// cells and follow each other 21 pixels apart, as the game's digits do.
class PlacedText : public ::testing::Test {
 protected:
  PlacedText() {
    right.fill(25);
    ink = GlyphInk{&font, 5, right.data(), 1};
  }

  // A line of `glyphs` glyphs inked from x0 on, its cells' tops at y.
  void Write(int x0, int y, int glyphs) {
    for (int g = 0; g < glyphs; ++g)
      frame.Add(DrawCmd{&font, '0' + g % 10, x0 - 5.0f + 21.0f * g, static_cast<float>(y), 1, 0,
                        BlendMode::Alpha});
  }

  Image font{Picture{768, 768, true, {}}, 48, 48, 0, 256};
  Image token{Picture{64, 64, true, {}}, 64, 64, 0, 1};
  std::array<std::int32_t, 256> right{};
  GlyphInk ink;
  DrawList frame, room;
};

// A line of text reaching past an edge where a part cuts the game's screen
// moves, whole and by no more than it reached past, into the part that
// shows its middle, so that it shows once and uncut; where it reaches past
// the screen's own edge, or lies whole in its part, it stays as drawn.
TEST_F(PlacedText, ALineMovesWholeIntoThePartThatShowsItsMiddle) {
  const Extent phone{1170, 2532};
  struct Line {
    int x0, y, glyphs;
    float dx;  // how far it should move
  };
  struct Case {
    const char* what;
    Placement placement;
    std::vector<Line> lines;
  } cases[] = {
      // 10 glyphs ink 209 pixels: centred on the last column, 600 to 809.
      {"last column, upper row", Placement::Upright(phone, 1), {{600, 100, 10, -73}}},
      {"last column, lowest row", Placement::Upright(phone, 1), {{600, 630, 10, -73}}},
      {"first column", Placement::Upright(phone, 1), {{23, 200, 10, 73}}},
      {"the formula and the points above each other", Placement::Upright(phone, 1),
       {{600, 60, 10, -73}, {648, 100, 5, -16}}},
      {"inside the board", Placement::Upright(phone, 1), {{300, 100, 10, 0}, {527, 100, 10, 0}}},
      {"the score display's line after a label at the same height", Placement::Upright(phone, 1),
       {{600, 100, 10, -73}, {860, 100, 8, 0}}},
      {"sliding in past the screen's edge", Placement::Upright(phone, 1), {{950, 120, 8, 0}}},
      {"the whole screen at 4:3", Placement::Fit(Extent{1024, 768}), {{600, 100, 10, 0}}},
      {"the menu's column", Placement::Upright(phone, 0), {{600, 100, 10, 0}}},
      {"wider than the score display", Placement::Upright(phone, 1), {{700, 100, 16, 50}}},
  };
  for (const Case& c : cases) {
    frame.Clear();
    frame.Add(DrawCmd{&token, 0, 672, 64, 1, 0, BlendMode::Alpha});
    for (const Line& l : c.lines) Write(l.x0, l.y, l.glyphs);
    frame.Add(DrawCmd{&token, 0, 704, 300, 1, 12, BlendMode::Alpha});
    const DrawList& shown = c.placement.Arrange(frame, ink, &room);
    bool moves = false;
    for (const Line& l : c.lines) moves |= l.dx != 0;
    EXPECT_EQ(&shown == &frame, !moves) << c.what << ": the frame itself when nothing moves";
    ASSERT_EQ(shown.Size(), frame.Size()) << c.what;
    EXPECT_EQ(shown[0], frame[0]) << c.what;
    EXPECT_EQ(shown[frame.Size() - 1], frame[frame.Size() - 1]) << c.what;
    std::size_t i = 1;
    for (const Line& l : c.lines)
      for (int g = 0; g < l.glyphs; ++g, ++i) {
        DrawCmd moved = frame[i];
        moved.x += l.dx;
        EXPECT_EQ(shown[i], moved) << c.what << ": line at " << l.x0 << ", glyph " << g;
      }
  }
}

TEST(Placement, TwiceSizeArtWhereSomePartHasOneAndAHalfPixelsAPoint) {
  EXPECT_EQ(ArtScaleFor(Extent{1024, 768}), 1);
  EXPECT_EQ(ArtScaleFor(Extent{1536, 1152}), 2);
  EXPECT_EQ(ArtScaleFor(Extent{1170, 2532}), 2) << "the phone upright: its board";
  EXPECT_EQ(ArtScaleFor(Extent{720, 1280}), 1);
}

}  // namespace
}  // namespace vs
