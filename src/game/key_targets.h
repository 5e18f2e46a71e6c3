// What the game shows that keys can reach: read by the back ends' key cursor
// (present/key_cursor.h), which turns keys into the pointer and clicks the
// game reads. Reading it changes nothing in the game.
#pragma once

#include "present/key_targets.h"

namespace vs {

// The buttons of the screen being shown, or the board while a game runs,
// and whether the token in cell (col, row) shows its hover look.
KeyTargets ReadKeyTargets(int col, int row);

}  // namespace vs
