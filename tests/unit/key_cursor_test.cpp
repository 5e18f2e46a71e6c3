// The key cursor: the keys as the pointer and its clicks, its stops at the
// board's edges, the buttons it chooses, the hand-over between mouse and
// keys, and the marks it draws over the frame; then the same in the real
// game on the recording back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "pictures/image.h"
#include "present/key_cursor.h"
#include "present/key_marks.h"

namespace vs {
namespace {

using Key = KeyCursor::Key;
using Screen = KeyTargets::Screen;

// A stand-in for the game: the screen shown and, on the board, which cells
// show their token's hover look.
struct FakeGame {
  Screen screen = Screen::Board;
  int buttons = 2;
  int buttonY = 500;
  int litCol = -1, litRow = -1;
};
FakeGame fake;

KeyTargets FakeTargets(int col, int row) {
  KeyTargets t;
  t.screen = fake.screen;
  if (fake.screen == Screen::Menu || fake.screen == Screen::Over) {
    t.buttons = fake.screen == Screen::Menu ? fake.buttons : 1;
    for (int i = 0; i < t.buttons; ++i) t.button[i] = {160, fake.buttonY + 100 * i, 704, 64};
  }
  t.boardX = 96;
  t.cell = 64;
  t.cols = 10;
  t.rows = 11;
  t.cellLit = col == fake.litCol && row == fake.litRow;
  return t;
}

class KeyCursorTest : public ::testing::Test {
 protected:
  KeyCursorTest() { fake = FakeGame{}; }

  void PressAll(const std::string& keys) {
    for (char k : keys) {
      switch (k) {
        case 'u': cursor.Press(Key::Up); break;
        case 'd': cursor.Press(Key::Down); break;
        case 'l': cursor.Press(Key::Left); break;
        case 'r': cursor.Press(Key::Right); break;
        default: FAIL() << "no key " << k;
      }
    }
  }

  static KeyCursor::Point CellCentre(int col, int row) {
    return {96 + col * 64 + 32, row * 64 + 32};
  }

  KeyCursor cursor{&FakeTargets};
};

void PrintTo(KeyCursor::Point p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

TEST_F(KeyCursorTest, ArrowsMoveOverTheBoardAndStopAtItsEdges) {
  struct Case {
    const char* keys;
    int col, row;
  };
  // From the middle, cell (4, 5), the mouse never having been over the board.
  const std::vector<Case> cases{
      {"r", 5, 5},
      {"lllllllll", 0, 5},
      {"rrrrrrrrrr", 9, 5},
      {"uuuuuuuu", 4, 0},
      {"dddddddd", 4, 10},
      {"uuuuuulllllll", 0, 0},
      {"ddddddrrrrrrrr", 9, 10},
      {"rrrrrrrrrrl", 8, 5},  // back from the edge at once: no wrap-around
  };
  for (const Case& c : cases) {
    KeyCursor fresh(&FakeTargets);
    for (char k : std::string(c.keys))
      fresh.Press(k == 'u' ? Key::Up : k == 'd' ? Key::Down : k == 'l' ? Key::Left : Key::Right);
    EXPECT_EQ(fresh.Column(), c.col) << c.keys;
    EXPECT_EQ(fresh.Row(), c.row) << c.keys;
    EXPECT_EQ(fresh.Pointer(), CellCentre(c.col, c.row)) << c.keys;
  }
}

TEST_F(KeyCursorTest, SpaceOrEnterClicksOnTheCellOnce) {
  PressAll("dd");
  EXPECT_EQ(cursor.TakeClicks(), 0);
  EXPECT_TRUE(cursor.Press(Key::Press));
  EXPECT_EQ(cursor.Pointer(), CellCentre(4, 7));
  EXPECT_EQ(cursor.TakeClicks(), 1);
  EXPECT_EQ(cursor.TakeClicks(), 0);
  // The board has no use for Tab: a page moves the focus on with it.
  EXPECT_FALSE(cursor.Press(Key::Next));
  EXPECT_FALSE(cursor.Press(Key::Previous));
}

TEST_F(KeyCursorTest, TheMouseAndTheKeysHandThePointerOver) {
  cursor.MouseAt(300, 200);  // over cell (3, 3)
  EXPECT_FALSE(cursor.InUse());
  EXPECT_EQ(cursor.Pointer(), (KeyCursor::Point{300, 200}));
  // The first key starts where the mouse is, and moves from there.
  cursor.Press(Key::Right);
  EXPECT_TRUE(cursor.InUse());
  EXPECT_EQ(cursor.Pointer(), CellCentre(4, 3));
  // The mouse moves: the pointer is the mouse's again, the cell is kept.
  cursor.MouseAt(900, 700);  // off the board
  EXPECT_FALSE(cursor.InUse());
  EXPECT_EQ(cursor.Pointer(), (KeyCursor::Point{900, 700}));
  // Keys again, the mouse off the board: from the middle.
  cursor.Press(Key::Down);
  EXPECT_EQ(cursor.Pointer(), CellCentre(4, 6));
  // A click of the mouse takes it back too, a key after it again.
  cursor.MouseAt(200, 100);
  cursor.Press(Key::Press);
  EXPECT_EQ(cursor.Pointer(), CellCentre(1, 1));
}

TEST_F(KeyCursorTest, TheCursorStaysOnItsCellUntilTheNextGame) {
  PressAll("rrdd");
  // Tokens fall and land, hover looks come and go: only a key moves it.
  for (int lit : {-1, 6, -1}) {
    fake.litCol = lit;
    fake.litRow = 7;
    EXPECT_EQ(cursor.Pointer(), CellCentre(6, 7));
  }
  // The game ends; the next one starts in the middle again.
  for (Screen s : {Screen::None, Screen::Over, Screen::Menu, Screen::Board}) {
    fake.screen = s;
    cursor.Pointer();
  }
  EXPECT_EQ(cursor.Pointer(), CellCentre(4, 5));
}

TEST_F(KeyCursorTest, MenusChooseAmongTheirButtons) {
  fake.screen = Screen::Menu;
  auto centre = [](int i) { return KeyCursor::Point{512, 532 + 100 * i}; };
  // The first button is chosen as the menu appears: Enter presses it.
  EXPECT_TRUE(cursor.Press(Key::Press));
  EXPECT_EQ(cursor.Pointer(), centre(0));
  EXPECT_EQ(cursor.TakeClicks(), 1);
  struct Step {
    Key key;
    bool used;
    int chosen;
  };
  const std::vector<Step> steps{
      {Key::Down, true, 1},      {Key::Down, true, 1},  // stops at the last
      {Key::Up, true, 0},        {Key::Up, true, 0},    // ... and the first
      {Key::Right, true, 1},     {Key::Left, true, 0},
      {Key::Next, true, 1},      {Key::Next, false, 1},  // Tab past the last: the page's
      {Key::Previous, true, 0},  {Key::Previous, false, 0},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(cursor.Press(steps[i].key), steps[i].used) << "step " << i;
    EXPECT_EQ(cursor.Pointer(), centre(steps[i].chosen)) << "step " << i;
  }
  // The pointer follows a sliding button.
  cursor.Press(Key::Down);
  fake.buttonY = 300;
  EXPECT_EQ(cursor.Pointer(), (KeyCursor::Point{512, 432}));
  // Another screen and back: the first button again.
  fake.screen = Screen::Over;
  EXPECT_EQ(cursor.Pointer(), (KeyCursor::Point{512, 332}));
  fake.screen = Screen::Menu;
  EXPECT_EQ(cursor.Pointer(), (KeyCursor::Point{512, 332}));
}

TEST_F(KeyCursorTest, MarksTheChosenButtonAndAnUnlitCellOnlyWhileKeysAreInUse) {
  DrawList frame;
  Image background(Picture{8, 8, false, std::vector<std::uint8_t>(256, 9), ""}, 8, 8, 0, 1);
  frame.Add(DrawCmd{&background, 0, 0, 0, 1, 0, BlendMode::Alpha});

  // Never a key: the frame itself, nothing made, nothing drawn.
  fake.screen = Screen::Menu;
  EXPECT_EQ(&cursor.WithMarks(frame), &frame);

  cursor.Press(Key::Down);
  const DrawList& menu = cursor.WithMarks(frame);
  ASSERT_EQ(menu.Size(), 2u);
  EXPECT_EQ(menu[0], frame[0]);
  EXPECT_EQ(menu[1].x, 160 - kButtonMarkMargin);
  EXPECT_EQ(menu[1].y, 600 - kButtonMarkMargin);
  EXPECT_EQ(menu[1].image->CellW(), 704 + 2 * kButtonMarkMargin);
  EXPECT_EQ(cursor.MarksDrawn(), 1);

  // On the board: a cell whose token shows the hover look needs no mark.
  fake.screen = Screen::Board;
  cursor.Press(Key::Left);  // from the middle, (4, 5), to (3, 5)
  fake.litCol = 3;
  fake.litRow = 5;
  EXPECT_EQ(&cursor.WithMarks(frame), &frame);
  EXPECT_EQ(cursor.MarksDrawn(), 0);
  fake.litCol = -1;  // tokens falling, or no token in the cell
  const DrawList& board = cursor.WithMarks(frame);
  ASSERT_EQ(board.Size(), 2u);
  EXPECT_EQ(board[1].x, 96 + 3 * 64);
  EXPECT_EQ(board[1].y, 5 * 64);
  EXPECT_EQ(board[1].image->PixelScale(), 2);

  // The mouse takes over: the marks go.
  cursor.MouseAt(10, 10);
  EXPECT_EQ(&cursor.WithMarks(frame), &frame);
}

// The real game on the recording back end.
class KeysInTheGame : public GameRun {};

TEST_F(KeysInTheGame, EnterOnTheSettledMenuStartsAGameAndArrowsReachTheTokens) {
  const std::int64_t t = StartToMenu();
  EXPECT_TRUE(plat.lastMarks.empty());  // nothing new without a key
  plat.PressKey(Key::Press);
  FrameAt(t + 17);
  EXPECT_EQ(state, Settle);
  RunUntilPlay();
  // The cursor is in the middle, its token lit by the game's own look.
  plat.PressKey(Key::Down);
  plat.PressKey(Key::Down);
  RunTo(plat.clock + 300);
  ASSERT_NE(grid[4][7], nullptr);
  EXPECT_EQ(grid[4][7]->h, 1);
  EXPECT_TRUE(plat.lastMarks.empty());
  const int before = grid[4][7]->w;
  plat.PressKey(Key::Press);
  RunFrame();
  EXPECT_EQ(moves, 1);
  EXPECT_NE(state, Play);
  EXPECT_NE(grid[4][7] ? grid[4][7]->w : before, before);
}

TEST_F(KeysInTheGame, TheChosenButtonIsMarkedInTheDrawnFrameAndNotInTheGames) {
  StartToMenu();
  plat.PressKey(Key::Down);
  RunFrame();
  ASSERT_EQ(plat.lastMarks.size(), 1u);
  EXPECT_EQ(plat.lastMarks[0].x, btnquit->x - kButtonMarkMargin);
  EXPECT_EQ(plat.lastMarks[0].y, btnquit->y - kButtonMarkMargin);
  for (const DrawCmd& c : plat.lastFrame) EXPECT_NE(c.image, plat.lastMarks[0].image);
  // Escape still ends the program at once.
  plat.escape = true;
  EXPECT_TRUE(LoopShouldEnd());
}

}  // namespace
}  // namespace vs
