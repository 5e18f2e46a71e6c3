// Textures made from the game's pictures, and one draw command rendered
// through SDL's renderer.
#include <algorithm>
#include <vector>

#include "pictures/image.h"
#include "sdl/presenter.h"

namespace vs {

namespace {

bool Opaque(const Picture& pic) {
  for (std::size_t i = 3; i < pic.rgba.size(); i += 4)
    if (pic.rgba[i] != 255) return false;
  return true;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Image& img, bool dense, Uint32 format) {
  const Picture& pic = dense && img.PixelScale() > 1 ? img.DensePixels() : img.Pixels();
  if (pic.rgba.empty()) return nullptr;  // dropped, with its texture lost
  // A picture without transparency (the background) needs no alpha channel:
  // drawn solid it is then a plain copy.
  if (!SDL_ISPIXELFORMAT_ALPHA(format) && (SDL_BYTESPERPIXEL(format) != 4 || !Opaque(pic)))
    format = SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pic.width, pic.height);
  if (!t) return nullptr;
  // Serves source and converted copy alike, so format must take four bytes a pixel.
  const int pitch = pic.width * 4;
  if (format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(t, nullptr, pic.rgba.data(), pitch);
  } else {
    std::vector<std::uint8_t> converted(pic.rgba.size());
    SDL_ConvertPixels(pic.width, pic.height, SDL_PIXELFORMAT_RGBA32, pic.rgba.data(), pitch,
                      format, converted.data(), pitch);
    SDL_UpdateTexture(t, nullptr, converted.data(), pitch);
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

// Has to run while the renderer still lives, since destroying an SDL renderer frees its textures
// too.
TextureCache::~TextureCache() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
}

SDL_Texture* TextureCache::For(const Image& img) {
  const auto id = static_cast<std::size_t>(img.Id());
  if (id >= textures_.size()) textures_.resize(id + 1, nullptr);
  // A failed attempt leaves the slot null, so the next call for this picture tries again.
  if (!textures_[id]) textures_[id] = MakeTexture(renderer_, img, dense_, format_);
  return textures_[id];
}

}  // namespace vs

namespace vs {

void RenderCmd(SDL_Renderer* renderer, SDL_Texture* t, const DrawCmd& c, float sx, float sy,
               int k) {
  const Image& img = *c.image;
  const Image::Rect r = img.FrameRect(c.frame);
  // Only the source scales with k: a 48-pixel frame at 96 is read at 192, 96 wide, when k is 2,
  // and still covers the same target area.
  const SDL_Rect src{r.x * k, r.y * k, r.w * k, r.h * k};
  const float hx = static_cast<float>(img.HandleX());
  const float hy = static_cast<float>(img.HandleY());
  const SDL_FRect dst{(c.x - hx) * sx, (c.y - hy) * sy, static_cast<float>(r.w) * sx,
                      static_cast<float>(r.h) * sy};
  // Measured from dst's corner, so a rotated picture turns about its handle, which stays at (c.x *
  // sx, c.y * sy).
  const SDL_FPoint centre{hx * sx, hy * sy};
  // Blend mode and alpha stay on the cached texture between draws, so both are set each time.
  SDL_SetTextureBlendMode(t, c.blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND
                                                         : SDL_BLENDMODE_NONE);
  const float a = std::clamp(c.alpha, 0.0f, 1.0f);
  // Adding 0.5 rounds to nearest: alpha 0.5 gives 128. The clamp keeps the result within a byte.
  SDL_SetTextureAlphaMod(t, static_cast<Uint8>(a * 255.0f + 0.5f));
  if (c.rotation == 0.0f)
    SDL_RenderCopyF(renderer, t, &src, &dst);
  else
    SDL_RenderCopyExF(renderer, t, &src, &dst, c.rotation, &centre, SDL_FLIP_NONE);
}

}  // namespace vs
