// Opening the window: its size on the display it opens on, and the way its
// frames are presented.
#include <cstdlib>
#include <string>

#include "sdl/sdl_platform.h"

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

// The part of the first display that windows may use (without panels and
// docks), less the window's frame; nothing when the display cannot tell.
struct Room {
  SDL_Rect area{};
  Extent free;
};

Room UsableRoom(SDL_Window* window) {
  Room room;
  if (SDL_GetDisplayUsableBounds(0, &room.area) != 0) return room;
  int top = 0, left = 0, bottom = 0, right = 0;
  // Known only once a window manager has framed the window; none is no frame.
  if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  room.area.x += left;
  room.area.y += top;
  room.free = Extent{room.area.w - left - right, room.area.h - top - bottom};
  return room;
}

// Centred in the room when the window had to shrink to fit it; centred on
// the display otherwise, as it always was.
SDL_Point Spot(const Room& room, Extent size, Extent game) {
  if (size == game) return SDL_Point{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  return SDL_Point{room.area.x + (room.free.w - size.w) / 2,
                   room.area.y + (room.free.h - size.h) / 2};
}

using GlGetString = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

// What GL draws with on this display. A bare context on a small hidden
// window is enough to ask, made once the game's window is on screen: far
// cheaper than SDL's renderer, which compiles its shaders first (seconds
// under a busy software rasteriser, which then would not even be used),
// and it leaves the game's window as SDL makes it for either way.
std::string GlRendererName() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!probe) return "";
  std::string result;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (name) result = reinterpret_cast<const char*>(name);
    SDL_GL_MakeCurrent(probe, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return result;
}

}  // namespace

void SdlPlatform::StartVideo() {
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
}

// The game's own size wherever it fits; on a smaller display the largest
// window of its proportions that lies wholly on screen, so every token and
// button can be reached. The frame is known only once the window is shown,
// so a framed window that then overhangs is shrunk once more.
void SdlPlatform::CreateWindow(const char* title, Extent game) {
  const Room bare = UsableRoom(nullptr);
  const Extent first = FitWindow(game, bare.free);
  const SDL_Point at = Spot(bare, first, game);
  window_ = SDL_CreateWindow(title, at.x, at.y, first.w, first.h,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return;
  const Room framed = UsableRoom(window_);
  const Extent fitted = FitWindow(game, framed.free);
  if (fitted != first) {
    const SDL_Point there = Spot(framed, fitted, game);
    SDL_SetWindowSize(window_, fitted.w, fitted.h);
    SDL_SetWindowPosition(window_, there.x, there.y);
  }
}

// A GPU draws whole frames for next to nothing. A GL that runs on the CPU
// (Mesa's llvmpipe, as on machines without a GPU or a driver for it) would
// spend a core on them: there the frames are drawn in software and only
// what changed is repainted. A renderer chosen by SDL_RENDER_DRIVER is used
// as it is.
void SdlPlatform::ChoosePresenter(Extent game) {
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (chosen || !IsSoftwareRasteriser(GlRendererName()))
    renderer = SDL_CreateRenderer(window_, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
  if (renderer)
    presenter_ = MakeRendererPresenter(renderer, game);
  else
    presenter_ = MakeSurfacePresenter(window_, game);
  // Neither way worked: SDL's own software renderer rather than nothing.
  if (!presenter_) {
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) presenter_ = MakeRendererPresenter(renderer, game);
  }
}

void SdlPlatform::OpenWindow(const char* title, int width, int height) {
  StartVideo();
  // Frames are paced by the game's own timer, never by the vertical retrace.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  game_ = Extent{width, height};
  CreateWindow(title, game_);
  if (window_) ChoosePresenter(game_);
  if (!window_ || !presenter_) {
    ShowError(std::string("cannot open the window: ") + SDL_GetError());
    std::exit(1);
  }
  Remap();
  inputFd_ = InputFd();
  // Settled once: the pictures are loaded for it right after.
  artScale_ = presenter_->DrawsDense() ? ArtScaleFor(WindowSize(), presenter_->Drawable()) : 1;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  mouseX_ = map_.ToGameX(x);
  mouseY_ = map_.ToGameY(y);
}

Extent SdlPlatform::WindowSize() const {
  Extent window;
  SDL_GetWindowSize(window_, &window.w, &window.h);
  return window;
}

void SdlPlatform::Remap() { map_ = ScreenMap(game_, WindowSize()); }

}  // namespace vs
