// A back end that paints every shown frame into a picture in memory, the way
// the SDL renderer would (handles, cells, alpha, rotation about the handle),
// with a clock, a mouse and clicks that the caller sets. At scale 2 it stands
// for a dense display: start-up loads the twice-size art, and the picture is
// painted from it at twice the game's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vs {

class PaintPlatform : public Platform {
 public:
  static constexpr int kW = 1024, kH = 768;

  explicit PaintPlatform(int scale = 1);
  ~PaintPlatform() override;

  std::int64_t clock = 0;
  int mouseX = 0, mouseY = 0;
  int clicks = 0;

  // The last shown frame, painted, as a PNG.
  void Save(const std::string& path);

  void OpenWindow(const char*, int, int) override {}
  int ArtScale() const override { return scale_; }
  int MouseX() override { return mouseX; }
  int MouseY() override { return mouseY; }
  int TakeClicks() override;
  bool EscapeHeld() override { return false; }
  bool TakeCloseRequest() override { return false; }
  std::int64_t Millis() override { return clock; }
  void SleepServicing(int ms) override { clock += ms > 0 ? ms : 0; }
  // A fixed seed: the same pictures on every run.
  std::uint64_t WallMillis() override { return 20261217; }
  void ShowError(const std::string& message) override;
  [[noreturn]] void Exit(int status) override;

 protected:
  void Present(const DrawList& frame) override;

 private:
  void Paint(const DrawCmd& c);
  int scale_;
  int w_, h_;  // the picture's size: the game's times the scale
  std::vector<DrawCmd> last_;  // painted only when saved: painting every frame is slow
  std::vector<double> rgb_;
};

}  // namespace vs
