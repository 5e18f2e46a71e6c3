// A player for the headless game: starts a game from the menu, plays it to
// the end preferring moves that form a group (with some randomness),
// presses OK, and after its last game leaves by the quit button. Between
// moves it sometimes only moves the mouse, and now and then holds it still
// for a moment (the highlight fades in, then nothing changes), also as the
// board comes to wait; and it clicks now and then while the board is busy,
// where a click must do nothing.
#pragma once

#include <cstdint>
#include <random>

#include "headless_game.h"

namespace vs {

class Bot : public Pilot {
 public:
  Bot(int games, std::uint64_t seed) : games_(games), rng_(seed) {}
  FrameInput Next(int frame) override;
  void Shown(int frame) override;

  int GamesFinished() const { return finished_; }

 private:
  struct Rect {
    int x0, y0, x1, y1;  // inclusive
  };
  FrameInput ClickIn(Rect r, int clicks = 1);
  FrameInput Move();
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  int games_;
  int finished_ = 0;
  std::int32_t lastState_ = 0;
  FrameInput mouse_;
  int hold_ = 0;  // frames more with the mouse still before the next move
  std::mt19937_64 rng_;
};

}  // namespace vs
