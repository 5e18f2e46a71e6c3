// The browser back end: the page's canvas, its pointer and keys, the
// browser's clock, and localStorage for the best score. The game's frames
// are run by the page's own scheduling (web_main.cpp), never by a wait.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/program_clock.h"
#include "present/placement.h"
#include "present/key_cursor.h"
#include "present/screen_fit.h"
#include "web/page_bridge.h"
#include "web/web_presenter.h"

namespace vs {

class WebPlatform : public Platform {
 public:
  WebPlatform();

  void OpenWindow(const char* title, int width, int height) override;
  void Adopt(Image& img) override;
  int ArtScale() const override { return artScale_; }
  std::optional<HostPicture> HostDecoded(const std::string& path) override;
  int MouseX() override;
  int MouseY() override;
  int TakeClicks() override;
  bool EscapeHeld() override;
  bool TakeCloseRequest() override { return false; }  // a page has no close button of its own
  std::int64_t Millis() override { return clock_.Millis(); }
  // Never reached: the page asks the frame timer whether a tick is due and
  // runs a frame only then, so no wait ever sleeps.
  void SleepServicing(int) override {}
  std::uint64_t WallMillis() override;
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override;
  bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                 std::string* why) override;
  void ShowError(const std::string& message) override;
  void ShowFileError(const std::string& file, const std::string& message) override;
  void Warn(const std::string& message) override;
  // Hands the status back to the page's loop, which stops and says so.
  [[noreturn]] void Exit(int status) override;

  // Draws from the twice-size art from the next frame on, once every
  // picture's copy in gfx/2x/ has been read and checked; throws AssetError
  // naming the first refused one, and then draws on as before.
  void SwitchToDenseArt();

  // Where the game sees a pointer that has gone (a finger lifted): far off
  // its screen, under no token and no button.
  static constexpr int kNowhere = -10000;

  // A key of the page's, a KeyCursor::Key: whether the game had a use for
  // it (the page leaves the others to the browser).
  bool Key(int key);

  // Whether the last Show() drew anything.
  bool Drew() const { return drew_; }
  PageInput& Shared() { return input_; }
  // How the game's screen lies on the canvas now: as the last frame was
  // placed, on the canvas's present size.
  Placement Placed() const;

 protected:
  void Present(const DrawList& frame) override;

 private:
  Point Pointer() const;
  // The pointer moved or clicked since the key cursor last looked: it is the
  // mouse's (or the finger's) again.
  void NoticeMouse();

  ProgramClock clock_;
  PageInput input_;
  std::unique_ptr<WebPresenter> presenter_;
  std::vector<Image*> pictures_;  // every picture handed over, for the switch to dense art
  int artScale_ = 1;
  double opening_ = 0;  // the console's, in the last frame drawn (placement.h)
  bool drew_ = false;
  DrawList arranged_;  // the frame as the placement moved it, when it moved something
  KeyCursor keys_;  // the arrows, Tab, Space and Enter as the pointer and its clicks
  KeyCursor::Point seen_;  // the pointer the key cursor last saw, in game pixels
};

}  // namespace vs
