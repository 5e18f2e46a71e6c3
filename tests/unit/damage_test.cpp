#include "present/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "pictures/image.h"

namespace vs {
namespace {

// w x h cells, `frames` of them side by side.
Image Sprite(int w, int h, bool centred, int frames = 1) {
  Picture pic;
  pic.width = w * frames;
  pic.height = h;
  pic.rgba.assign(static_cast<std::size_t>(w) * frames * h * 4, 255);
  Image img(std::move(pic), w, h, 0, frames);
  if (centred) img.CentreHandle();
  return img;
}

class DamageTest : public ::testing::Test {
 protected:
  DrawCmd At(float x, float y, float alpha = 1.0f, float rotation = 0.0f) const {
    return DrawCmd{&token, 0, x, y, alpha, rotation, BlendMode::Alpha};
  }
  DrawCmd Background() const { return DrawCmd{&bg, 0, 0, 0, 1, 0, BlendMode::Solid}; }
  const std::vector<Box>& Update(std::initializer_list<DrawCmd> cmds) {
    list.Clear();
    for (const DrawCmd& c : cmds) list.Add(c);
    damage.Update(list);
    return damage.Rects();
  }
  static bool Covers(const std::vector<Box>& rects, const Box& b) {
    // Every pixel of b lies in some rectangle.
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        bool in = false;
        for (const Box& r : rects) in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
        if (!in) return false;
      }
    return true;
  }

  Image bg = Sprite(1024, 768, false);
  Image token = Sprite(64, 64, false, 2);
  DrawList list;
  Damage damage;
};

TEST_F(DamageTest, FirstFrameAndLostContentsRepaintEverythingAStillFrameNothing) {
  EXPECT_TRUE(Covers(Update({Background(), At(100, 100)}), Box{0, 0, 1024, 768}));
  EXPECT_TRUE(Update({Background(), At(100, 100)}).empty());
  damage.Invalidate();
  EXPECT_TRUE(Covers(Update({Background(), At(100, 100)}), Box{0, 0, 1024, 768}));
}

TEST_F(DamageTest, EachKindOfChangeRepaintsWhereTheDrawWasAndIsNowOnly) {
  struct Case {
    const char* what;
    DrawCmd before, after;
  } cases[] = {
      {"moved", At(100, 100), At(300, 500)},
      {"faded", At(100, 100), At(100, 100, 0.5f)},
      {"turned", At(100, 100), At(100, 100, 1.0f, 30.0f)},
      {"other frame", At(100, 100), DrawCmd{&token, 1, 100, 100, 1, 0, BlendMode::Alpha}},
      {"blend", At(100, 100), DrawCmd{&token, 0, 100, 100, 1, 0, BlendMode::Solid}},
  };
  for (const Case& c : cases) {
    damage.Invalidate();
    Update({Background(), c.before, At(800, 600)});
    const auto& rects = Update({Background(), c.after, At(800, 600)});
    EXPECT_TRUE(Covers(rects, DrawBounds(c.before))) << c.what;
    EXPECT_TRUE(Covers(rects, DrawBounds(c.after))) << c.what;
    for (const Box& r : rects)
      EXPECT_FALSE(r.Overlaps(DrawBounds(At(800, 600)))) << c.what << ": the still token repainted";
  }
}

TEST_F(DamageTest, TwoOverlappingDrawsSwappingPlaceInTheOrderRepaintTheOverlap) {
  Update({Background(), At(100, 100), At(130, 100)});
  EXPECT_TRUE(Covers(Update({Background(), At(130, 100), At(100, 100)}), Box{130, 100, 164, 164}));
}

TEST_F(DamageTest, AFallingColumnIsOneTallRectangle) {
  Update({Background(), At(96, 0), At(96, 64), At(96, 128)});
  const auto& rects = Update({Background(), At(96, 10), At(96, 74), At(96, 138)});
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(Covers(rects, Box{95, 0, 161, 203}));
}

// Which tiles change, drawn as rows of 'x' (changed) and '.', and the boxes
// that come of them, in tiles: a run lengthens the box above it only when
// both its ends match, in the very next row. Compared box by box, since
// boxes that merely cover the same pixels cost the page more clips.
TEST_F(DamageTest, RunsInConsecutiveRowsWithTheSameEndsMergeIntoTallBoxes) {
  using Tiles = std::array<int, 4>;  // x0, y0, x1, y1
  struct Case {
    const char* what;
    int top;  // the tile row of the first line
    std::vector<std::string> changed;
    std::vector<Tiles> boxes;
  } cases[] = {
      {"two columns apart", 0, {"x.x", "x.x", "x.x"}, {{0, 0, 1, 3}, {2, 0, 3, 3}}},
      {"columns of different heights", 2, {"x..x", "x..x", "...x"}, {{0, 2, 1, 4}, {3, 2, 4, 5}}},
      {"the right one starts first", 0, {"...x", "x..x", "x...", "x..."},
       {{3, 0, 4, 2}, {0, 1, 1, 4}}},
      {"a row's gap on the left only", 0, {"x.x", "..x", "x.x"},
       {{0, 0, 1, 1}, {2, 0, 3, 3}, {0, 2, 1, 3}}},
      {"a run that widens", 5, {"xx", "xx", "xxx"}, {{0, 5, 2, 7}, {0, 7, 3, 8}}},
      {"a run that narrows", 5, {"xxx", "xx", "xx"}, {{0, 5, 3, 6}, {0, 6, 2, 8}}},
      {"at the foot of the screen", Damage::kRows - 2, {"..xx", "..xx"},
       {{2, Damage::kRows - 2, 4, Damage::kRows}}},
      {"the full width", 10, {std::string(Damage::kCols, 'x'), std::string(Damage::kCols, 'x')},
       {{0, 10, Damage::kCols, 12}}},
  };
  const Image dot = Sprite(8, 8, false);
  for (const Case& c : cases) {
    damage.Invalidate();
    Update({Background()});
    list.Clear();
    list.Add(Background());
    for (std::size_t r = 0; r < c.changed.size(); ++r)
      for (std::size_t col = 0; col < c.changed[r].size(); ++col)
        if (c.changed[r][col] == 'x')
          list.Add(DrawCmd{&dot, 0, static_cast<float>(col * Damage::kTile + 10),
                           static_cast<float>((c.top + static_cast<int>(r)) * Damage::kTile + 10), 1,
                           0, BlendMode::Alpha});
    damage.Update(list);
    std::vector<Tiles> got;
    for (const Box& b : damage.Rects())
      got.push_back({b.x0 / Damage::kTile, b.y0 / Damage::kTile, b.x1 / Damage::kTile,
                     b.y1 / Damage::kTile});
    std::vector<Tiles> want = c.boxes;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.what;
  }
}

// Small draws appearing each in a tile of its own, every other tile apart:
// one rectangle each up to the limit, one box around them all past it.
TEST_F(DamageTest, PastTheLimitTheRectanglesBecomeOneBoxAroundThemAll) {
  const Image dot = Sprite(8, 8, false);
  auto corners = [](const Box& b) { return std::array<int, 4>{b.x0, b.y0, b.x1, b.y1}; };
  for (std::size_t n : {Damage::kMaxRects, Damage::kMaxRects + 1}) {
    damage.Invalidate();
    Update({Background()});
    list.Clear();
    list.Add(Background());
    std::vector<std::array<int, 4>> tiles;
    Box all{1024, 768, 0, 0};
    for (std::size_t k = 0; k < n; ++k) {
      const int x = 64 * static_cast<int>(k % 16), y = 64 * static_cast<int>(k / 16);
      list.Add(DrawCmd{&dot, 0, x + 10.0f, y + 10.0f, 1, 0, BlendMode::Alpha});
      tiles.push_back({x, y, x + 32, y + 32});
      all = Box{std::min(all.x0, x), std::min(all.y0, y), std::max(all.x1, x + 32),
                std::max(all.y1, y + 32)};
    }
    damage.Update(list);
    std::vector<std::array<int, 4>> got;
    for (const Box& r : damage.Rects()) got.push_back(corners(r));
    std::sort(got.begin(), got.end());
    std::sort(tiles.begin(), tiles.end());
    if (n <= Damage::kMaxRects) {
      EXPECT_EQ(got, tiles) << n << " draws";
    } else {
      EXPECT_EQ(got, (std::vector{corners(all)})) << n << " draws";
    }
  }
}

// A centred w x h cell turned by a either way reaches |w/2 cos a| + |h/2 sin a|
// across and |w/2 sin a| + |h/2 cos a| down from its handle. Bounds narrower
// than that leave the turned corners painted in tiles nobody repaints; a
// few pixels wider only cost a tile now and then.
TEST_F(DamageTest, ATurnedDrawBoundsItsTurnedCornersWhicheverWayItTurns) {
  Image bar = Sprite(64, 32, true);
  const float cx = 500, cy = 400;
  for (float deg : {45.0f, -45.0f, 12.0f, -12.0f, -3.0f, 90.0f, -90.0f, 170.0f, -170.0f, 348.0f}) {
    const Box b = DrawBounds(DrawCmd{&bar, 0, cx, cy, 1, deg, BlendMode::Alpha});
    const double r = deg * 3.14159265358979 / 180.0;
    const double ex = std::abs(32 * std::cos(r)) + std::abs(16 * std::sin(r));
    const double ey = std::abs(32 * std::sin(r)) + std::abs(16 * std::cos(r));
    EXPECT_LE(b.x0, cx - ex) << deg << " degrees";
    EXPECT_GE(b.x1, cx + ex) << deg << " degrees";
    EXPECT_LE(b.y0, cy - ey) << deg << " degrees";
    EXPECT_GE(b.y1, cy + ey) << deg << " degrees";
    EXPECT_GE(b.x0, cx - ex - 3) << deg << " degrees";
    EXPECT_LE(b.x1, cx + ex + 3) << deg << " degrees";
    EXPECT_GE(b.y0, cy - ey - 3) << deg << " degrees";
    EXPECT_LE(b.y1, cy + ey + 3) << deg << " degrees";
  }
}

// The promise the software presenter relies on: painting only the damaged
// rectangles over the last frame's pixels gives exactly the pixels of
// painting the new frame whole. Pixels here hold the last draw covering them
// (its bounds), which is what z-order and overlap come down to.
class Canvas {
 public:
  void Paint(const DrawList& frame, const Box& area) {
    for (int y = area.y0; y < area.y1; ++y)
      for (int x = area.x0; x < area.x1; ++x) px_[y * 1024 + x] = -1;
    for (std::size_t i = 0; i < frame.Size(); ++i) {
      Box b = DrawBounds(frame[i]);
      b = Box{std::max(b.x0, area.x0), std::max(b.y0, area.y0), std::min(b.x1, area.x1),
              std::min(b.y1, area.y1)};
      const int id = Id(frame[i]);
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) px_[y * 1024 + x] = id;
    }
  }
  bool operator==(const Canvas&) const = default;

 private:
  static int Id(const DrawCmd& c) {
    return static_cast<int>(c.x * 7919 + c.y * 104729 + c.alpha * 1000 + c.rotation * 31) ^ c.frame;
  }
  std::vector<int> px_ = std::vector<int>(1024 * 768, -1);
};

TEST_F(DamageTest, RepaintingTheRectanglesGivesTheWholeFrame) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-40, 1000);
  std::vector<DrawCmd> cmds;
  for (int i = 0; i < 40; ++i) cmds.push_back(At(pos(rng), pos(rng) * 0.75f));
  Canvas partial, whole;
  for (int step = 0; step < 60; ++step) {
    // Some draws move, fade, turn, swap, go or come, as in play.
    for (DrawCmd& c : cmds) {
      const int what = static_cast<int>(rng() % 12);
      if (what == 0) c.y += 7;
      if (what == 1) c.alpha = 0.5f;
      if (what == 2) c.rotation += 12;
    }
    if (rng() % 3 == 0) std::swap(cmds[rng() % cmds.size()], cmds[rng() % cmds.size()]);
    if (rng() % 4 == 0) cmds.erase(cmds.begin() + static_cast<long>(rng() % cmds.size()));
    if (rng() % 4 == 0) cmds.push_back(At(pos(rng), pos(rng) * 0.75f));
    list.Clear();
    list.Add(Background());
    for (const DrawCmd& c : cmds) list.Add(c);
    damage.Update(list);
    for (const Box& r : damage.Rects()) partial.Paint(list, r);
    whole.Paint(list, Box{0, 0, 1024, 768});
    ASSERT_TRUE(partial == whole) << "step " << step;
  }
}

// In the real game: a board at rest repaints nothing, and the pointer moving
// from one token to the next repaints little more than the two of them.
class GameDamage : public GameRun {};

TEST_F(GameDamage, APointerMovingOverTheBoardRepaintsOnlyTheTokensItLeavesAndReaches) {
  plat.trackDamage = true;
  StartGame();
  RunUntilPlay();
  plat.mouseX = 96 + 64 * 3 + 30;
  plat.mouseY = 64 * 9 + 30;
  RunTo(plat.clock + 300);
  EXPECT_TRUE(plat.damage.Rects().empty());
  plat.mouseX += 64;
  FrameAt(plat.clock + 17);
  long area = 0;
  for (const Box& r : plat.damage.Rects()) area += long{r.x1 - r.x0} * (r.y1 - r.y0);
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 1024L * 768 / 20) << "more than a twentieth of the screen";
}

}  // namespace
}  // namespace vs
