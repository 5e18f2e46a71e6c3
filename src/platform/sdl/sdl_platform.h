// The SDL2 back end: the real window, renderer, input and clock.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/frame_gate.h"
#include "platform/platform.h"
#include "platform/program_clock.h"

namespace vs {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  void OpenWindow(const char* title, int width, int height) override;
  void Adopt(Image& img) override;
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
  void Service();  // drains the event queue into the input state
  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  SDL_Texture* TextureFor(const Image& img);
  void Shutdown();

  ProgramClock clock_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;  // by Image::Id(), made on first draw
  FrameGate gate_;  // skips frames that would show what is already there
  int mouseX_ = 0, mouseY_ = 0;
  int clicks_ = 0;
  bool closeRequested_ = false;
  bool escapePressed_ = false;  // a press since the last EscapeHeld()
};

}  // namespace vs
