#include "sdl/sdl_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/key_targets.h"
#include "pictures/image.h"
#include "sdl/sdl_keys.h"

namespace vs {

SdlPlatform::SdlPlatform() : keys_(&ReadKeyTargets) {}

SdlPlatform::~SdlPlatform() { Shutdown(); }

void SdlPlatform::Shutdown() {
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

// The texture is the copy that is drawn; the decoded pixels would only double
// the memory the pictures take.
void SdlPlatform::Adopt(Image& img) {
  if (presenter_ && presenter_->MakeTexture(img)) img.DropPixels();
}

void SdlPlatform::Present(const DrawList& frame) {
  if (presenter_) presenter_->Present(keys_.WithMarks(frame));
}

// The window's contents may be gone or stale after these: the next frame is
// presented even when it matches the last one.
void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Remap();
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      if (presenter_) presenter_->Invalidate();
      break;
    default: break;
  }
}

void SdlPlatform::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (presenter_) presenter_->Invalidate();
      break;
    case SDL_KEYDOWN: HandleKey(e.key); break;
    case SDL_MOUSEMOTION: MouseMoved(map_.ToGameX(e.motion.x), map_.ToGameY(e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) ++clicks_;
      mouseX_ = map_.ToGameX(e.button.x);
      mouseY_ = map_.ToGameY(e.button.y);
      keys_.MouseAt(mouseX_, mouseY_);
      break;
    default: break;
  }
}

// Only a move hands the pointer back to the mouse: some window managers
// report the pointer again, unmoved, when the window gains the focus.
void SdlPlatform::MouseMoved(int x, int y) {
  if (x == mouseX_ && y == mouseY_) return;
  mouseX_ = x;
  mouseY_ = y;
  keys_.MouseAt(x, y);
}

void SdlPlatform::HandleKey(const SDL_KeyboardEvent& e) {
  // Remembered until the loop reads it: a tap that begins and ends
  // between two frames still counts.
  if (e.keysym.scancode == SDL_SCANCODE_ESCAPE) escapePressed_ = true;
  if (const auto key = CursorKey(e)) keys_.Press(*key);
}

void SdlPlatform::Service() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

int SdlPlatform::MouseX() { Service(); return keys_.Pointer().x; }
int SdlPlatform::MouseY() { Service(); return keys_.Pointer().y; }

int SdlPlatform::TakeClicks() {
  Service();
  const int n = clicks_ + keys_.TakeClicks();
  clicks_ = 0;
  return n;
}

bool SdlPlatform::EscapeHeld() {
  Service();
  if (!window_) return false;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  const bool pressed = escapePressed_;
  escapePressed_ = false;
  return pressed || keys[SDL_SCANCODE_ESCAPE] != 0;
}

bool SdlPlatform::TakeCloseRequest() {
  Service();
  const bool c = closeRequested_;
  closeRequested_ = false;
  return c;
}

std::int64_t SdlPlatform::Millis() { return clock_.Millis(); }

// A plain sleep, then the queue is read: the game reads its input once a
// frame anyway, and the window manager is answered every frame. Not a wait in
// SDL's event queue: an event arriving during such a wait makes SDL post a
// wake-up message to the window over a second X connection, and when that
// message reaches the server after the window is gone (an Escape that ends
// the program, on a busy machine) the error that comes back while SDL closes
// that connection ends the program with status 1.
void SdlPlatform::SleepServicing(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  Service();
}

std::uint64_t SdlPlatform::WallMillis() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch()).count());
}

void SdlPlatform::ShowError(const std::string& message) {
  std::fprintf(stderr, "vessurin: %s\n", message.c_str());
  // Fails quietly where there is no display; stderr has the message then.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vessurin: error", message.c_str(), nullptr);
}

void SdlPlatform::Exit(int status) {
  Shutdown();
  std::exit(status);
}

}  // namespace vs
