// What the browser back end hands the page for each frame (fake_page.h):
// the numbers of each draw, and which frames are painted whole, by tiles,
// or not at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "fake_page.h"
#include "fixtures.h"
#include "pictures/image.h"
#include "temp_dir.h"
#include "web/web_platform.h"
#include "web/web_presenter.h"

namespace vs {
namespace {

const std::vector<std::int32_t> kWhole = {0, 0, 1024, 768};

Picture Opaque(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  return p;
}

struct FreshPage {
  FreshPage() { ResetPage(); }
};

class WebPresenting : public ::testing::Test {
 protected:
  WebPresenting() { InstallPlatform(&web); }
  ~WebPresenting() override { InstallPlatform(nullptr); }

  // Draw i of the last frame the page got.
  static const PageDraw& Draw(std::size_t i) { return Page().frames.back().draws.at(i); }

  FreshPage page;  // before the platform binds to it
  WebPlatform web;
  Image tile{Opaque(64, 64), 64, 64, 0, 1};
};

TEST_F(WebPresenting, EachDrawSaysWhetherItIsSolidOrBlended) {
  web.OpenWindow("Vessurin", 1024, 768);
  web.SetBlend(BlendMode::Solid);
  web.DrawImage(tile, 0, 0, 0);
  web.SetBlend(BlendMode::Alpha);
  web.DrawImage(tile, 0, 100, 0);
  web.SetBlend(BlendMode::Solid);
  web.SetAlpha(0.5f);
  web.DrawImage(tile, 0, 200, 0);
  web.Show();
  ASSERT_EQ(Page().frames.size(), 1u);
  ASSERT_EQ(Page().frames[0].draws.size(), 3u);
  EXPECT_EQ(Draw(0).solid, 1.0f);
  EXPECT_EQ(Draw(1).solid, 0.0f);
  EXPECT_EQ(Draw(2).solid, 1.0f);  // the alpha is a draw's own, apart from its blend
  EXPECT_EQ(Draw(2).alpha, 128.0f / 255.0f);
}

// Once switched to the twice-size art the page holds the twice-size
// pixels: every cell's source rectangle is twice its place in the 1x
// picture, whichever cell, while it still covers the cell's size in game
// pixels.
TEST_F(WebPresenting, TheTwiceSizeArtTakesEachCellFromItsPlaceInTheTwiceSizePicture) {
  TempDir dir;
  std::filesystem::create_directories("gfx/2x");
  ASSERT_TRUE(WriteTestPng("gfx/strip.png", 64, 32));  // 4 x 2 cells of 16
  ASSERT_TRUE(WriteTestPng("gfx/2x/strip.png", 128, 64));
  web.OpenWindow("Vessurin", 1024, 768);
  std::unique_ptr<Image> strip;
  {
    DeferredDecoding deferred;
    strip = LoadCells("gfx/strip.png", 16, 16, 0, 8);
    deferred.Finish();
  }
  ASSERT_EQ(strip->PixelScale(), 1);  // every game starts from the 1x art
  web.SwitchToDenseArt();
  ASSERT_EQ(strip->PixelScale(), 2);
  struct Cell {
    int frame, x, y;  // where it lies in the 1x picture
  };
  const Cell cells[] = {{0, 0, 0}, {1, 16, 0}, {3, 48, 0}, {5, 16, 16}, {6, 32, 16}};
  for (const Cell& c : cells) web.DrawImage(*strip, c.frame, 100.0f + 20 * c.frame, 300);
  web.Show();
  ASSERT_EQ(Page().frames.size(), 1u);
  EXPECT_EQ(Page().uploaded[strip->Id()], (std::pair<int, int>{128, 64}));
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const PageDraw& d = Draw(i);
    EXPECT_EQ(d.picture, static_cast<float>(strip->Id()));
    EXPECT_EQ(d.srcX, 2.0f * cells[i].x) << "frame " << cells[i].frame;
    EXPECT_EQ(d.srcY, 2.0f * cells[i].y) << "frame " << cells[i].frame;
    EXPECT_EQ(d.srcW, 32.0f);
    EXPECT_EQ(d.srcH, 32.0f);
    EXPECT_EQ(d.w, 16.0f);  // the cell in game pixels
    EXPECT_EQ(d.h, 16.0f);
  }
}

// A draw moving wholly off the canvas changes no tile: the page gets
// nothing, and the platform says nothing was drawn, which is what lets the
// page's loop settle into its idle timer.
TEST_F(WebPresenting, AChangeWhollyOffTheCanvasDrawsNothing) {
  web.OpenWindow("Vessurin", 1024, 768);
  auto frame = [&](float offX, float offY) {
    web.DrawImage(tile, 0, 100, 100);
    web.DrawImage(tile, 0, offX, offY);
    web.Show();
  };
  frame(1100, 100);
  ASSERT_TRUE(web.Drew());
  ASSERT_EQ(Page().frames.size(), 1u);
  for (const auto& [x, y] : {std::pair{1100.0f, 300.0f}, std::pair{1200.0f, 300.0f},
                             std::pair{300.0f, -70.0f}, std::pair{-70.0f, 800.0f}}) {
    frame(x, y);
    EXPECT_FALSE(web.Drew()) << x << ", " << y;
    EXPECT_EQ(Page().frames.size(), 1u) << x << ", " << y;
    EXPECT_EQ(web.Shared().presented, 1) << x << ", " << y;
  }
  frame(500, 300);  // back on the canvas: painted where it came
  EXPECT_TRUE(web.Drew());
  ASSERT_EQ(Page().frames.size(), 2u);
  EXPECT_NE(Page().frames.back().rects, kWhole);
}

// Tiles only line up with a canvas that gives each game pixel at least a
// pixel both ways: where a part of the screen is drawn smaller in either
// direction, every frame is painted whole. A canvas of a new size is
// painted whole once, as the page clears it.
TEST_F(WebPresenting, ACanvasSmallerThanTheGameInOneDirectionIsPaintedWhole) {
  struct Case {
    int w, h;
    bool whole;
  };
  const Case cases[] = {{1024, 768, false}, {2048, 1536, false}, {1024, 767, true},
                        {1023, 768, true},  {2048, 700, true},   {800, 600, true},
                        {800, 1536, false},  // upright: the menu's column across 800
                        {700, 1536, true}};
  web.OpenWindow("Vessurin", 1024, 768);
  web.DrawImage(tile, 0, 0, 0);
  web.Show();
  float x = 100;
  for (const Case& c : cases) {
    web.Shared().canvasW = c.w;
    web.Shared().canvasH = c.h;
    for (int frame = 0; frame < 2; ++frame) {
      web.DrawImage(tile, 0, 0, 0);
      web.DrawImage(tile, 0, x += 10, 300);
      web.Show();
      ASSERT_TRUE(web.Drew());
    }
    EXPECT_EQ(Page().frames.back().rects == kWhole, c.whole) << c.w << " x " << c.h;
  }
}

}  // namespace
}  // namespace vs
