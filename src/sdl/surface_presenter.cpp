// Frames drawn in software onto a canvas the size of the game's screen, then
// copied to the window's own surface. Only the tiles whose draws changed are
// painted again and pushed (Damage), so a token turning costs a token's worth
// of pixels, not a screen's. For machines whose only GL runs on the CPU.
#include <vector>

#include "present/damage.h"
#include "pictures/image.h"
#include "sdl/presenter.h"

namespace vs {

namespace {

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

SDL_Rect ToRect(const Box& b) { return SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

class SurfacePresenter : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, SDL_Surface* canvas, SDL_Renderer* renderer)
      : window_(window), canvas_(canvas), renderer_(renderer),
        textures_(renderer, false, canvas->format->format) {
    rects_.reserve(Damage::kCols * Damage::kRows);
  }

  bool MakeTexture(const Image& img) override { return textures_.For(img) != nullptr; }

  void Present(const DrawList& frame) override {
    damage_.Update(frame);
    if (damage_.Rects().empty()) return;
    rects_.clear();
    for (const Box& area : damage_.Rects()) {
      rects_.push_back(ToRect(area));
      Paint(frame, area);
    }
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_RenderFlush(renderer_.get());
    Push();
  }

  void Invalidate() override { damage_.Invalidate(); }
  Extent Drawable() const override { return Extent{canvas_->w, canvas_->h}; }
  bool DrawsDense() const override { return false; }

 private:
  // Everything that reaches into `area`, in order, from black up: the same
  // pixels a whole frame would give there.
  void Paint(const DrawList& frame, const Box& area) {
    const SDL_Rect clip = ToRect(area);
    SDL_RenderSetClipRect(renderer_.get(), &clip);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_.get(), &clip);
    const std::vector<Box>& bounds = damage_.Bounds();
    for (std::size_t i = 0; i < frame.Size(); ++i) {
      const DrawCmd& c = frame[i];
      if (!bounds[i].Overlaps(area)) continue;
      if (SDL_Texture* t = textures_.For(*c.image))
        RenderCmd(renderer_.get(), t, c, 1.0f, 1.0f, 1);
    }
  }

  // The window's surface may have been made anew (a resize), so it is asked
  // for each time; SDL hands back the same one while it stays valid.
  void Push() {
    SDL_Surface* win = SDL_GetWindowSurface(window_);
    if (!win) return;
    if (win->w == canvas_->w && win->h == canvas_->h) {
      for (SDL_Rect r : rects_) {
        SDL_Rect at = r;
        SDL_BlitSurface(canvas_.get(), &r, win, &at);
      }
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
      return;
    }
    // A window smaller than the game's screen (a small display) shows the
    // whole canvas scaled: a smooth filter, and no seams between tiles.
    if (win->format->format == canvas_->format->format)
      SDL_SoftStretchLinear(canvas_.get(), nullptr, win, nullptr);
    else
      SDL_BlitScaled(canvas_.get(), nullptr, win, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

  SDL_Window* window_;
  // Members go in reverse order: the textures, then the renderer, then the
  // canvas it draws onto.
  std::unique_ptr<SDL_Surface, FreeSurface> canvas_;
  RendererOwner renderer_;
  TextureCache textures_;
  Damage damage_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, Extent game) {
  // SDL would otherwise back the window's surface with a GL texture: the
  // very full-window upload and redraw this way of presenting avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* win = SDL_GetWindowSurface(window);
  if (!win) {
    // A video driver without window surfaces of its own (Wayland): SDL's
    // renderer, the way out, needs its usual surfaces back.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return nullptr;
  }
  // The window's own format makes the copies to it plain memory copies.
  const Uint32 format = win->format->BytesPerPixel == 4 ? win->format->format
                                                        : Uint32{SDL_PIXELFORMAT_RGB888};
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, game.w, game.h, 32, format);
  if (!canvas) return nullptr;
  SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  if (!renderer) {
    SDL_FreeSurface(canvas);
    return nullptr;
  }
  return std::make_unique<SurfacePresenter>(window, canvas, renderer);
}

}  // namespace vs
