/*
 * Builds a snapshot of what keys can reach: the game state picks the screen, the screen picks its
 * buttons, and the board layout is filled in whatever the screen. Button positions are read live,
 * so a sliding button is reported where it is now.
 */
#include "game/key_targets.h"

#include "board/ttkn.h"
#include "game/globals.h"
#include "scene/tbtn.h"

namespace vs {

namespace {

void AddButton(KeyTargets& t, const std::shared_ptr<TBtn>& b) {
  // A button not yet created, or one beyond the array's capacity, is left out without an error.
  if (!b || t.buttons >= KeyTargets::kMaxButtons) return;
  t.button[t.buttons++] = KeyTargets::Rect{static_cast<int>(b->x), static_cast<int>(b->y),
                                           TBtn::kWidth, TBtn::kHeight};
}

// The buttons the game asks in this state, and the states in which the
// board takes a move or is about to.
KeyTargets::Screen ScreenOf(std::int32_t s) {
  switch (s) {
    case Menu: return KeyTargets::Screen::Menu;
    case Over: return KeyTargets::Screen::Over;
    case Play:
    case Moved:
    case Check:
    case Clear:
    case Settle: return KeyTargets::Screen::Board;
    default: return KeyTargets::Screen::None;
  }
}

}  // namespace

KeyTargets ReadKeyTargets(int col, int row) {
  KeyTargets t;
  t.screen = ScreenOf(state);
  if (t.screen == KeyTargets::Screen::Menu) {
    AddButton(t, btnstart);
    AddButton(t, btnquit);
  } else if (t.screen == KeyTargets::Screen::Over) {
    AddButton(t, btnok);
  }
  t.boardX = kBoardX;
  t.boardY = kBoardY;
  t.cell = kCell;
  t.cols = kCols;
  t.rows = kRows;
  // Guards the grid index: column 10, say, is past the last one, and cellLit then keeps its
  // default.
  if (col >= 0 && col < kCols && row >= 0 && row < kRows) {
    const std::shared_ptr<TTkn>& tkn = grid[col][row];
    t.cellLit = tkn && tkn->h == 1 && tkn->marked == 0;
  }
  return t;
}

}  // namespace vs
