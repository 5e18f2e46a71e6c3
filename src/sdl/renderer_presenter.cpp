// Frames through SDL's renderer: the whole frame drawn again whenever it
// differs from the one on screen, scaled from the game's coordinates to
// the drawable. Cheap on a GPU, whatever changed.

#include "platform/frame_gate.h"
#include "pictures/image.h"
#include "sdl/presenter.h"

namespace vs {

namespace {

class RendererPresenter : public Presenter {
 public:
  RendererPresenter(SDL_Renderer* renderer, Extent game)
      : renderer_(renderer), game_(game), textures_(renderer, true, SDL_PIXELFORMAT_RGBA32) {}

  bool MakeTexture(const Image& img) override { return textures_.For(img) != nullptr; }

  void Present(const DrawList& frame) override {
    if (!gate_.NeedsPresent(frame)) return;
    const Extent out = Drawable();
    const float sx = static_cast<float>(out.w) / static_cast<float>(game_.w);
    const float sy = static_cast<float>(out.h) / static_cast<float>(game_.h);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    for (const DrawCmd& c : frame.Cmds()) {
      if (!c.image->HasFrame(c.frame)) continue;
      if (SDL_Texture* t = textures_.For(*c.image))
        RenderCmd(renderer_.get(), t, c, sx, sy, c.image->PixelScale());
    }
    SDL_RenderPresent(renderer_.get());
  }

  void Invalidate() override { gate_.Invalidate(); }

  Extent Drawable() const override {
    Extent e;
    if (SDL_GetRendererOutputSize(renderer_.get(), &e.w, &e.h) != 0) return game_;
    return e;
  }

  bool DrawsDense() const override { return true; }

 private:
  RendererOwner renderer_;  // goes last, after its textures
  Extent game_;
  TextureCache textures_;
  FrameGate gate_;  // skips frames that would show what is already there
};

}  // namespace

std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Renderer* renderer, Extent game) {
  return std::make_unique<RendererPresenter>(renderer, game);
}

}  // namespace vs
