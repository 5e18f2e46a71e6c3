/*
 * Runs Startup, RunFrame and GameMain against the fixture's fake platform and reads back from plat
 * what they did to the window, the frames and the error list. The generated art is linked in
 * before each test body, and inputs such as the clocks are set before the call that reads them.
 */
#include <filesystem>
#include <vector>

#include "fixtures.h"
#include "game/game_main.h"

namespace vs {
namespace {

class StartupTest : public GameTest {
 protected:
  StartupTest() { dir.LinkGeneratedArt(); }
  // Eight draws in a row make it very unlikely that two different seeds deal the same values by
  // chance.
  std::vector<int> Deal() {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(Plat().RandInt(0, 9));
    return v;
  }
  TempDir dir;
};

TEST_F(StartupTest, LoadsEverythingThenOpensTheWindow) {
  plat.clock = 42;
  Startup();
  EXPECT_TRUE(plat.windowOpen);
  EXPECT_EQ(plat.windowTitle, "Vessurin");
  EXPECT_EQ(plat.windowW, 1024);
  EXPECT_EQ(plat.windowH, 768);
  EXPECT_EQ(plat.Blend(), BlendMode::Alpha);
  EXPECT_EQ(now, 42);
  EXPECT_EQ(state, Menu);
  EXPECT_EQ(frametimer.Period(), 16);
  ASSERT_NE(bgimg, nullptr);
  EXPECT_EQ(bgimg->Pixels().width, 1024);
}

TEST_F(StartupTest, EscapeHeldAtTheStartEndsBeforeAnyFrame) {
  plat.escape = true;
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(plat.framesShown, 0);
}

TEST_F(StartupTest, CloseRequestEndsTheLoopAfterFramesRan) {
  Startup();
  RunFrame();
  RunFrame();
  plat.closeRequested = true;
  EXPECT_TRUE(LoopShouldEnd());
  EXPECT_EQ(plat.framesShown, 2);
}

// The game clock starts at 0 on every launch; seeding from it would deal the
// same boards every run.
TEST_F(StartupTest, RandomSourceIsSeededFromTheWallClock) {
  plat.wallClock = 1'765'000'000'123;
  Startup();
  const auto first = Deal();
  // Resetting between launches leaves the wall clock as the only thing the two deals are meant to
  // share.
  ResetGlobals();
  plat.wallClock = 1'765'000'000'123;
  Startup();
  EXPECT_EQ(Deal(), first);
  ResetGlobals();
  plat.wallClock = 1'765'000'009'876;
  Startup();
  EXPECT_NE(Deal(), first);
}

TEST_F(StartupTest, MissingPictureStopsBeforeTheWindowWithStatusOne) {
  // The argument names the picture that must be missing; GameMain has to report its path before
  // opening a window.
  dir.CopyGeneratedArt("background.jpg");
  EXPECT_EQ(GameMain(), 1);
  EXPECT_FALSE(plat.windowOpen);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find("gfx/background.jpg"), std::string::npos);
}

}  // namespace
}  // namespace vs
