#include "recording_platform.h"

namespace vs {

RecordingPlatform::RecordingPlatform() {
  lastFrame.reserve(4096);  // keeping a frame must not allocate either
  InstallPlatform(this);
}

RecordingPlatform::~RecordingPlatform() { InstallPlatform(nullptr); }

void RecordingPlatform::OpenWindow(const char* title, int width, int height) {
  windowOpen = true;
  windowTitle = title;
  windowW = width;
  windowH = height;
}

int RecordingPlatform::TakeClicks() {
  int n = clicks;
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
  ++framesShown;
  if (gate.NeedsPresent(frame)) ++framesPresented;
  if (trackDamage) damage.Update(frame);
}

}  // namespace vs
