#include "bot.h"

#include <array>
#include <vector>

#include "board/ttkn.h"
#include "game/globals.h"
#include "scene/tg.h"

namespace vs {

namespace {

// Where a player sees the buttons once the screens have settled.
constexpr int kBtnX0 = 160, kBtnX1 = 863;
constexpr int kUpperY0 = 500, kUpperY1 = 563;  // "SPIEL STARTEN", "OK"
constexpr int kLowerY0 = 600, kLowerY1 = 663;  // "SPIEL BEENDEN"

using Digits = std::array<std::array<int, kRows>, kCols>;  // -1: empty

// Size of the set of equal digits that touch (c, r), across and down.
int GroupSize(const Digits& d, int c, int r) {
  std::array<std::array<bool, kRows>, kCols> seen{};
  std::vector<std::pair<int, int>> todo{{c, r}};
  seen[c][r] = true;
  int size = 0;
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    ++size;
    const std::array<std::pair<int, int>, 4> nbs{{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}};
    for (auto [nx, ny] : nbs) {
      if (nx < 0 || nx >= kCols || ny < 0 || ny >= kRows || seen[nx][ny]) continue;
      if (d[nx][ny] != d[c][r]) continue;
      seen[nx][ny] = true;
      todo.push_back({nx, ny});
    }
  }
  return size;
}

}  // namespace

void Bot::Shown(int /*frame*/) {
  if (lastState_ != Over && state == Over) ++finished_;
  // Now and then the board comes to wait under a mouse that stays still.
  if (lastState_ != Play && state == Play && Chance(0.3)) hold_ = Pick(1, 20);
  lastState_ = state;
}

FrameInput Bot::Next(int /*frame*/) {
  const bool still = TG::IsAnyAnimating() == 0;
  FrameInput in = mouse_;
  in.clicks = 0;
  switch (state) {
    case Menu:
      if (still) {
        in = finished_ < games_ ? ClickIn({kBtnX0, kUpperY0, kBtnX1, kUpperY1})
                                : ClickIn({kBtnX0, kLowerY0, kBtnX1, kLowerY1});
      }
      break;
    case Over:
      if (still) in = ClickIn({kBtnX0, kUpperY0, kBtnX1, kUpperY1});
      break;
    case Play:
      // Sometimes a hover before the move, held for up to a third of a
      // second; sometimes two clicks at once.
      if (hold_ > 0) {
        --hold_;
      } else if (Chance(0.3)) {
        in = ClickIn({kBoardX, 0, kBoardX + kCols * kCell - 1, kRows * kCell - 1}, 0);
        hold_ = Pick(0, 20);
      } else {
        in = Move();
      }
      break;
    case Quit:
      break;
    default:
      // The board is busy: a click on it now must not be a move.
      if (Chance(0.02)) in = ClickIn({0, 0, 1023, 767});
      break;
  }
  mouse_ = in;
  return in;
}

FrameInput Bot::ClickIn(Rect r, int clicks) {
  FrameInput in;
  in.x = Pick(r.x0, r.x1);
  in.y = Pick(r.y0, r.y1);
  in.clicks = clicks;
  return in;
}

// Mostly a move that forms a group, if there is one; otherwise any token.
FrameInput Bot::Move() {
  Digits d;
  std::vector<std::pair<int, int>> any, grouping;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) d[c][r] = grid[c][r] ? grid[c][r]->w : -1;
  for (int c = 0; c < kCols; ++c) {
    for (int r = 0; r < kRows; ++r) {
      if (d[c][r] < 0) continue;
      any.push_back({c, r});
      const int old = d[c][r];
      d[c][r] = (old + nextnums[0]) % 10;
      if (GroupSize(d, c, r) >= 3) grouping.push_back({c, r});
      d[c][r] = old;
    }
  }
  const auto& from = !grouping.empty() && Chance(0.85) ? grouping : any;
  if (from.empty()) return mouse_;  // an empty board refills by itself
  const auto [c, r] = from[static_cast<std::size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
  const int x0 = kBoardX + c * kCell, y0 = kBoardY + r * kCell;
  return ClickIn({x0, y0, x0 + kCell - 1, y0 + kCell - 1}, Chance(0.05) ? 2 : 1);
}

}  // namespace vs
