// Whole screens through the real start-up and frame loop: a new game, the
// fill, the end of a game, back to the menu, and leaving.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/board.h"
#include "game_fixture.h"
#include "render/font.h"
#include "render/tdrop.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

class GameFlow : public GameRun {
 protected:
  static void ExpectAt(const std::shared_ptr<TG>& g, float ex, float ey) {
    EXPECT_EQ(g->x, ex);
    EXPECT_EQ(g->y, ey);
    EXPECT_EQ(g->anim, 0);
  }
  // A board that has just settled, with columns 3 and 7 full and a short
  // column 5; the next Check ends the game.
  void BoardWithTwoFullColumns() {
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r)
        if (grid[c][r]) {
          glist.Remove(grid[c][r].get());
          grid[c][r] = nullptr;
        }
    auto put = [](int c, int r, int w) {
      auto t = std::make_shared<TTkn>()->G(c, r, w);
      t->y = static_cast<float>(r * kCell);
      grid[c][r] = t;
    };
    for (int r = 0; r < kRows; ++r) {
      put(3, r, r % 2);
      put(7, r, 2 + r % 2);
    }
    put(5, 9, 4);
    put(5, 10, 5);
    state = Check;
    matched = 0;
  }
  // Plays a fresh game up to the frame that finds the full columns; returns
  // that frame's time.
  std::int64_t FindTheEnd(int finalScore, int oldRecord) {
    StartGame();
    RunUntilPlay();
    BoardWithTwoFullColumns();
    score = finalScore;
    record = oldRecord;
    const std::int64_t found = plat.clock;
    FrameAt(found);
    EXPECT_EQ(state, Ending);
    return found;
  }
  // Plays to the game-over screen from a fresh game; returns when the game
  // ended (the frame in which the tokens burst).
  std::int64_t EndGame(int finalScore, int oldRecord) {
    const std::int64_t found = FindTheEnd(finalScore, oldRecord);
    FrameAt(found + 1000);
    return found + 1000;
  }
};

TEST_F(GameFlow, NewGameTimeline) {
  const std::int64_t T = StartGame();
  EXPECT_EQ(state, Settle);  // the fill's first fall
  for (int n : nextnums) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9);
  }
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(factor, 1);
  EXPECT_EQ(bonus, 0);
  // The fill: tokens start falling 3000 ms after the click, one every 50 ms
  // in a serpentine from the bottom row up.
  EXPECT_EQ(TokensInGlist(), 60);
  struct Arrival {
    int c, r, delay;
  };
  for (Arrival a : {Arrival{0, 10, 0}, {9, 10, 450}, {9, 9, 500}, {0, 9, 950}, {0, 8, 1000},
                    {9, 5, 2500}, {0, 5, 2950}})
    EXPECT_EQ(grid[a.c][a.r]->ats, T + 3000 + a.delay) << a.c << ", " << a.r;

  FrameAt(T + 1399);
  EXPECT_EQ(btnquit->anim, 1);
  FrameAt(T + 1400);  // the menu is gone, quit button last
  ExpectAt(btnquit, 160, -200);
  ExpectAt(btnstart, 160, -300);
  ExpectAt(man, 160, -800);
  EXPECT_EQ(conleft->anim, 1);
  FrameAt(T + 2500);  // consoles in the game layout
  ExpectAt(conleft, -416, 0);
  ExpectAt(conright, 736, 0);
  FrameAt(T + 3000);  // base risen, score display in
  ExpectAt(base, 96, 704);
  ExpectAt(hud, 768, 0);
  RunUntilPlay();
  EXPECT_EQ(state, Play);
  EXPECT_EQ(CheckGrid(), "");
}

// A game can end on a chain (dropped tokens form a set whose clearing makes
// others fall, and a column is full after). The next game's score display
// slides in showing the factor and the bonus alone.
TEST_F(GameFlow, ANewGamesScoreDisplayShowsNoChainFromTheLastGame) {
  const std::int64_t T = StartToMenu();
  chain = 3;
  ClickAt(T, 200, 520);
  ASSERT_EQ(state, Settle);
  RunTo(T + 3100);  // the display in place, the fill still falling
  ASSERT_EQ(hud->x, 768.0f);
  ASSERT_EQ(state, Settle);
  int terms = 0;  // the glyphs of the display's factor-and-bonus line
  for (const DrawCmd& c : plat.lastFrame)
    terms += c.image == font->img.get() && c.y == static_cast<float>(256 - font->oy) && c.x >= 768;
  EXPECT_EQ(terms, 4) << "more than \"×1\" and \"+0\"";
}

// Only the tokens placed before it are in the grid when a token is rolled,
// so it is compared with its upper and left neighbours; that suffices.
TEST_F(GameFlow, TheFillNeverStartsWithTwoEqualNeighbours) {
  Start();
  for (int seed = 1; seed <= 200; ++seed) {
    plat.Seed(static_cast<std::uint64_t>(seed));
    StartNewGame();
    for (int c = 0; c < kCols; ++c)
      for (int r = 5; r < kRows; ++r) {
        ASSERT_NE(grid[c][r], nullptr);
        const int w = grid[c][r]->w;
        ASSERT_TRUE(w >= 0 && w <= 9);
        if (c + 1 < kCols) {
          ASSERT_NE(grid[c + 1][r]->w, w) << "seed " << seed;
        }
        if (r + 1 < kRows) {
          ASSERT_NE(grid[c][r + 1]->w, w) << "seed " << seed;
        }
      }
    for (auto& col : grid)
      for (auto& cell : col)
        if (cell) {
          glist.Remove(cell.get());
          cell = nullptr;
        }
  }
}

TEST_F(GameFlow, ClickOnStartWhileTheMenuFallsInDoesNothing) {
  Start();
  RunTo(2000);
  ASSERT_TRUE(TG::IsAnyAnimating());
  ClickAt(plat.clock, static_cast<int>(btnstart->x) + 40, static_cast<int>(btnstart->y) + 20);
  RunTo(4000);
  EXPECT_EQ(state, Menu);
  EXPECT_EQ(TokensInGlist(), 0);
}

TEST_F(GameFlow, TwoFullColumnsEndTheGameBothBurstingMarked) {
  const std::int64_t T = EndGame(50, 20);
  EXPECT_EQ(state, Over);
  EXPECT_EQ(record, 50);
  std::ifstream in("highscore.dat", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}),
            (std::vector<char>{50, 0, 0, 0}));
  EXPECT_EQ(TokensInGlist(), 0);
  for (auto& col : grid)
    for (auto& cell : col) EXPECT_EQ(cell, nullptr);
  ASSERT_EQ(droplist.Size(), 24u);
  int marked = 0, plain = 0;
  for (const auto& d : droplist) (d->w >= 20 ? marked : plain)++;
  EXPECT_EQ(marked, 22);
  EXPECT_EQ(plain, 2);
  struct Tween {
    std::shared_ptr<TG> obj;
    std::int64_t ats, ate;
    float axe, aye;
  };
  for (const Tween& t : std::vector<Tween>{{base, T + 2000, T + 2500, 96, 804},
                                           {hud, T + 2000, T + 2500, 1124, 0},
                                           {conleft, T + 2500, T + 3500, -352, 0},
                                           {conright, T + 2500, T + 3500, 864, 0},
                                           {btnok, T + 3500, T + 4300, 160, 500},
                                           {txtscore, T + 3700, T + 4500, 512, 400},
                                           {txtover, T + 3900, T + 4700, 512, 300}}) {
    EXPECT_EQ(t.obj->ats, t.ats);
    EXPECT_EQ(t.obj->ate, t.ate);
    EXPECT_EQ(t.obj->axe, t.axe);
    EXPECT_EQ(t.obj->aye, t.aye);
  }
  EXPECT_EQ(txtscore->txt, u"Punkte: 50");
}

// The player gets a whole second to see which columns overflowed: until then
// the board stays as it is, the full columns marked, and it bursts in the
// first frame after.
TEST_F(GameFlow, TheFullColumnsShowMarkedForASecondBeforeTheBoardBursts) {
  const std::int64_t found = FindTheEnd(50, 20);
  for (std::int64_t t : {found + 17, found + 500, found + 999}) {
    FrameAt(t);
    EXPECT_EQ(state, Ending) << "at +" << t - found;
    EXPECT_EQ(TokensInGlist(), 24) << "at +" << t - found;
    EXPECT_EQ(droplist.Size(), 0u) << "at +" << t - found;
    for (int r = 0; r < kRows; ++r) {
      ASSERT_NE(grid[3][r], nullptr) << "at +" << t - found;
      EXPECT_EQ(grid[3][r]->marked, 1);
    }
    EXPECT_EQ(record, 20) << "saved before the end";
  }
  FrameAt(found + 1000);
  EXPECT_EQ(state, Over);
  EXPECT_EQ(TokensInGlist(), 0);
  EXPECT_EQ(droplist.Size(), 24u);
  EXPECT_EQ(record, 50);
}

// Between the drops falling out of sight and the base sliding away nothing
// moves: the loop rests until the slide is due, not longer.
TEST_F(GameFlow, TheGameOverScreenRestsUntilTheBaseSlidesAway) {
  const std::int64_t T = EndGame(50, 20);
  for (;;) {
    const int rests = plat.rests;
    RunFrame();
    if (droplist.Empty()) {
      EXPECT_EQ(plat.rests, rests + 1);
      break;
    }
    ASSERT_EQ(plat.rests, rests) << "at +" << now - T << " ms, drops falling";
  }
  ASSERT_LT(plat.clock, T + 1000);
  EXPECT_EQ(plat.lastRest, T + 2001 - plat.clock);
}

TEST_F(GameFlow, AScoreEqualToTheRecordWritesNothing) {
  EndGame(20, 20);
  EXPECT_EQ(state, Over);
  EXPECT_EQ(record, 20);
  EXPECT_FALSE(fs::exists("highscore.dat"));
}

TEST_F(GameFlow, OkLeadsBackToTheMenuWithTheRecordLine) {
  EndGame(75, 0);
  while (TG::IsAnyAnimating()) RunFrame();
  const std::int64_t T = plat.clock;
  ClickAt(T, 300, 520);
  EXPECT_EQ(state, Menu);
  EXPECT_EQ(txtover->ats, T);
  EXPECT_EQ(txtscore->ats, T + 200);
  EXPECT_EQ(btnok->ats, T + 400);
  EXPECT_EQ(btnquit->ats, T + 1000);
  EXPECT_EQ(txtrecord->ats, T + 1400);
  EXPECT_EQ(man->ate, T + 2400);
  RunTo(T + 2400);
  ExpectAt(txtrecord, 512, 450);
  EXPECT_EQ(txtrecord->txt, u"Rekord: 75");
  ExpectAt(btnok, 160, -300);
  // And the next game starts from here.
  ClickAt(plat.clock, 300, 520);
  EXPECT_EQ(state, Settle);
}

// The quit button waits for the screens to slide away; nothing is saved.
TEST_F(GameFlow, QuitEndsWithStatusZeroOnceNothingMoves) {
  const std::int64_t T = StartToMenu();
  ClickAt(T, 300, 620);
  ASSERT_EQ(state, Quit);
  std::int64_t endedAt = -1;
  int status = -1;
  try {
    while (plat.clock < T + 5000) RunFrame();
  } catch (const ExitRequest& e) {
    endedAt = plat.clock;
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_GE(endedAt, T + 2500);  // the consoles slide out until then
  EXPECT_LT(endedAt, T + 2500 + 17);
  EXPECT_EQ(conleft->x, -612.0f);
  EXPECT_EQ(conright->x, 1124.0f);
  EXPECT_FALSE(fs::exists("highscore.dat"));
}

}  // namespace
}  // namespace vs
