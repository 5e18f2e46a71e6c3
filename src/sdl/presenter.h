// How a finished frame reaches the window. Two ways, chosen when the window
// opens (sdl_window.cpp): through SDL's renderer, redrawing the whole frame
// whenever it changed, for a real GPU; or drawn in software onto a canvas,
// repainting only the tiles whose draws changed, where the only GL is a
// rasteriser on the CPU and every full frame would cost a core.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/draw_list.h"
#include "present/screen_fit.h"

namespace vs {

class Image;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Makes the picture's texture; false when that failed.
  virtual bool MakeTexture(const Image& img) = 0;
  virtual void Present(const DrawList& frame) = 0;
  // The window's contents are lost or stale: the next frame repaints it all.
  virtual void Invalidate() = 0;
  // Pixels the game's screen is drawn into.
  virtual Extent Drawable() const = 0;
  // Whether the twice-size art may be drawn from (the canvas of the
  // software way is the game's own size, so it never is).
  virtual bool DrawsDense() const = 0;
};

// Takes the renderer over.
std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Renderer* renderer, Extent game);
// Nothing when the window has no surface to draw onto.
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window, Extent game);

struct DestroyRenderer {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererOwner = std::unique_ptr<SDL_Renderer, DestroyRenderer>;

// Each picture's texture for one renderer, made on first use, by
// Image::Id(): from the dense pixels when asked and present, in `format`
// (the canvas's, so blits take SDL's fast paths).
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, bool dense, Uint32 format)
      : renderer_(renderer), dense_(dense), format_(format) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  // Nothing when the texture cannot be made, or its pixels are gone.
  SDL_Texture* For(const Image& img);

 private:
  SDL_Renderer* renderer_;
  bool dense_;
  Uint32 format_;
  std::vector<SDL_Texture*> textures_;
};
// One draw, the game's coordinates scaled by (sx, sy) to the target's pixels;
// the texture is the one made for c.image, k times the 1x picture's size.
void RenderCmd(SDL_Renderer* renderer, SDL_Texture* t, const DrawCmd& c, float sx, float sy,
               int k);

}  // namespace vs
