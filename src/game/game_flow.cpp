#include "game/game_flow.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "board/board.h"
#include "board/ttkn.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "platform/platform.h"
#include "render/tdrop.h"
#include "scene/panels.h"
#include "scene/tbtn.h"

namespace vs {

namespace {

// Tokens arrive one every 50 ms: row 10 left to right, row 9 right to left,
// and so on up to row 5.
int FillDelay(int c, int r) { return ((10 - r) * 10 + std::abs((r % 2) * 9 - c)) * 50; }

void FillBoard() {
  Platform& p = Plat();
  for (int r = 5; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      auto t = std::make_shared<TTkn>()->G(c, r, p.RandInt(0, 9));
      // Only the tokens placed so far are in the grid, so this compares with
      // the upper and left neighbours: no game starts with a pair on board.
      while (t->CNb(0) != 0) t->w = (t->w + p.RandInt(1, 9)) % 10;
      t->Fall(FillDelay(c, r));
    }
  }
}

void StepMenu() {
  if (btnstart->Hit()) {
    StartNewGame();
  } else if (btnquit->Hit()) {
    StartLeaving();
  }
}

void StepMoved() {
  if (MarkGroups() != 0) {
    matched = 1;
    return;
  }
  matched = 0;
  bonus = moves;
  factor = 1;
  // More new tokens the longer the game lasts: one per move at first, ten
  // from the ninetieth move on.
  DropTkns(std::min(moves / 10 + 1, 10));
}

void StepCheck() {
  state = Play;
  if (MarkGroups() != 0) return;
  bool anyAtBottom = false;
  for (int c = 0; c < kCols; ++c) {
    // Columns are packed from the bottom, so a token in row 0 means full.
    if (grid[c][0]) {
      for (int r = 0; r < kRows; ++r) grid[c][r]->marked = 1;
      state = Ending;
      marktime = now;
    }
    if (grid[c][kRows - 1]) anyAtBottom = true;
  }
  if (!anyAtBottom) DropTkns(10);
  if (state == Ending) return;
  if (matched == 1) factor += 1;
  bonus = moves;
}

// Every token on the board bursts, the full columns in their marked look.
void BurstBoard() {
  for (int c = 0; c < kCols; ++c) {
    for (int r = 0; r < kRows; ++r) {
      std::shared_ptr<TTkn> t = grid[c][r];
      if (!t) continue;
      std::make_shared<TDrop>()->G(c * kCell, r * kCell, t->w, t->marked * 20);
      glist.Remove(t.get());
      grid[c][r] = nullptr;
    }
  }
}

void StepEnding() {
  if (now - marktime < 1000) return;
  if (score > record) {
    record = score;
    SaveRecord();
  }
  state = Over;
  BurstBoard();
  atime = now + 2000;
  BaseTrans(-1);
  atime += 500;
  ConTrans(-1);
  atime += 1000;
  OverTrans(+1);
}

void StepOver() {
  if (!btnok->Hit()) return;
  state = Menu;
  atime = now;
  OverTrans(-1);
  atime += 1000;
  MenuTrans(+1);
}

}  // namespace

void StartNewGame() {
  Platform& p = Plat();
  for (auto& n : nextnums) n = p.RandInt(1, 9);
  moves = 0;
  score = 0;
  factor = 1;
  bonus = 0;
  // A chain left over from the last game's final move would otherwise show
  // on the score display until the first move.
  chain = 1;
  atime = now;
  MenuTrans(-1);
  atime += 1500;
  ConTrans(+1);
  atime += 1000;
  BaseTrans(+1);
  atime += 500;
  FillBoard();
}

void StartLeaving() {
  state = Quit;
  atime = now;
  MenuTrans(-1);
  atime += 1500;
  conleft->A(0, 1000, -260.0f, 0.0f, 0, 0);
  conright->A(0, 1000, 260.0f, 0.0f, 0, 0);
}

// Only the menu, a board waiting for a move and the game-over screen wait
// for the player; every other state steps each frame until it moves on.
// Play first puts a chain's multiplier away, which the score display shows.
std::int32_t FlowChangesAt() {
  switch (state) {
    case Menu:
    case Over: return TG::kNoChange;
    case Play: return chain == 1 ? TG::kNoChange : now;
    default: return now;
  }
}

void UpdGame() {
  switch (state) {
    case Menu: StepMenu(); break;
    case Play: chain = 1; break;
    case Moved: StepMoved(); break;
    case Check: StepCheck(); break;
    case Clear:
      if (now - marktime >= 1000) ClearMarked();
      break;
    case Settle:
      if (nfalling == 0) state = Check;
      break;
    case Ending: StepEnding(); break;
    case Over: StepOver(); break;
    case Quit:
      if (TG::IsAnyAnimating() == 0) Plat().Exit(0);
      break;
    default: break;
  }
}

}  // namespace vs
