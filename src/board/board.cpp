#include "board/board.h"

#include <algorithm>
#include <array>

#include "board/ttkn.h"
#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

int MarkGroups() {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const std::shared_ptr<TTkn>& t = grid[c][r];
      // A token with two equal neighbours is the middle or corner of a set
      // of three; marking it with its neighbours covers every such set.
      if (t && t->CNb(0) > 1) {
        t->MNb();
        marktime = now;
        state = Clear;
      }
    }
  }
  return state == Clear ? 1 : 0;
}

void DropTkns(int n) {
  // More than ten distinct columns cannot be drawn; the loop would not end.
  n = std::clamp(n, 0, kCols);
  atime = now;
  std::array<bool, kCols> used{};
  int placed = 0;
  while (placed < n) {
    const int c = Plat().RandInt(0, kCols - 1);
    if (used[c]) continue;
    used[c] = true;
    ++placed;
    for (int r = kRows - 1; r >= 0; --r) {
      if (!grid[c][r]) {
        std::make_shared<TTkn>()->G(c, r, Plat().RandInt(0, 9))->Fall(0);
        break;
      }
    }
  }
}

namespace {

std::string Cell(int c, int r) {
  return "(" + std::to_string(c) + ", " + std::to_string(r) + ")";
}

}  // namespace

std::string CheckGrid() {
  for (int c = 0; c < kCols; ++c) {
    bool seenToken = false;
    for (int r = 0; r < kRows; ++r) {
      const std::shared_ptr<TTkn>& t = grid[c][r];
      if (!t) {
        if (seenToken) return "empty cell " + Cell(c, r) + " below a token";
        continue;
      }
      seenToken = true;
      if (t->ix != c || t->iy != r) {
        return "token in cell " + Cell(c, r) + " names cell " + Cell(t->ix, t->iy);
      }
      if (t->w < 0 || t->w > 9) {
        return "token in cell " + Cell(c, r) + " has digit " + std::to_string(t->w);
      }
      const float restX = static_cast<float>(c * kCell + kBoardX);
      const float restY = static_cast<float>(r * kCell + kBoardY);
      if (t->anim == 0 && (t->x != restX || t->y != restY)) {
        return "token in cell " + Cell(c, r) + " rests at (" + std::to_string(t->x) + ", " +
               std::to_string(t->y) + ")";
      }
      if (!glist.Contains(t.get())) return "token in cell " + Cell(c, r) + " is not in glist";
    }
  }
  return "";
}

}  // namespace vs
