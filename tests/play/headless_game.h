// The real game, start-up and frame loop (GameMain), on the recording back
// end with no window: a seed for the random source, a 60 Hz clock and input
// handed in frame by frame by a pilot.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "frame_input.h"
#include "recording_platform.h"

namespace vs {

// Who plays: asked for each frame's input before the frame runs, and shown
// the game's state after each frame.
class Pilot {
 public:
  virtual ~Pilot() = default;
  virtual FrameInput Next(int frame) = 0;
  virtual void Shown(int /*frame*/) {}
};

// Thrown by a pilot (or the driver) to end a run early; Run() reports it.
struct PlayStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HeadlessGame : public RecordingPlatform {
 public:
  static constexpr int kHz = 60;
  // Run() returns this instead of an exit status when play was stopped.
  static constexpr int kStopped = -1;

  // Installs itself as the platform; start-up seeds the random source from
  // `seed` (the wall clock it would read). Runs in the working directory:
  // gfx/ and highscore.dat are looked up there.
  HeadlessGame(std::uint64_t seed, Pilot& pilot);
  ~HeadlessGame() override;

  // GameMain() from program-load state: the exit status (0 by Escape or the
  // quit button), or kStopped with StopReason() set.
  int Run();
  const std::string& StopReason() const { return stopReason_; }
  // Frames shown so far.
  int Frames() const { return frame_; }
  // The clock in frame n: every frame starts exactly on a 60 Hz beat.
  static std::int64_t FrameTime(std::int64_t n) { return n * 1000 / kHz; }
  // Runs longer than this many frames are stopped, so no run hangs.
  int maxFrames = 10'000'000;

 protected:
  // The frame timer's wait: the clock moves on to the next 60 Hz beat, the
  // way a real wait ends on the next tick of a display.
  void SleepServicing(int ms) override;
  // The end of frame n: the pilot looks, then the input of frame n + 1.
  void Present(const DrawList& frame) override;

 private:
  void Apply(const FrameInput& in);

  Pilot& pilot_;
  int frame_ = 0;
  std::int64_t beat_ = 0;  // the 60 Hz beat the clock stands on
  std::string stopReason_;
};

}  // namespace vs
