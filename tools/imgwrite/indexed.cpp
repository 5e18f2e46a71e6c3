#include "indexed.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <tuple>

#include <libimagequant.h>

// libimagequant spreads its work over OpenMP threads, whose sums can add up
// in another order on a machine with another number of cores.
extern "C" void omp_set_num_threads(int);

namespace vs {

namespace {

using Colour = std::array<std::uint8_t, 4>;

// See-through entries first, so the tRNS chunk stops where the opaque ones
// begin; the same colours then always give the same file.
void SortPalette(Indexed& p) {
  std::vector<std::uint8_t> order(p.palette.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::uint8_t a, std::uint8_t b) {
    const Colour& x = p.palette[a];
    const Colour& y = p.palette[b];
    return std::tie(x[3], x[0], x[1], x[2]) < std::tie(y[3], y[0], y[1], y[2]);
  });
  std::vector<std::uint8_t> newIndex(p.palette.size());
  std::vector<Colour> sorted(p.palette.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted[i] = p.palette[order[i]];
    newIndex[order[i]] = static_cast<std::uint8_t>(i);
  }
  p.palette = std::move(sorted);
  for (std::uint8_t& i : p.indices) i = newIndex[i];
}

Colour At(const std::uint8_t* rgba, std::size_t i) {
  return {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
}

// The entry nearest `c` in colour among those with alpha `alpha`.
std::uint8_t NearestWithAlpha(const std::vector<Colour>& palette, Colour c, std::uint8_t alpha) {
  int best = -1;
  long bestDistance = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (palette[i][3] != alpha) continue;
    long d = 0;
    for (int k = 0; k < 3; ++k) d += (palette[i][k] - c[k]) * (palette[i][k] - c[k]);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  if (best < 0) throw std::runtime_error("palette has no entry of the alpha needed");
  return static_cast<std::uint8_t>(best);
}

// Dithering may lend an edge pixel a little of its neighbour's alpha: a
// clear pixel turned faintly solid would bleed into the next cell of a
// sheet, a solid one turned faintly clear would let the scene show through.
void KeepClearAndSolid(Indexed& p, const std::uint8_t* rgba) {
  for (std::size_t i = 0; i < p.indices.size(); ++i) {
    const Colour c = At(rgba, i);
    if ((c[3] == 0 || c[3] == 255) && p.palette[p.indices[i]][3] != c[3])
      p.indices[i] = NearestWithAlpha(p.palette, c, c[3]);
  }
}

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

std::optional<Indexed> ExactPalette(int width, int height, const std::uint8_t* rgba) {
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::map<Colour, std::uint8_t> seen;
  Indexed p;
  p.indices.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Colour c = At(rgba, i);
    auto [it, added] = seen.try_emplace(c, static_cast<std::uint8_t>(p.palette.size()));
    if (added) {
      if (p.palette.size() == 256) return std::nullopt;
      p.palette.push_back(c);
    }
    p.indices[i] = it->second;
  }
  SortPalette(p);
  return p;
}

Indexed ReducedPalette(int width, int height, const std::uint8_t* rgba) {
  omp_set_num_threads(1);
  Owned<liq_attr, liq_attr_destroy> attr(liq_attr_create());
  if (!attr) throw std::runtime_error("cannot start the colour quantiser");
  liq_set_speed(attr.get(), 3);
  Owned<liq_image, liq_image_destroy> image(
      liq_image_create_rgba(attr.get(), rgba, width, height, 0));
  if (!image) throw std::runtime_error("colour quantiser refused the picture");
  // A clear entry for the clear pixels whatever the histogram would choose.
  liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0});
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
    throw std::runtime_error("colour quantisation failed");
  Owned<liq_result, liq_result_destroy> result(raw);
  liq_set_dithering_level(result.get(), 1.0f);
  Indexed p;
  p.indices.resize(static_cast<std::size_t>(width) * height);
  if (liq_write_remapped_image(result.get(), image.get(), p.indices.data(), p.indices.size()) != LIQ_OK)
    throw std::runtime_error("colour remapping failed");
  const liq_palette* pal = liq_get_palette(result.get());
  for (unsigned i = 0; i < pal->count; ++i)
    p.palette.push_back({pal->entries[i].r, pal->entries[i].g, pal->entries[i].b, pal->entries[i].a});
  KeepClearAndSolid(p, rgba);
  SortPalette(p);
  return p;
}

}  // namespace vs
