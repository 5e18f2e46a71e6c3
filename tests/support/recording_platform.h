// A back end for tests: no window, a clock the test sets, scripted input and
// random numbers, and every shown frame kept as its list of draw commands.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "present/damage.h"
#include "platform/frame_gate.h"
#include "platform/platform.h"
#include "present/key_cursor.h"

namespace vs {

class RecordingPlatform : public Platform {
 public:
  RecordingPlatform();
  ~RecordingPlatform() override;

  // --- what the test sets ---
  std::int64_t clock = 0;
  int mouseX = 0, mouseY = 0;
  int clicks = 0;          // handed out (and cleared) by the next TakeClicks()
  bool escape = false;
  bool closeRequested = false;
  std::uint64_t wallClock = 0;
  // What the window's drawable calls for: 2 stands for a dense display.
  int artScale = 1;
  // Values RandInt hands out before falling back to the seeded generator.
  std::deque<int> scriptedInts;
  // The keys, as the real back ends turn them into the pointer: a change of
  // mouseX or mouseY, or a click, hands the pointer back to the mouse.
  KeyCursor keys;
  // A key pressed now, after whatever the mouse did before it.
  void PressKey(KeyCursor::Key key);

  // --- what the test reads ---
  bool windowOpen = false;
  std::string windowTitle;
  int windowW = 0, windowH = 0;
  std::vector<DrawCmd> lastFrame;   // the most recently shown frame, as the game drew it
  std::vector<DrawCmd> lastMarks;   // ... and the key cursor's mark drawn over it, if any
  int framesShown = 0;
  // The SDL back end's gate, run on every shown frame: how many of them a
  // real window would have rendered and presented. Invalidate() it to stand
  // for a window that needs repainting.
  FrameGate gate;
  int framesPresented = 0;
  // With trackDamage, every shown frame also goes through the damage
  // tracking of the software presenter: damage.Rects() is what a window
  // drawn in software would repaint for the last frame.
  bool trackDamage = false;
  Damage damage;
  std::vector<int> sleeps;          // every SleepServicing request, in ms
  std::vector<std::string> errors;  // ShowError messages
  std::vector<std::string> warnings;  // Warn messages
  std::vector<std::string> reads;     // every ReadFile path, in order
  std::vector<const Image*> adopted;  // every picture handed over by Adopt()
  int adoptedBeforeWindow = 0;        // ... of them before the window opened

  void OpenWindow(const char* title, int width, int height) override;
  int ArtScale() const override { return artScale; }
  int MouseX() override { return Pointer().x; }
  int MouseY() override { return Pointer().y; }
  int TakeClicks() override;
  bool EscapeHeld() override { return escape; }
  bool TakeCloseRequest() override;
  std::int64_t Millis() override { return clock; }
  // Sleeping just moves the test's clock on.
  void SleepServicing(int ms) override;
  std::uint64_t WallMillis() override { return wallClock; }
  int RandInt(int lo, int hi) override;
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override {
    reads.push_back(path);
    return Platform::ReadFile(path);
  }
  void Adopt(Image& img) override {
    adopted.push_back(&img);
    adoptedBeforeWindow += !windowOpen;
  }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  void Warn(const std::string& message) override { warnings.push_back(message); }
  // Throws ExitRequest so a test can see the status.
  [[noreturn]] void Exit(int status) override;

 protected:
  void Present(const DrawList& frame) override;

 private:
  KeyCursor::Point Pointer();
  void NoticeMouse();
  int seenX_ = 0, seenY_ = 0;  // mouseX and mouseY as the cursor last saw them
};

}  // namespace vs
