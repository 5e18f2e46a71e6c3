// The game's frame loop turned inside out for a page, which must never
// block: the page calls Turn() from an animation frame or a timer, and
// Turn() says when to call it next.
#pragma once

namespace vs {

class WebPlatform;

class WebLoop {
 public:
  // What Turn() and Start() return besides a timer's milliseconds.
  static constexpr int kEnded = -1;
  static constexpr int kNextAnimationFrame = 0;
  // A screen that has not changed for this many frames (2 s, longer than
  // any of the game's timed waits, during which something always fades or
  // moves) is settled: the loop then steps every kIdleMs, since a frame
  // timer's 16 ms alone costs a browser about 2 % of a core. The page calls
  // again on the next animation frame on any input, and a settled loop
  // takes the input then, whatever the frame timer's phase, so a settled
  // game still answers without delay; what changes only with time starts
  // at most kIdleMs late.
  static constexpr int kSettledAfterFrames = 120;
  static constexpr int kIdleMs = 100;

  explicit WebLoop(WebPlatform& platform) : platform_(platform) {}

  // Start-up and the first frame, made but not shown (the frame timer has
  // not ticked yet). kEnded when start-up failed: the page was told why.
  int Start();
  // Shows the frame made last time once the frame timer has a tick due,
  // then makes the next one, as the desktop's loop makes it right after
  // showing one. Early (before the tick) it does nothing.
  int Turn();

 private:
  int Step();
  int Next() const;
  // Nothing drawn for kSettledAfterFrames frames in a row.
  bool Settled() const;
  int End();
  bool TakeDenseArt();

  WebPlatform& platform_;
  bool ended_ = false;
  int still_ = 0;  // frames made in a row that drew nothing new
  // The frame made last, not yet shown, is one only input would change.
  bool madeAtRest_ = false;
};

}  // namespace vs
