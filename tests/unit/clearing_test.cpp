// Clearing and scoring through the game's own state steps: the worked
// examples, where the labels rise, how columns close up, and how chain,
// factor and bonus move.
#include "board_fixture.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "render/tdrop.h"
#include "scene/ttext.h"

namespace vs {
namespace {

class ClearingTest : public BoardTest {
 protected:
  // The game's side of one frame: tokens, the state step, the drops.
  static void Step(int t) {
    Frame(t);
    UpdGame();
    TDrop::UpdA();
  }
  // Steps every 16 ms until the state is `s`; fails past `limit`.
  static int StepUntil(int from, std::int32_t s, int limit = 20000) {
    int t = from;
    while (state != s && t < from + limit) Step(t += 16);
    EXPECT_EQ(state, s);
    return t;
  }
  static std::vector<std::shared_ptr<TText>> Labels() {
    std::vector<std::shared_ptr<TText>> out;
    for (const auto& g : glist)
      if (auto t = std::dynamic_pointer_cast<TText>(g)) out.push_back(t);
    return out;
  }
};

// The fifth move, third in a row to clear (factor 3, bonus 4): three 1s go,
// the tokens above fall and close a set of four 2s, which scores as a chain.
TEST_F(ClearingTest, WorkedExampleWithAChainOfTwo) {
  Fill({"..2.......",
        "3.2.......",
        "11122....."});
  moves = 5;
  bonus = 4;
  factor = 3;
  chain = 1;
  state = Moved;
  Step(1000);
  ASSERT_EQ(state, Clear);
  Step(1999);
  EXPECT_EQ(state, Clear);  // the marked look fades in for a whole second
  Step(2000);
  EXPECT_EQ(state, Settle);
  EXPECT_EQ(score, 13);
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(droplist.Size(), 3u);
  auto labels = Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->txt, u"3×3+4");
  EXPECT_EQ(labels[1]->txt, u"(=13)");
  EXPECT_EQ(labels[0]->x, 192.0f);  // between columns 0 and 2
  EXPECT_EQ(labels[0]->y, 600.0f);
  EXPECT_EQ(labels[1]->y, 640.0f);
  for (const auto& l : labels) {
    EXPECT_EQ(l->ha, 1);
    EXPECT_EQ(l->ate - l->ats, 3000);
    EXPECT_EQ(l->aye - l->ays, -128.0f);
    EXPECT_EQ(l->curve, 2);
    EXPECT_EQ(l->arem, 1);
  }

  const int marked = StepUntil(2000, Clear);
  Step(marked + 1000);
  labels = Labels();
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[2]->txt, u"2×(4×3+4)");
  EXPECT_EQ(labels[3]->txt, u"(=32)");
  EXPECT_EQ(labels[3]->x, 320.0f);  // between columns 2 and 4
  EXPECT_EQ(labels[3]->y, 576.0f);  // the highest cleared cell, row 9
  EXPECT_EQ(score, 45);
  EXPECT_EQ(chain, 2);  // nothing fell this time
  StepUntil(marked + 1000, Play);
  EXPECT_EQ(factor, 4);
  EXPECT_EQ(bonus, 5);
  EXPECT_EQ(CheckGrid(), "");
}

TEST_F(ClearingTest, FirstMoveOfAGameShowsTheBareCount) {
  Fill({"333......."});
  factor = 1;
  bonus = 0;
  chain = 1;
  MarkGroups();
  ClearMarked();
  ASSERT_EQ(Labels().size(), 2u);
  EXPECT_EQ(Labels()[0]->txt, u"3");
  EXPECT_EQ(Labels()[1]->txt, u"(=3)");
}

TEST_F(ClearingTest, SetsFarApartGiveOnePairOfLabelsCentredBetweenThem) {
  Fill({"555....555"});
  factor = 1;
  chain = 1;
  MarkGroups();
  ClearMarked();
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->x, 416.0f);
  EXPECT_EQ(labels[0]->txt, u"6");
}

// Column 0 loses rows 10 and 8: the 3 between falls by one, the 9 on top by two.
TEST_F(ClearingTest, ATokenAboveTwoGapsFallsByBoth) {
  Fill({"9.........",
        "666.......",
        "312.......",
        "777......."});
  auto nine = grid[0][7];
  auto three = grid[0][9];
  chain = 1;
  factor = 1;
  MarkGroups();
  ClearMarked();
  EXPECT_EQ(grid[0][9], nine);
  EXPECT_EQ(grid[0][10], three);
  EXPECT_EQ(grid[0][7], nullptr);
  EXPECT_EQ(grid[0][8], nullptr);
  EXPECT_EQ(nine->aye, 9 * 64.0f);
  EXPECT_EQ(nfalling, 4);  // 9, 3 and the two tokens of columns 1 and 2
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(state, Settle);
}

TEST_F(ClearingTest, ClearingOnlyTopsMakesNothingFallAndLeavesTheChain) {
  Fill({"444.......",
        "1212121212"});
  chain = 2;
  factor = 1;
  MarkGroups();
  ClearMarked();
  EXPECT_EQ(nfalling, 0);
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(state, Check);
  EXPECT_EQ(score, 6);  // 2 × 3
}

// A move that empties the board gets ten new tokens, and factor rises both
// in the refill's check and in the one that ends the move.
TEST_F(ClearingTest, AnEmptyBoardIsRefilledAndRaisesTheFactorTwice) {
  Fill({"888......."});
  moves = 7;
  bonus = 6;
  factor = 2;
  chain = 1;
  state = Moved;
  Step(1000);
  ASSERT_EQ(matched, 1);
  for (int c = 0; c < kCols; ++c) {  // each new token: its column, then its digit
    plat.scriptedInts.push_back(c);
    plat.scriptedInts.push_back(c % 2);
  }
  Step(2000);
  EXPECT_EQ(state, Check);
  Step(2016);
  EXPECT_EQ(state, Settle);
  EXPECT_EQ(factor, 3);
  EXPECT_EQ(bonus, 7);
  for (int c = 0; c < kCols; ++c) EXPECT_NE(grid[c][10], nullptr);
  StepUntil(2016, Play);
  EXPECT_EQ(factor, 4);
  EXPECT_EQ(score, 2 * 3 + 6);
}

}  // namespace
}  // namespace vs
