#include <memory>

#include "fixtures.h"
#include "game/game_main.h"
#include "platform/frame_timer.h"
#include "pictures/image.h"

namespace vs {
namespace {

struct CellCase {
  int pixel, cell;
};

class CellUnderMouse : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellUnderMouse, ColumnTruncatesTowardZero) {
  EXPECT_EQ(CellX(GetParam().pixel), GetParam().cell);
}

// Left of the board the quotient truncates toward zero, so 33..95 is column 0.
INSTANTIATE_TEST_SUITE_P(Columns, CellUnderMouse,
                         ::testing::Values(CellCase{0, -1}, CellCase{32, -1}, CellCase{33, 0},
                                           CellCase{95, 0}, CellCase{96, 0}, CellCase{159, 0},
                                           CellCase{160, 1}, CellCase{735, 9},
                                           CellCase{736, 10}));

TEST(CellUnderMouseRow, RowsAreSixtyFourPixels) {
  EXPECT_EQ(CellY(0), 0);
  EXPECT_EQ(CellY(63), 0);
  EXPECT_EQ(CellY(703), 10);
  EXPECT_EQ(CellY(704), 11);  // below the board: no such row
}

// Records what it saw of the frame's samples and draws a marker.
struct Watcher : TG {
  const Image* img;
  int seenNow = -1, seenHit = -1, seenCx = -99, seenFalling = -1;
  explicit Watcher(const Image* i) : img(i) {}
  void Upd() override {
    seenNow = now;
    seenHit = mhit;
    seenCx = cx;
    seenFalling = nfalling;
    ++nfalling;
  }
  void DS() override { Plat().DrawImage(*img, 0, 1, 0); }
  void DF() override { Plat().DrawImage(*img, 0, 2, 0); }
};

class FrameTest : public GameTest {
 protected:
  FrameTest() {
    bgimg = std::make_unique<Image>(Picture{1, 1, false, {9, 9, 9, 255}}, 1, 1, 0, 1);
    marker = std::make_unique<Image>(Picture{1, 1, true, {1, 1, 1, 255}}, 1, 1, 0, 1);
    frametimer = FrameTimer(Platform::kTimerHz);
    state = Play;  // no furniture here, and the menu step asks the buttons
  }
  std::unique_ptr<Image> marker;
};

TEST_F(FrameTest, SamplesInputThenUpdatesThenDrawsBackgroundShadowsFaces) {
  auto a = std::make_shared<Watcher>(marker.get());
  auto b = std::make_shared<Watcher>(marker.get());
  a->Lst();
  b->Lst();
  nfalling = 7;  // left over from an earlier frame
  plat.clock = 1234;
  plat.mouseX = 200;
  plat.mouseY = 100;
  plat.clicks = 2;

  RunFrame();

  EXPECT_EQ(a->seenNow, 1234);
  EXPECT_EQ(a->seenHit, 2);
  EXPECT_EQ(a->seenCx, 1);
  EXPECT_EQ(a->seenFalling, 0);  // reset before the update pass
  EXPECT_EQ(b->seenFalling, 1);
  EXPECT_EQ(cy, 1);
  EXPECT_EQ(plat.clicks, 0);  // reading the clicks cleared them

  ASSERT_EQ(plat.framesShown, 1);
  const auto& f = plat.lastFrame;
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].image, bgimg.get());
  EXPECT_EQ(f[0].x, 0.0f);
  EXPECT_EQ(f[0].y, 0.0f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(f[i].x, i <= 2 ? 1.0f : 2.0f) << "command " << i;
  EXPECT_TRUE(plat.Pending().Cmds().empty());
}

TEST_F(FrameTest, EscapeEndsTheLoopBeforeTheCloseRequestIsRead) {
  EXPECT_FALSE(LoopShouldEnd());
  plat.escape = true;
  plat.closeRequested = true;
  EXPECT_TRUE(LoopShouldEnd());
  EXPECT_TRUE(plat.closeRequested);  // untouched: Escape decided first
  plat.escape = false;
  EXPECT_TRUE(LoopShouldEnd());
  EXPECT_FALSE(plat.closeRequested);  // read, and so cleared
  EXPECT_FALSE(LoopShouldEnd());
}

TEST_F(FrameTest, TimerWaitsForTheNextTickAndNeverCatchesUp) {
  plat.clock = 1000;
  FrameTimer t(60.0);
  EXPECT_EQ(t.Period(), 16);
  plat.clock = 1005;
  EXPECT_EQ(t.Wait(), 1);
  EXPECT_EQ(plat.clock, 1016);  // slept to the first tick
  plat.clock = 1100;            // a slow frame: five ticks pass
  plat.sleeps.clear();
  EXPECT_EQ(t.Wait(), 5);
  EXPECT_TRUE(plat.sleeps.empty());  // no sleep after a slow frame...
  EXPECT_EQ(t.Wait(), 1);
  EXPECT_EQ(plat.clock, 1112);       // ...and the next wait is a full tick again
}

// A browser must not block: it asks whether a tick is due and how long
// until one is, and calls Wait() only when it would return at once.
TEST_F(FrameTest, TimerTellsWhenAWaitWouldNotBlock) {
  plat.clock = 1000;
  FrameTimer t(60.0);
  EXPECT_FALSE(t.Due());
  EXPECT_EQ(t.MsUntilDue(), 16);
  plat.clock = 1015;
  EXPECT_FALSE(t.Due());
  EXPECT_EQ(t.MsUntilDue(), 1);
  plat.clock = 1016;
  EXPECT_TRUE(t.Due());
  EXPECT_EQ(t.MsUntilDue(), 0);
  plat.sleeps.clear();
  EXPECT_EQ(t.Wait(), 1);
  EXPECT_TRUE(plat.sleeps.empty());
  EXPECT_EQ(t.MsUntilDue(), 16);  // counted from the tick, not from the call
  plat.clock = 1100;
  EXPECT_TRUE(t.Due());
  EXPECT_EQ(t.Wait(), 5);  // missed ticks dropped, as by a blocking wait
  EXPECT_EQ(t.MsUntilDue(), 12);
}

TEST_F(FrameTest, TimerBlocksInsteadOfSpinning) {
  FrameTimer t(60.0);
  for (int i = 0; i < 10; ++i) t.Wait();
  // One sleep per wait at most: the wait never polls the clock in a loop.
  EXPECT_LE(plat.sleeps.size(), 10u);
  EXPECT_EQ(plat.clock, 160);
}

}  // namespace
}  // namespace vs
