#include "platform/sdl/sdl_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/image.h"

namespace vs {

namespace {

// SDL falls back to a driver that draws nowhere when no display server
// answers, and the game would then run unseen for ever. Such a driver is
// fine only when asked for by name.
bool FellBackOffScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !wanted || std::string(wanted).find(name) == std::string::npos;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { Shutdown(); }

void SdlPlatform::Shutdown() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

void SdlPlatform::OpenWindow(const char* title, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    ShowError(std::string("cannot start the display: ") + SDL_GetError());
    std::exit(1);
  }
  if (FellBackOffScreen()) {
    SDL_Quit();
    ShowError("no display found: set DISPLAY or WAYLAND_DISPLAY to one that can be reached "
              "(SDL_VIDEODRIVER=offscreen runs the game without a window on purpose)");
    std::exit(1);
  }
  // Frames are paced by the game's own timer, never by the vertical retrace.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_SHOWN);
  if (window_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // No accelerated renderer on this machine: draw in software rather than not at all.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window_ || !renderer_) {
    ShowError(std::string("cannot open the window: ") + SDL_GetError());
    std::exit(1);
  }
  SDL_GetMouseState(&mouseX_, &mouseY_);
}

SDL_Texture* SdlPlatform::TextureFor(const Image& img) {
  const auto id = static_cast<std::size_t>(img.Id());
  if (id >= textures_.size()) textures_.resize(id + 1, nullptr);
  if (!textures_[id]) {
    const Picture& pic = img.Pixels();
    if (pic.rgba.empty()) return nullptr;  // dropped, with its texture lost
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, pic.width, pic.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pic.rgba.data(), pic.width * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[id] = t;
  }
  return textures_[id];
}

// The texture is the copy that is drawn; the decoded pixels would only double
// the memory the pictures take.
void SdlPlatform::Adopt(Image& img) {
  if (TextureFor(img)) img.DropPixels();
}

void SdlPlatform::Present(const DrawList& frame) {
  if (!renderer_ || !gate_.NeedsPresent(frame)) return;
  for (const DrawCmd& c : frame.Cmds()) {
    if (!c.image->HasFrame(c.frame)) continue;
    SDL_Texture* t = TextureFor(*c.image);
    if (!t) continue;
    const Image::Rect r = c.image->FrameRect(c.frame);
    const SDL_Rect src{r.x, r.y, r.w, r.h};
    const float hx = static_cast<float>(c.image->HandleX());
    const float hy = static_cast<float>(c.image->HandleY());
    const SDL_FRect dst{c.x - hx, c.y - hy, static_cast<float>(r.w), static_cast<float>(r.h)};
    const SDL_FPoint centre{hx, hy};
    SDL_SetTextureBlendMode(t, c.blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND
                                                           : SDL_BLENDMODE_NONE);
    const float a = c.alpha < 0.0f ? 0.0f : c.alpha > 1.0f ? 1.0f : c.alpha;
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(a * 255.0f + 0.5f));
    SDL_RenderCopyExF(renderer_, t, &src, &dst, c.rotation, &centre, SDL_FLIP_NONE);
  }
  SDL_RenderPresent(renderer_);
}

// The window's contents may be gone or stale after these: the next frame is
// presented even when it matches the last one.
void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: gate_.Invalidate(); break;
    default: break;
  }
}

void SdlPlatform::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: gate_.Invalidate(); break;
    case SDL_KEYDOWN:
      // Remembered until the loop reads it: a tap that begins and ends
      // between two frames still counts.
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) escapePressed_ = true;
      break;
    case SDL_MOUSEMOTION:
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) ++clicks_;
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      break;
    default: break;
  }
}

void SdlPlatform::Service() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

int SdlPlatform::MouseX() { Service(); return mouseX_; }
int SdlPlatform::MouseY() { Service(); return mouseY_; }

int SdlPlatform::TakeClicks() {
  Service();
  const int n = clicks_;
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

void SdlPlatform::SleepServicing(int ms) {
  if (!window_) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  SDL_Event e;
  // Blocks in the event queue, so the process sleeps yet still answers the
  // window manager.
  if (SDL_WaitEventTimeout(&e, ms > 0 ? ms : 0)) {
    Handle(e);
    Service();
  }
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
