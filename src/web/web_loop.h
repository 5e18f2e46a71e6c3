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
  int End();

  WebPlatform& platform_;
  bool ended_ = false;
};

}  // namespace vs
