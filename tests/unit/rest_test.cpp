// When the frame loop rests: only once nothing on screen would change
// without input, and then until the next change that comes by itself.
#include "game_fixture.h"

namespace vs {
namespace {

class Rest : public GameRun {
 protected:
  // One frame; whether the loop rested after it.
  bool Rested() {
    const int before = plat.rests;
    RunFrame();
    return plat.rests > before;
  }
};

TEST_F(Rest, NotDuringTheIntroThenWithoutEndOnTheSettledMenu) {
  Start();
  for (;;) {
    const bool rested = Rested();
    if (!TG::IsAnyAnimating()) {
      EXPECT_TRUE(rested);
      break;
    }
    ASSERT_FALSE(rested) << "at " << now << " ms, the intro still moving";
  }
  EXPECT_EQ(plat.lastRest, Platform::kForever);
  EXPECT_TRUE(Rested());
  EXPECT_EQ(plat.lastRest, Platform::kForever);
}

// The highlight fades in for 200 ms after the mouse reaches a token and out
// after it leaves, with the mouse still meanwhile; a board that comes to
// wait for a move under a still mouse highlights the token beneath it.
TEST_F(Rest, NotWhileAHoveredTokenFades) {
  StartGame();  // leaves the mouse over a token of the fill
  const int restsOnTheMenu = plat.rests;
  RunUntilPlay();
  ASSERT_EQ(plat.rests, restsOnTheMenu) << "rested before the token was highlighted";
  for (const int mouseX : {plat.mouseX, 1000, 96 + 64 * 5 + 20}) {
    plat.mouseX = mouseX;
    const std::int64_t from = plat.clock;  // the next frame's now
    for (;;) {
      const bool rested = Rested();
      if (now - from >= 200) {
        EXPECT_TRUE(rested);
        break;
      }
      ASSERT_FALSE(rested) << "at +" << now - from << " ms, mouse at x " << mouseX;
    }
    EXPECT_EQ(plat.lastRest, Platform::kForever);
  }
  EXPECT_EQ(plat.rests, restsOnTheMenu + 3);
}

}  // namespace
}  // namespace vs
