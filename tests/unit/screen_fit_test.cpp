#include "present/screen_fit.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

constexpr Extent kGame{1024, 768};

struct FitCase {
  Extent room, window;
};

TEST(FitWindow, GameSizeWhereItFitsLargestWholeFourThreeWhereNot) {
  const FitCase cases[] = {
      {{1280, 1024}, {1024, 768}},  // roomy: as it always was
      {{1024, 768}, {1024, 768}},   // exactly enough
      {{1024, 600}, {800, 600}},    // netbook
      {{800, 600}, {800, 600}},
      {{1366, 705}, {940, 705}},    // 1366 x 768 laptop less its panel and title bar
      {{1920, 700}, {932, 699}},    // wide but short: the height decides
      {{1023, 768}, {1020, 765}},   // one pixel short shrinks it
      {{0, 0}, {1024, 768}},        // display could not tell: unchanged
  };
  for (const FitCase& c : cases) {
    const Extent w = FitWindow(kGame, c.room);
    EXPECT_EQ(w, c.window) << c.room.w << " x " << c.room.h;
    EXPECT_EQ(w.w * 3, w.h * 4) << "not 4 : 3";
    if (c.room.w > 0) {
      EXPECT_TRUE(w.w <= c.room.w && w.h <= c.room.h) << "off screen";
    }
  }
}

// Less room than one step of 4 : 3, yet some: the smallest window of the
// game's proportions, never one of no size at all.
TEST(FitWindow, AnAreaSmallerThanFourByThreeStillGivesAWindow) {
  for (const Extent room : {Extent{1, 1}, Extent{3, 2}, Extent{3, 768}, Extent{1024, 2}})
    EXPECT_EQ(FitWindow(kGame, room), (Extent{4, 3})) << room.w << " x " << room.h;
}

TEST(ArtScaleFor, TwiceSizeArtFromOneAndAHalfPixelsAPointEachWay) {
  struct Case {
    Extent window, drawable;
    int scale;
  } cases[] = {
      {{1024, 768}, {1024, 768}, 1},   // ordinary display
      {{1024, 768}, {2048, 1536}, 2},  // twice as dense
      {{1024, 768}, {1536, 1152}, 2},  // one and a half: the threshold
      {{1024, 768}, {1535, 1152}, 1},  // just short of it one way
      {{1024, 768}, {1536, 1151}, 1},  // ... and the other
      {{800, 600}, {1600, 1200}, 2},   // the shrunk window on a dense display
      {{800, 600}, {800, 600}, 1},     // the shrunk window on an ordinary one
      {{0, 0}, {0, 0}, 1},             // no window size known
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArtScaleFor(c.window, c.drawable), c.scale)
        << c.window.w << " x " << c.window.h << " drawn on " << c.drawable.w << " x "
        << c.drawable.h;
}

// A click lands where the player sees it: each window pixel maps into the
// stretch of game coordinates it shows, and every pixel maps to itself at
// the game's own size.
TEST(ScreenMap, WindowPixelsLandInsideTheGameAreaTheyShow) {
  for (Extent window :
       {Extent{1024, 768}, Extent{800, 600}, Extent{940, 705}, Extent{2048, 1536}}) {
    const ScreenMap map(kGame, window);
    for (int x = 0; x < window.w; ++x) {
      const double lo = static_cast<double>(x) * kGame.w / window.w;
      const double hi = static_cast<double>(x + 1) * kGame.w / window.w;
      const int gx = map.ToGameX(x);
      ASSERT_TRUE(gx + 1 > lo && gx < hi) << window.w << ": " << x << " -> " << gx;
      if (window == kGame) {
        ASSERT_EQ(gx, x);
      }
    }
    for (int y = 0; y < window.h; ++y) {
      const double lo = static_cast<double>(y) * kGame.h / window.h;
      const double hi = static_cast<double>(y + 1) * kGame.h / window.h;
      const int gy = map.ToGameY(y);
      ASSERT_TRUE(gy + 1 > lo && gy < hi) << window.h << ": " << y << " -> " << gy;
    }
  }
}

// Where a window pixel shows parts of two game pixels, the one under its
// centre is hit, not the one under its left or top edge. Each case notes
// where its centre and its edge fall in the game: in different pixels.
TEST(ScreenMap, EachWindowPixelHitsTheGamePixelUnderItsCentre) {
  const struct {
    Extent window;
    int wx, gx, wy, gy;  // window pixel and the game pixel it hits, across and down
  } cases[] = {
      {{800, 600}, 2, 3, 2, 3},             // centre 3.2; edge 2.56
      {{800, 600}, 5, 7, 5, 7},             // centre 7.04; edge 6.4
      {{800, 600}, 799, 1023, 599, 767},    // the last pixels: edge 1022.72, 766.72
      {{1280, 960}, 1, 1, 1, 1},            // centre 1.2; edge 0.8
      {{1280, 960}, 6, 5, 6, 5},            // centre 5.2; edge 4.8
      {{1280, 960}, 1277, 1022, 957, 766},  // centres just on 1022.0, 766.0; edges .4 short
  };
  for (const auto& c : cases) {
    const ScreenMap map(kGame, c.window);
    EXPECT_EQ(map.ToGameX(c.wx), c.gx) << c.window.w << " wide, x " << c.wx;
    EXPECT_EQ(map.ToGameY(c.wy), c.gy) << c.window.h << " high, y " << c.wy;
  }
}

TEST(ScreenMap, PositionsOutsideTheWindowStayOutside) {
  // A held button reports the pointer beyond the window's edges.
  const ScreenMap map(kGame, Extent{800, 600});
  EXPECT_LT(map.ToGameX(-1), 0);
  EXPECT_LT(map.ToGameY(-5), 0);
  EXPECT_GE(map.ToGameX(800), 1024);
  EXPECT_GE(map.ToGameY(600), 768);
}

TEST(IsSoftwareRasteriser, KnowsMesasCpuRasterisersOnly) {
  EXPECT_TRUE(IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRasteriser("softpipe"));
  EXPECT_TRUE(IsSoftwareRasteriser("Software Rasterizer"));
  EXPECT_FALSE(IsSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(IsSoftwareRasteriser(""));
}

}  // namespace
}  // namespace vs
