/*
 * Feeds a pilot's input to GameMain() one frame at a time. Run() puts in the input of frame 0
 * before the game starts; from then on each Present() checks the clock, lets the pilot look and
 * applies the next frame's input. A stop is an exception thrown through GameMain(), which Run()
 * turns into kStopped.
 */
#include "headless_game.h"

#include "game/game_main.h"
#include "game/globals.h"
#include "input_script.h"

namespace vs {

HeadlessGame::HeadlessGame(std::uint64_t seed, Pilot& pilot) : pilot_(pilot) {
  wallClock = seed;
}

HeadlessGame::~HeadlessGame() { ResetGlobals(); }

int HeadlessGame::Run() {
  ResetGlobals();
  frame_ = 0;
  beat_ = 0;
  clock = FrameTime(0);
  stopReason_.clear();
  try {
    Apply(pilot_.Next(0));
    return GameMain();
  } catch (const PlayStopped& e) {
    stopReason_ = e.what();
    return kStopped;
  } catch (const std::exception& e) {
    // The real program would die of it.
    stopReason_ = std::string("uncaught exception: ") + e.what();
    return kStopped;
  }
}

void HeadlessGame::SleepServicing(int ms) {
  // The clock stops on whole beats only: from 0 a wait of 16 ms ends on beat 1 at 16 ms, while 17
  // ms runs on to beat 2 at 33 ms.
  const std::int64_t until = clock + ms;
  while (clock < until) clock = FrameTime(++beat_);
}

void HeadlessGame::Present(const DrawList& /*frame*/) {
  // The draw list is not kept: thousands of games would copy it for nothing.
  if (clock != FrameTime(frame_ + 1)) {
    throw PlayStopped("frame " + std::to_string(frame_) + " ended at " + std::to_string(clock) +
                      " ms instead of on the next 60 Hz beat");
  }
  pilot_.Shown(frame_);
  ++frame_;
  ++framesShown;
  if (frame_ >= maxFrames) throw PlayStopped("no end after " + std::to_string(frame_) + " frames");
  Apply(pilot_.Next(frame_));
}

void HeadlessGame::Apply(const FrameInput& in) {
  mouseX = in.x;
  mouseY = in.y;
  clicks = in.clicks;
  escape = in.escape;
  for (char letter : in.keys)
    for (const KeyLetter& k : kKeyLetters)
      if (k.letter == letter) PressKey(k.key);
}

}  // namespace vs
