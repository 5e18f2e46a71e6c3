// The token's side of the game: hover and the move, the neighbour rule, and
// falling into a cell.
#include <cmath>
#include <stdexcept>
#include <string>

#include "board/ttkn.h"
#include "game/globals.h"
#include "platform/platform.h"

namespace vs {

int FallDuration(int d) {
  if (d <= 0) return 0;
  // The divisor is the float nearest 0.001 (a hair above it), widened to
  // double; that is what makes a fall of ten rows take 799 ms, not 800.
  return static_cast<int>(std::sqrt(static_cast<double>(d) / static_cast<double>(0.001f)));
}

// Highlighted while the mouse is over it and the board waits for a move,
// never while tokens fall, and as it was in every other state.
int TTkn::WantedHover() const {
  if (state == Play) return cx == ix && cy == iy ? 1 : 0;
  if (state == Settle) return 0;
  return h;
}

void TTkn::Upd() {
  TG::Upd();
  if (const int wanted = WantedHover(); wanted != h) {
    h = wanted;
    hltime = now;
  }
  if (state == Play) {
    // The state change below keeps any later token from moving in this
    // frame, so several clicks in one frame still make one move.
    if (h == 1 && mhit != 0) {
      w = (w + nextnums[0]) % 10;
      moves += 1;
      for (std::size_t i = 0; i + 1 < nextnums.size(); ++i) nextnums[i] = nextnums[i + 1];
      nextnums.back() = Plat().RandInt(1, 9);
      movetime = now;
      state = Moved;
    }
  } else if (state == Settle && falling == 1) {
    // Counted in its landing frame too, so Settle lasts one frame past the
    // last landing.
    nfalling += 1;
    if (anim == 0) falling = 0;
  }
}

int TTkn::CNb(int mark) {
  int count = 0;
  // Above, left, right, below.
  for (int i = 0; i < 4; ++i) {
    const int c = ix + (4 - i) % 3 - 1;
    const int r = iy + (i + 1) / 2 - 1;
    if (c < 0 || c >= kCols || r < 0 || r >= kRows) continue;
    const std::shared_ptr<TTkn>& t = grid[c][r];
    if (t && t->w == w) {
      ++count;
      if (mark != 0) t->marked = 1;
    }
  }
  return count;
}

int TTkn::MNb() {
  marked = 1;
  CNb(1);
  return 0;
}

int TTkn::Fall(int delay) {
  if (ix < 0 || ix >= kCols || iy < 0 || iy >= kRows) {
    // A cell off the board would write outside the grid.
    throw std::out_of_range("token falling to cell (" + std::to_string(ix) + ", " +
                            std::to_string(iy) + ") off the board");
  }
  grid[ix][iy] = std::static_pointer_cast<TTkn>(shared_from_this());
  const int d = static_cast<int>(static_cast<float>(iy * kCell + kBoardY) - y);
  // Counted now, not only in the next update pass: the clearing decides in
  // this same frame whether anything is falling.
  nfalling += 1;
  A(delay, FallDuration(d), 0.0f, static_cast<float>(d), 1, 0);
  state = Settle;
  falling = 1;
  return 0;
}

int TTkn::FallBy(int n) {
  if (grid[ix][iy].get() == this) grid[ix][iy] = nullptr;
  iy += n;
  Fall(0);
  return 0;
}

}  // namespace vs
