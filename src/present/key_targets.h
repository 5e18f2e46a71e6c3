// What the keys can reach on the game's screen at one moment, as the game
// reports it (ReadKeyTargets, game/key_targets.h): the buttons of a menu, or
// the board. Plain numbers in the game's coordinates, so that the back ends'
// key cursor needs nothing of the game's own headers.
#pragma once

namespace vs {

struct KeyTargets {
  enum class Screen { None, Menu, Over, Board };
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  static constexpr int kMaxButtons = 2;

  Screen screen = Screen::None;
  // The screen's buttons, top to bottom, where each stands now: they slide.
  int buttons = 0;
  Rect button[kMaxButtons];
  // The board: its top-left corner, the cells' size, how many there are.
  int boardX = 0, boardY = 0, cell = 0, cols = 0, rows = 0;
  // Whether the token in the cell asked about shows the game's hover look.
  bool cellLit = false;
};

// Asks the game about the cell (col, row), which may lie off the board.
using KeyTargetQuery = KeyTargets (*)(int col, int row);

}  // namespace vs
