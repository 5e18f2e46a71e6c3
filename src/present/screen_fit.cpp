#include "present/screen_fit.h"

#include <algorithm>
#include <numeric>

namespace vs {

Extent FitWindow(Extent game, Extent room) {
  if (game.w <= 0 || game.h <= 0) return game;
  if (room.w <= 0 || room.h <= 0) return game;
  if (room.w >= game.w && room.h >= game.h) return game;
  // Whole steps of the reduced ratio keep the proportions exact (4 : 3 for
  // 1024 x 768), so the scaled picture is not stretched by a rounding.
  const int g = std::gcd(game.w, game.h);
  const int stepW = game.w / g, stepH = game.h / g;
  const int steps = std::max(1, std::min(room.w / stepW, room.h / stepH));
  return Extent{steps * stepW, steps * stepH};
}

int ArtScaleFor(Extent window, Extent drawable) {
  if (window.w <= 0 || window.h <= 0) return 1;
  const bool dense = 2L * drawable.w >= 3L * window.w && 2L * drawable.h >= 3L * window.h;
  return dense ? 2 : 1;
}

int ScreenMap::Scale(int v, int to, int from) {
  if (from <= 0 || to == from) return v;
  // floor(((v + 1/2) * to) / from), also for positions left of or above the
  // window, which a held button can report.
  const long num = (2L * v + 1) * to;
  const long den = 2L * from;
  const long q = num / den;
  return static_cast<int>((num % den != 0 && num < 0) ? q - 1 : q);
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace vs
