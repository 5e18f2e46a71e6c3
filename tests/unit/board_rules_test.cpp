/*
 * Tests the board's rules by setting the game's globals directly, running one step and reading the
 * globals back. A step is a token's own Fall or FallBy, a Frame pass at a chosen time, or a call
 * of MarkGroups, DropTkns or UpdGame. Where a test needs exact tokens, it scripts the random
 * numbers through plat.scriptedInts. Times are absolute milliseconds, so a landing is due at the
 * start plus any delay plus the length of the fall. CheckGrid closes several tests as a general
 * check and has its own tests at the end.
 */
#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "board_fixture.h"
#include "game/game_main.h"

namespace vs {
namespace {

// --- falling ---------------------------------------------------------------

struct FallCase {
  // rows is the distance in cells of 64, ms the time that fall must take.
  int rows;
  int ms;
};

class FallTime : public BoardTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTime, LastsItsTimeAndLandsOnTheCell) {
  const auto [rows, ms] = GetParam();
  auto t = std::make_shared<TTkn>()->G(2, 10, 5);
  // Row 10 lies at y 640, so the start is that many cells higher: 12 rows give 640 - 768 = -128,
  // two cells above the board.
  const float startY = static_cast<float>(640 - 64 * rows);
  t->y = startY;
  now = atime = 1000;

  t->Fall(0);
  EXPECT_EQ(t->ats, 1000);
  EXPECT_EQ(t->ate - t->ats, ms);

  // Same acceleration for every fall: a quarter of the way at half the time.
  Frame(1000 + ms / 2);
  // ms / 2 is a whole-number division, so for an odd time f is just under a half: 357 gives 178 /
  // 357. Using the real fraction keeps the expected height within the tolerance.
  const double f = (ms / 2) / static_cast<double>(ms);
  EXPECT_NEAR(t->y - startY, 64.0 * rows * f * f, 0.01);
  Frame(1000 + ms - 1);
  EXPECT_LT(t->y, 640.0f);
  Frame(1000 + ms);
  EXPECT_EQ(t->y, 640.0f);  // exactly, not nearly
  EXPECT_EQ(t->x, 96.0f + 2 * 64);
  EXPECT_EQ(CheckGrid(), "");
}

// Under constant acceleration the time grows with the square root of the distance: four rows take
// 505 ms, about twice the 252 ms of one row.
INSTANTIATE_TEST_SUITE_P(
    OneToTwelveRows, FallTime,
    ::testing::Values(FallCase{1, 252}, FallCase{2, 357}, FallCase{3, 438}, FallCase{4, 505},
                      FallCase{5, 565}, FallCase{6, 619}, FallCase{7, 669}, FallCase{8, 715},
                      FallCase{9, 758}, FallCase{10, 799}, FallCase{11, 839},
                      FallCase{12, 876}),
    [](const auto& info) { return std::to_string(info.param.rows) + "Rows"; });

TEST_F(BoardTest, FallEntersTheCellAtOnceAndCountsItself) {
  auto t = std::make_shared<TTkn>()->G(4, 10, 3);
  state = Clear;
  // Starting from 2 shows that Fall adds itself to the count; from 0, a Fall that simply set it to
  // 1 would pass too.
  nfalling = 2;
  t->Fall(0);
  EXPECT_EQ(grid[4][10], t);
  EXPECT_EQ(t->falling, 1);
  EXPECT_EQ(state, Settle);
  EXPECT_EQ(nfalling, 3);
}

TEST_F(BoardTest, FallByThreeFromRowFourAndTheLandingFrame) {
  // Column 0 with rows 5 to 7 just cleared: the token in row 4 drops onto row 8.
  Fill({"1.........", "2.........", "3.........", "4.........", "5.........",
        "6.........", "7........."});
  auto t = grid[0][4];
  for (int r = 5; r <= 7; ++r) {
    // The token has to leave both glist and grid, since CheckGrid compares the two at the end of
    // the test.
    glist.Remove(grid[0][r].get());
    grid[0][r] = nullptr;
  }
  now = atime = 2000;
  state = Clear;
  nfalling = 0;

  t->FallBy(3);
  EXPECT_EQ(grid[0][4], nullptr);
  EXPECT_EQ(grid[0][7], t);
  EXPECT_EQ(t->iy, 7);
  EXPECT_EQ(t->falling, 1);
  EXPECT_EQ(state, Settle);
  EXPECT_EQ(nfalling, 1);

  // Three rows take 438 ms, so one millisecond earlier the token must still be above row 7, at y 7
  // * 64 = 448.
  Frame(2000 + 437);
  EXPECT_LT(t->y, 448.0f);
  EXPECT_EQ(nfalling, 1);
  Frame(2000 + 438);
  EXPECT_EQ(t->y, 448.0f);
  EXPECT_EQ(nfalling, 1) << "a token still counts in the frame it lands";
  EXPECT_EQ(t->falling, 0);
  // Frame sets nfalling to 0 before the update pass and falling tokens count themselves again, so
  // the count drops only in the frame after the landing, here 16 ms later.
  Frame(2000 + 454);
  EXPECT_EQ(nfalling, 0);
  EXPECT_EQ(CheckGrid(), "");
}

TEST_F(BoardTest, DelayedFallCountsWhileItWaits) {
  now = atime = 0;
  auto t = std::make_shared<TTkn>()->G(5, 10, 1);
  t->Fall(500);
  Frame(400);
  // Still at its starting height, two cells above the board, because the delay of 500 has not run
  // out at 400. It counts as falling all the same.
  EXPECT_EQ(t->y, -128.0f);
  EXPECT_EQ(nfalling, 1);
  Frame(500 + 875);
  EXPECT_EQ(nfalling, 1);
  // The delay plus the 876 ms of a twelve-row fall, from y -128 to 640.
  Frame(500 + 876);
  EXPECT_EQ(t->y, 640.0f);
  EXPECT_EQ(nfalling, 1);
  Frame(500 + 892);
  EXPECT_EQ(nfalling, 0);
}

TEST_F(BoardTest, FallOffTheBoardIsRefused) {
  // Writing past row 10 would land outside the grid's storage.
  Fill({"1.........", "2........."});
  // Row 9 plus 3 would be row 12, and the last row is 10.
  EXPECT_THROW(grid[0][9]->FallBy(3), std::out_of_range);
}

// --- the move and hovering --------------------------------------------------

class MoveTest : public BoardTest {
 protected:
  // One full bottom row, a known queue and four moves made. The tests below work out their
  // expected digits from the 7 in column 0 and the 5 at the head of the queue.
  MoveTest() {
    Fill({"7364018259"});
    nextnums = {5, 2, 9, 1, 4};
    state = Play;
    moves = 4;
    now = 3000;
  }
};

TEST_F(MoveTest, ClickOnHoveredTokenAddsTheFirstNumber) {
  // The one random number a move draws: it refills the end of the queue.
  plat.scriptedInts = {6};
  cx = 0;
  cy = 10;
  mhit = 1;
  Frame(3000);
  const auto& t = *grid[0][10];
  // 7 + 5 = 12, of which the token keeps the last digit, 2.
  EXPECT_EQ(t.w, 2);
  EXPECT_EQ(moves, 5);
  EXPECT_EQ(nextnums, (std::array<std::int32_t, 5>{2, 9, 1, 4, 6}));
  EXPECT_EQ(movetime, 3000);
  EXPECT_EQ(state, Moved);
  EXPECT_EQ(t.h, 1);
  EXPECT_EQ(t.hltime, 3000);
}

TEST_F(MoveTest, SeveralClicksInOneFrameMakeOneMove) {
  cx = 0;
  cy = 10;
  mhit = 3;
  Frame(3000);
  EXPECT_EQ(grid[0][10]->w, 2);
  EXPECT_EQ(moves, 5);
  // The queue moved up by one place only. Its last number is not checked, as it comes from the
  // seeded generator here.
  EXPECT_EQ(nextnums[0], 2);
  EXPECT_EQ(nextnums[3], 4);
  EXPECT_TRUE(plat.scriptedInts.empty());
}

TEST_F(MoveTest, ClickWithoutATokenUnderTheMouseDoesNothing) {
  // An empty cell just above a token, an empty corner, then positions left of, right of and below
  // the board, which must not be used to index the grid.
  const std::array<std::pair<int, int>, 5> cells{{{5, 9}, {0, 0}, {-1, 10}, {10, 10}, {3, 11}}};
  for (const auto& [c, r] : cells) {
    cx = c;
    cy = r;
    mhit = 1;
    Frame(3000);
    EXPECT_EQ(state, Play) << c << "," << r;
  }
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(nextnums, (std::array<std::int32_t, 5>{5, 2, 9, 1, 4}));
  for (int c = 0; c < kCols; ++c) EXPECT_EQ(grid[c][10]->w, "7364018259"[c] - '0');
}

TEST_F(MoveTest, HoverFollowsTheMouseInPlayAndFadesOutInSettle) {
  auto a = grid[2][10];
  auto b = grid[3][10];
  cx = 2;
  cy = 10;
  Frame(3000);
  EXPECT_EQ(a->h, 1);
  EXPECT_EQ(a->hltime, 3000);
  Frame(3100);  // still hovered: the fade keeps its start
  EXPECT_EQ(a->hltime, 3000);
  cx = 3;
  Frame(3200);
  EXPECT_EQ(a->h, 0);
  EXPECT_EQ(a->hltime, 3200);
  EXPECT_EQ(b->h, 1);

  // Outside Play and Settle the flags stay as they are.
  state = Clear;
  // The mouse is back over a, but in Clear neither token may react to it.
  cx = 2;
  Frame(3300);
  EXPECT_EQ(a->h, 0);
  EXPECT_EQ(b->h, 1);

  // Settle puts out b's hover and leaves a's hltime at 3200, although the mouse is on a: hovers
  // end in this state but do not begin.
  state = Settle;
  Frame(3400);
  EXPECT_EQ(b->h, 0);
  EXPECT_EQ(b->hltime, 3400);
  EXPECT_EQ(a->hltime, 3200);
}

TEST_F(MoveTest, TokensAfterTheMovedOneKeepTheirHover) {
  // grid[9][10] comes after grid[0][10] in glist.
  auto last = grid[9][10];
  last->h = 1;
  last->hltime = 2500;
  cx = 0;
  cy = 10;
  mhit = 1;
  Frame(3000);
  EXPECT_EQ(state, Moved);
  // The click turns Play into Moved partway through the update pass. By the time this token has
  // its turn the state is no longer Play, so its hover is not put out even though the mouse is
  // elsewhere.
  EXPECT_EQ(last->h, 1);
  EXPECT_EQ(last->hltime, 2500);
}

// --- neighbours -----------------------------------------------------------

struct NbCase {
  const char* name;
  // Where the equal neighbour lies, as columns and rows from the centre. Rows count downwards, so
  // Above is dr -1.
  int dc, dr;
};

class NeighbourTest : public BoardTest, public ::testing::WithParamInterface<NbCase> {};

TEST_P(NeighbourTest, CountsAndMarksOnlyEqualOrthogonalNeighbours) {
  const auto p = GetParam();
  auto t = Put(4, 5, 3);
  auto equal = Put(4 + p.dc, 5 + p.dr, 3);
  // The other three sides hold other digits, the diagonals equal ones.
  constexpr std::array<std::pair<int, int>, 4> sides{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};
  constexpr std::array<std::pair<int, int>, 4> corners{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
  for (const auto& [dc, dr] : sides) {
    if (dc != p.dc || dr != p.dr) Put(4 + dc, 5 + dr, 8);
  }
  std::vector<std::shared_ptr<TTkn>> diagonal;
  for (const auto& [dc, dr] : corners) diagonal.push_back(Put(4 + dc, 5 + dr, 3));

  // CNb returns the number of equal neighbours either way; with 1 it also marks them, but not the
  // token it is called on.
  EXPECT_EQ(t->CNb(0), 1);
  EXPECT_EQ(equal->marked, 0);
  EXPECT_EQ(t->CNb(1), 1);
  EXPECT_EQ(equal->marked, 1);
  EXPECT_EQ(t->marked, 0);
  for (const auto& d : diagonal) EXPECT_EQ(d->marked, 0);
  // All nine cells of this block are filled by now, so each can be read without a null check.
  for (int c = 3; c <= 5; ++c) {
    for (int r = 4; r <= 6; ++r) {
      if (grid[c][r]->w == 8) {
        EXPECT_EQ(grid[c][r]->marked, 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FourSides, NeighbourTest,
                         ::testing::Values(NbCase{"Above", 0, -1}, NbCase{"Left", -1, 0},
                                           NbCase{"Right", 1, 0}, NbCase{"Below", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, CornerTokensCountOnlyTheirOnBoardNeighbours) {
  // Every cell holds a 6, so each corner has exactly two equal neighbours.
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) Put(c, r, 6);
  EXPECT_EQ(grid[0][0]->CNb(0), 2);
  EXPECT_EQ(grid[9][0]->CNb(0), 2);
  EXPECT_EQ(grid[0][10]->CNb(0), 2);
  EXPECT_EQ(grid[9][10]->CNb(0), 2);
  // An edge cell has three neighbours on the board and an inner one four.
  EXPECT_EQ(grid[9][5]->CNb(0), 3);
  EXPECT_EQ(grid[4][0]->CNb(0), 3);
  EXPECT_EQ(grid[4][5]->CNb(0), 4);
}

TEST_F(BoardTest, NewTokenOutsideTheGridSeesTheCellsAroundItsOwn) {
  Fill({"5.........", "45........"});
  auto t = std::make_shared<TTkn>()->G(1, 9, 5);  // not stored yet
  // The 5 to the left and the 5 below count; the 4 on the diagonal does not. The cells are found
  // from the token's own column and row, as the grid does not hold it yet.
  EXPECT_EQ(t->CNb(0), 2);
  t->MNb();
  // Unlike CNb(1), MNb marks the token itself along with its equal neighbours.
  EXPECT_EQ(t->marked, 1);
  EXPECT_EQ(grid[0][9]->marked, 1);
  EXPECT_EQ(grid[1][10]->marked, 1);
  EXPECT_EQ(grid[0][10]->marked, 0);
}

// --- marking groups ---------------------------------------------------------

struct GroupCase {
  const char* name;
  std::vector<std::string> board;
  std::vector<std::string> marks;
};

class MarkGroupsTest : public BoardTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(MarkGroupsTest, MarksExactlyTheSetsOfThreeOrMore) {
  const auto& p = GetParam();
  Fill(p.board);
  state = Moved;
  // An arbitrary old value that differs from now, so that a run without a group can be seen to
  // leave marktime alone.
  marktime = 7;
  now = 5000;
  // The expected result, state and time all follow from whether the picture of marks holds an 'x'.
  const bool any = std::any_of(p.marks.begin(), p.marks.end(),
                               [](const std::string& s) { return s.find('x') != s.npos; });

  EXPECT_EQ(MarkGroups(), any ? 1 : 0);
  EXPECT_EQ(Marks(static_cast<int>(p.board.size())), p.marks);
  EXPECT_EQ(state, any ? Clear : Moved);
  EXPECT_EQ(marktime, any ? 5000 : 7);
  EXPECT_EQ(CheckGrid(), "");
}

// Sets join through sides only, and a pair stays unmarked even beside a set or another pair. In
// LineOfFive the two end tokens have one equal neighbour each and must still be marked, while the
// 4 and the 5 that touch nothing equal stay clear.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MarkGroupsTest,
    ::testing::Values(
        GroupCase{"LineAcross", {"1112......"}, {"xxx......."}},
        GroupCase{"LineDown", {"1.........", "1.........", "12........"},
                  {"x.........", "x.........", "x........."}},
        GroupCase{"Pair", {"1122......"}, {".........."}},
        GroupCase{"PairOnPair", {"12........", "12........"}, {"..........", ".........."}},
        GroupCase{"L", {"2.........", "22........"}, {"x.........", "xx........"}},
        GroupCase{"Square", {"33........", "33........"}, {"xx........", "xx........"}},
        GroupCase{"LineOfFive", {"4444456...", "0123501234"},
                  {"xxxxx.....", ".........."}},
        GroupCase{"SetBesideAPair", {"5.........", "5166......", "5278......"},
                  {"x.........", "x.........", "x........."}},
        GroupCase{"TwoSets", {"9.....7...", "9....777..", "91234566.."},
                  {"x.....x...", "x....xxx..", "x........."}},
        GroupCase{"NoGroup", {"2121212121", "1212121212"},
                  {"..........", ".........."}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- new tokens ---------------------------------------------------------------

TEST_F(BoardTest, DropTenOnAnEmptyBoardFillsTheBottomRow) {
  now = 4000;
  atime = 0;
  state = Moved;
  DropTkns(10);
  // DropTkns moves atime up to now, so the falls start at 4000 and not at the old 0.
  EXPECT_EQ(atime, 4000);
  EXPECT_EQ(state, Settle);
  EXPECT_EQ(nfalling, 10);
  EXPECT_EQ(glist.Size(), 10u);
  for (int c = 0; c < kCols; ++c) {
    ASSERT_NE(grid[c][10], nullptr) << c;
    EXPECT_EQ(TokensIn(c), 1);
    EXPECT_EQ(grid[c][10]->falling, 1);
    EXPECT_EQ(grid[c][10]->ate, 4000 + 876);
  }
  Frame(4876);
  Frame(4892);
  EXPECT_EQ(nfalling, 0);
  // Column 9 lies at 96 + 9 * 64 = 672.
  EXPECT_EQ(grid[9][10]->x, 672.0f);
  EXPECT_EQ(grid[9][10]->y, 640.0f);
  EXPECT_EQ(CheckGrid(), "");
}

TEST_F(BoardTest, DropDrawsTheColumnThenTheDigitAndSkipsUsedColumns) {
  // Column 3 gets digit 7. The second 3 is a used column, so another column is drawn at once with
  // no digit between, and column 5 gets digit 0.
  plat.scriptedInts = {3, 7, 3, 5, 0};
  DropTkns(2);
  EXPECT_TRUE(plat.scriptedInts.empty());
  ASSERT_NE(grid[3][10], nullptr);
  ASSERT_NE(grid[5][10], nullptr);
  EXPECT_EQ(grid[3][10]->w, 7);
  EXPECT_EQ(grid[5][10]->w, 0);
  EXPECT_EQ(glist.Size(), 2u);
}

TEST_F(BoardTest, FullColumnCountsWithoutAToken) {
  for (int r = 0; r < kRows; ++r) Put(4, r, r % 10);
  // Column 4 is full: it uses up one of the two drops and draws no digit. The second drop takes
  // column 6 and digit 2, which makes 11 + 1 = 12 tokens.
  plat.scriptedInts = {4, 6, 2};
  DropTkns(2);
  EXPECT_TRUE(plat.scriptedInts.empty());
  EXPECT_EQ(TokensIn(4), 11);
  ASSERT_NE(grid[6][10], nullptr);
  EXPECT_EQ(grid[6][10]->w, 2);
  EXPECT_EQ(glist.Size(), 12u);
}

TEST_F(BoardTest, ColumnOfTenGetsItsTokenInRowZero) {
  for (int r = 1; r < kRows; ++r) Put(4, r, r % 10);
  now = 100;
  plat.scriptedInts = {4, 8};
  DropTkns(1);
  auto t = grid[4][0];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->w, 8);
  // From y -128 to row 0 is two cells, which take 357 ms.
  Frame(100 + 356);
  EXPECT_LT(t->y, 0.0f);
  Frame(100 + 357);
  EXPECT_EQ(t->y, 0.0f);
  EXPECT_EQ(t->x, 96.0f + 4 * 64);
  EXPECT_EQ(CheckGrid(), "");
}

TEST_F(BoardTest, EachDropUsesDistinctColumns) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    plat.Seed(seed);
    // Runs through 1 to 10: seed 9 asks for ten tokens, seed 10 for one.
    const int n = static_cast<int>(seed % 10) + 1;
    ResetGlobals();
    DropTkns(n);
    int total = 0;
    for (int c = 0; c < kCols; ++c) {
      EXPECT_LE(TokensIn(c), 1) << "seed " << seed;
      total += TokensIn(c);
    }
    EXPECT_EQ(total, n) << "seed " << seed;
    // glist was emptied by ResetGlobals and DropTkns adds only tokens, which is what makes the
    // static_cast below valid.
    for (const auto& g : glist) {
      const auto& t = static_cast<const TTkn&>(*g);
      EXPECT_GE(t.w, 0);
      EXPECT_LE(t.w, 9);
    }
  }
}

// A move that clears nothing brings one new token at first, one more every
// ten moves, and ten from the ninetieth move on, however long the game goes.
TEST_F(BoardTest, AMoveThatClearsNothingBringsMoreTokensUpToTen) {
  const std::pair<int, int> cases[] = {{1, 1},   {9, 1},   {10, 2},  {19, 2},  {20, 3},
                                       {89, 9},  {90, 10}, {99, 10}, {100, 10}, {250, 10}};
  for (const auto& [made, brought] : cases) {
    ResetGlobals();
    state = Moved;
    moves = made;  // counting the move just made
    // The board is empty, so there is no group to clear and this one step goes from Moved straight
    // to new tokens and Settle.
    UpdGame();
    // The count is moves / 10 + 1, at most 10: 19 moves give 2, and 250 would give 26 but stay at
    // 10.
    EXPECT_EQ(static_cast<int>(glist.Size()), brought) << made << " moves";
    EXPECT_EQ(state, Settle) << made << " moves";
  }
}

TEST_F(BoardTest, DropMoreThanTenIsClamped) {
  DropTkns(25);  // would never find an eleventh column
  for (int c = 0; c < kCols; ++c) EXPECT_EQ(TokensIn(c), 1);
  EXPECT_EQ(glist.Size(), 10u);
}

// --- the grid check -----------------------------------------------------------

TEST_F(BoardTest, GridCheckNamesTheFirstBrokenRule) {
  struct Breakage {
    const char* expect;
    // A plain function pointer, so each breakage is a lambda without captures that works on the
    // globals.
    void (*apply)();
  };
  // They act on the 4 in column 1, row 9, and the 2 below it. At rest the 4 lies at x 160, y 576,
  // so 100 and 570 are both off its cell; 10 and -1 are the nearest values outside the digits.
  const Breakage cases[] = {
      {"below a token", [] { grid[1][10] = nullptr; }},
      {"names cell", [] { grid[1][9]->ix = 2; }},
      {"rests at", [] { grid[1][9]->y = 570.0f; }},
      {"rests at", [] { grid[1][9]->x = 100.0f; }},
      {"digit 10", [] { grid[1][9]->w = 10; }},
      {"digit -1", [] { grid[1][9]->w = -1; }},
      {"not in glist", [] { glist.Remove(grid[1][9].get()); }},
  };
  for (const auto& b : cases) {
    ResetGlobals();
    Fill({".4........", "1234......"});
    // The board must be sound first, or the fault found below might not come from the breakage.
    ASSERT_EQ(CheckGrid(), "");
    b.apply();
    // Only a part of the message is compared, so rewording CheckGrid's messages can fail this
    // test.
    EXPECT_NE(CheckGrid().find(b.expect), std::string::npos) << b.expect << ": " << CheckGrid();
  }
}

TEST_F(BoardTest, GridCheckAcceptsTokensStillFalling) {
  now = atime = 0;
  Fill({"1234......"});
  auto t = std::make_shared<TTkn>()->G(0, 9, 5);
  // The grid holds the token in row 9 from this call on, though it is drawn far above: at 100 it
  // still waits, and at 600 it is 400 ms into an eleven-row fall of 839 ms. Its position must not
  // be held against it until it lands.
  t->Fall(200);
  Frame(100);
  EXPECT_EQ(CheckGrid(), "");
  Frame(600);
  EXPECT_EQ(CheckGrid(), "");
}

}  // namespace
}  // namespace vs
