/*
 * Stands in for a real back end by keeping what the game asks for in fields a test can read. It is
 * the installed platform from its construction to its destruction. Mouse fields pass through the
 * key cursor before each pointer read or key press, so the later device wins. Present keeps the
 * game's own commands, then hands the frame with its marks to the gate and, if asked, to the
 * damage tracker.
 */
#include "recording_platform.h"

#include "game/key_targets.h"

namespace vs {

RecordingPlatform::RecordingPlatform() : keys(&ReadKeyTargets) {
  lastFrame.reserve(4096);  // keeping a frame must not allocate either
  lastMarks.reserve(4);
  InstallPlatform(this);
}

RecordingPlatform::~RecordingPlatform() { InstallPlatform(nullptr); }

void RecordingPlatform::OpenWindow(const char* title, int width, int height) {
  windowOpen = true;
  windowTitle = title;
  windowW = width;
  windowH = height;
}

void RecordingPlatform::NoticeMouse() {
  // A click counts as mouse use even when the mouse has not moved. TakeClicks clears clicks, so a
  // click on a still mouse takes the pointer back only if the pointer is read first.
  if (mouseX == seenX_ && mouseY == seenY_ && clicks == 0) return;
  seenX_ = mouseX;
  seenY_ = mouseY;
  keys.MouseAt(mouseX, mouseY);
}

void RecordingPlatform::PressKey(KeyCursor::Key key) {
  NoticeMouse();
  keys.Press(key);
}

KeyCursor::Point RecordingPlatform::Pointer() {
  NoticeMouse();
  return keys.Pointer();
}

int RecordingPlatform::TakeClicks() {
  int n = clicks + keys.TakeClicks();
  clicks = 0;
  return n;
}

bool RecordingPlatform::TakeCloseRequest() {
  bool c = closeRequested;
  closeRequested = false;
  return c;
}

void RecordingPlatform::SleepServicing(int ms) {
  sleeps.push_back(ms);
  if (ms > 0) clock += ms;
}

int RecordingPlatform::RandInt(int lo, int hi) {
  if (scriptedInts.empty()) return Platform::RandInt(lo, hi);
  int v = scriptedInts.front();
  scriptedInts.pop_front();
  return v;
}

void RecordingPlatform::Exit(int status) { throw ExitRequest{status}; }

void RecordingPlatform::Present(const DrawList& frame) {
  lastFrame = frame.Cmds();
  const DrawList& shown = keys.WithMarks(frame);
  // The marks come last in the shown frame, so its final MarksDrawn() commands are exactly them.
  lastMarks.assign(shown.Cmds().end() - keys.MarksDrawn(), shown.Cmds().end());
  ++framesShown;
  if (gate.NeedsPresent(shown)) ++framesPresented;
  if (trackDamage) damage.Update(shown);
}

}  // namespace vs
