// The whole game on the recording back end: real start-up with the generated
// art, real frames, a clock and a mouse the test moves.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/ttkn.h"
#include "fixtures.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "scene/panels.h"
#include "scene/tbtn.h"
#include "scene/thud.h"
#include "scene/ttext.h"

namespace vs {

class GameRun : public GameTest {
 protected:
  GameRun() { dir.LinkGeneratedArt(); }

  void Start(std::int64_t t = 0) {
    plat.clock = t;
    Startup();
  }

  // One frame of the real loop with the clock at t.
  void FrameAt(std::int64_t t) {
    plat.clock = t;
    RunFrame();
  }

  // Frames at the timer's pace until the clock has reached t.
  void RunTo(std::int64_t t) {
    while (plat.clock < t) RunFrame();
  }

  // A frame at t with one click at (x, y).
  void ClickAt(std::int64_t t, int px, int py) {
    plat.mouseX = px;
    plat.mouseY = py;
    plat.clicks = 1;
    FrameAt(t);
  }

  // Start-up, then frames until the menu has settled; returns that time.
  std::int64_t StartToMenu() {
    Start();
    RunTo(2500);
    while (TG::IsAnyAnimating()) RunFrame();
    return plat.clock;
  }

  // The start button at its menu place, once nothing moves; returns the
  // click's time. The board is full of falling tokens afterwards.
  std::int64_t StartGame() {
    const std::int64_t t = StartToMenu();
    ClickAt(t, 200, 520);
    return t;
  }

  // Runs until the game waits for a move (or ends), at most until `limit`.
  void RunUntilPlay(std::int64_t limit = 1'000'000) {
    while ((state != Play || TG::IsAnyAnimating()) && state != Over && plat.clock < limit)
      RunFrame();
  }

  // The rising labels' texts, oldest first.
  static std::vector<std::u16string> Labels() {
    std::vector<std::u16string> out;
    for (const auto& g : glist) {
      auto* t = dynamic_cast<TText*>(g.get());
      if (t && g != txtover && g != txtscore && g != txtrecord) out.push_back(t->txt);
    }
    return out;
  }

  // Repaints a settled board so that no two neighbours match, then sets up
  // one move: a click on (2, 10) makes three 7s in the bottom row, the
  // columns above fall by one, and nothing they land next to matches.
  // Returns the click's window point.
  static std::pair<int, int> OneClearingMove() {
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r)
        if (grid[c][r]) grid[c][r]->w = (c + 2 * r) % 10;
    grid[0][10]->w = 7;
    grid[1][10]->w = 7;
    grid[2][10]->w = (17 - nextnums[0]) % 10;
    return {96 + 2 * kCell + 32, 10 * kCell + 32};
  }

  static int TokensInGlist() {
    int n = 0;
    for (const auto& g : glist) n += dynamic_cast<TTkn*>(g.get()) != nullptr;
    return n;
  }

  TempDir dir;
};

}  // namespace vs
