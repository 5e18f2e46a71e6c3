// The SDL2 back end: the real window, its presentation, input and clock.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/platform.h"
#include "platform/program_clock.h"
#include "present/key_cursor.h"
#include "present/screen_fit.h"
#include "sdl/presenter.h"

namespace vs {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  void OpenWindow(const char* title, int width, int height) override;
  void Adopt(Image& img) override;
  int ArtScale() const override { return artScale_; }
  int MouseX() override;
  int MouseY() override;
  int TakeClicks() override;
  bool EscapeHeld() override;
  bool TakeCloseRequest() override;
  std::int64_t Millis() override;
  void SleepServicing(int ms) override;
  std::uint64_t WallMillis() override;
  void ShowError(const std::string& message) override;
  [[noreturn]] void Exit(int status) override;

 protected:
  void Present(const DrawList& frame) override;

 private:
  void StartVideo();
  void CreateWindow(const char* title, Extent game);
  void ChoosePresenter(Extent game);
  void Service();  // drains the event queue into the input state
  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void MouseMoved(int x, int y);  // in game coordinates
  Extent WindowSize() const;  // in points
  void Remap();  // the window's size may have changed
  void Shutdown();

  ProgramClock clock_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  Extent game_;
  ScreenMap map_;  // window points to game coordinates
  int artScale_ = 1;
  int mouseX_ = 0, mouseY_ = 0;  // in game coordinates
  int clicks_ = 0;
  bool closeRequested_ = false;
  bool escapePressed_ = false;  // a press since the last EscapeHeld()
  KeyCursor keys_;  // the arrows, Tab, Space and Enter as the pointer and its clicks
};

}  // namespace vs
