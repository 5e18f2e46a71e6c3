/*
 * Drawing goes through a Canvas, whose context scales game units to pixels, and comes out as
 * straight RGBA for the PNG and JPEG writers. Soft shadows take another route: a
 * one-byte-per-pixel silhouette is blurred by box passes along rows and columns, then becomes the
 * alpha of a single-colour PNG. Grain bypasses the context and edits the surface's pixels
 * directly, so it belongs after the drawing it should cover. Its randomness comes from a seeded
 * generator, so a given seed and size repeat the same pattern.
 */
#include "canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "image_write.h"

namespace art {

Rgb Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t is not clamped, so values outside 0 to 1 run past the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighten(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darken(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(cairo_create(surface_)) {
  // A context made on a failed surface carries that surface's error, so this one check covers both
  // creations.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make a cairo surface");
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  if (scale != 1) cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Reads the surface row by row through its stride, since cairo may pad rows, and packs the result
// without gaps.
std::vector<std::uint8_t> Canvas::Rgba() const {
  cairo_surface_flush(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int w = pixelWidth(), h = pixelHeight();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      // Cairo keeps colour premultiplied by alpha; the files want it straight.
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Nothing can be recovered from a fully transparent pixel, and dividing by its alpha would
      // fail.
      if (a == 0) {
        r = g = b = 0;
      } else if (a < 255) {
        // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
      o[0] = static_cast<std::uint8_t>(r);
      o[1] = static_cast<std::uint8_t>(g);
      o[2] = static_cast<std::uint8_t>(b);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

void Canvas::SavePng(const std::string& path, vs::PngColours colours) const {
  const auto rgba = Rgba();
  if (!vs::WriteBytes(path, vs::EncodeCompactPng(pixelWidth(), pixelHeight(), rgba.data(), colours)))
    throw std::runtime_error("cannot write " + path);
}

void Canvas::SaveJpeg(const std::string& path, int quality) const {
  const auto rgba = Rgba();
  const int w = pixelWidth(), h = pixelHeight();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  // Keeping every channel off the floor leaves room for the encoder's ringing
  // without any pixel decoding to pure black.
  constexpr std::uint8_t kFloor = 14;
  // Alpha is dropped rather than blended, so a half-transparent pixel would be written at its full
  // straight colour.
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i)
    for (int ch = 0; ch < 3; ++ch) rgb[i * 3 + ch] = std::max(kFloor, rgba[i * 4 + ch]);
  if (!vs::WriteBytes(path, vs::EncodeJpeg(w, h, rgb.data(), quality, vs::JpegHuffman::Fitted)))
    throw std::runtime_error("cannot write " + path);
}

// Only adds to the path; the caller fills or strokes it. The radius is capped at half the shorter
// side, so a 10 x 4 box asked for 18 gets 2. The new sub-path keeps cairo from drawing a line from
// the previous point to the first arc.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

namespace {

// One box pass along a line of n samples spaced `step` apart, values scaled
// by 256 to keep precision between passes.
void BoxLine(std::uint32_t* v, int n, std::size_t step, int r, std::vector<std::uint32_t>& tmp) {
  tmp.assign(static_cast<std::size_t>(n), 0);
  const std::uint32_t width = static_cast<std::uint32_t>(2 * r + 1);
  std::uint64_t sum = 0;
  auto at = [&](int i) -> std::uint64_t {
    // Samples beyond either end count as zero, so a shape touching the border fades there.
    return (i < 0 || i >= n) ? 0 : v[static_cast<std::size_t>(i) * step];
  };
  for (int i = -r; i <= r; ++i) sum += at(i);
  for (int i = 0; i < n; ++i) {
    tmp[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>((sum + width / 2) / width);
    sum += at(i + r + 1);
    sum -= at(i - r);
  }
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * step] = tmp[static_cast<std::size_t>(i)];
}

// Radii of the three box passes. A box of radius r spreads with a variance
// of r(r + 1)/3, and passes add up; at `scale` the spread must be scale times
// as wide, scale squared times the variance, which doubled radii miss by up
// to a quarter. So the radii are picked, as even as they come, to match it.
std::array<int, 3> PassRadii(int radius, int scale) {
  // Three box passes of about radius/sqrt(3) each approach a Gaussian.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7320508)));
  // The common divisor 3 is left out on both sides, keeping the comparison in whole numbers.
  // Radius 8 at scale 2 gives r = 5 and a target of 360; radii 8, 11, 12 reach it exactly (72 +
  // 132 + 156), while 10, 10, 10 give only 330.
  const long target = 3L * scale * scale * r * (r + 1);
  auto spread = [](int k) { return static_cast<long>(k) * (k + 1); };
  const int most = (r + 1) * scale;
  std::array<int, 3> best{r, r, r};
  std::pair<long, int> bestMiss{-1, 0};  // (variance off, uneven)
  for (int a = 1; a <= most; ++a)
    for (int b = a; b <= most; ++b)
      for (int c = b; c <= most; ++c) {
        // Pairs compare the variance miss first and the unevenness only on a tie. At scale 1 the
        // triple r, r, r misses by nothing and always wins.
        const std::pair<long, int> miss{std::labs(spread(a) + spread(b) + spread(c) - target), c - a};
        if (bestMiss.first < 0 || miss < bestMiss) {
          bestMiss = miss;
          best = {a, b, c};
        }
      }
  return best;
}

}  // namespace

void BlurMask(std::vector<std::uint8_t>& mask, int width, int height, int radius, int scale) {
  // The mask must be packed, width * height bytes with no row padding. A radius of zero or less
  // leaves it as it is.
  if (radius <= 0) return;
  std::vector<std::uint32_t> v(mask.size());
  for (std::size_t i = 0; i < mask.size(); ++i) v[i] = mask[i] * 256u;
  std::vector<std::uint32_t> tmp;
  for (int r : PassRadii(radius, scale)) {
    for (int y = 0; y < height; ++y) BoxLine(&v[static_cast<std::size_t>(y) * width], width, 1, r, tmp);
    // Columns are the same pass with a step of one row.
    for (int x = 0; x < width; ++x) BoxLine(&v[static_cast<std::size_t>(x)], height, static_cast<std::size_t>(width), r, tmp);
  }
  for (std::size_t i = 0; i < mask.size(); ++i)
    mask[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v[i] + 128) / 256));
}

void SaveShadowMask(const std::string& path, int width, int height, double strength,
                    const std::vector<std::uint8_t>& mask) {
  // A deep blue-black rather than black, so shadows keep the scene's hue.
  const std::uint8_t tint[3] = {6, 10, 22};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // The mask's size must match width and height, here in pixels, because the buffer is sized from
  // those. Strength belongs in 0 to 1 so the alpha fits a byte: 255 at 0.6 gives 153.
  for (std::size_t i = 0; i < mask.size(); ++i) {
    rgba[i * 4 + 0] = tint[0];
    rgba[i * 4 + 1] = tint[1];
    rgba[i * 4 + 2] = tint[2];
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(mask[i] * strength));
  }
  if (!vs::WriteBytes(path, vs::EncodeCompactPng(width, height, rgba.data(), vs::PngColours::Exact)))
    throw std::runtime_error("cannot write " + path);
}

// A zero state would stay zero forever, which is why the constructor turns seed 0 into 1.
std::uint32_t Noise::Next() {
  // xorshift32
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

// Keeps the top 24 bits and divides by 2^24, so the largest result stays just below 1.
double Noise::Unit() { return (Next() >> 8) / 16777216.0; }

void Grain(Canvas& c, std::uint32_t seed, double amount) {
  // Pending drawing must reach the pixels before they are edited by hand.
  cairo_surface_flush(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  Noise n(seed);
  for (int y = 0; y < c.pixelHeight(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < c.pixelWidth(); ++x) {
      const std::uint32_t p = row[x];
      const int a = static_cast<int>(p >> 24);
      // One offset serves all three channels, so the grain has no colour of its own. It shrinks
      // with alpha: an amount of 0.025 moves an opaque pixel by at most 6 levels and a transparent
      // one not at all.
      const int d = static_cast<int>(std::lround((n.Unit() * 2 - 1) * amount * a));
      auto ch = [&](int shift) {
        // The upper bound is alpha, not 255, because a premultiplied channel may not exceed it.
        const int v = std::clamp(static_cast<int>((p >> shift) & 0xff) + d, 0, a);
        return static_cast<std::uint32_t>(v) << shift;
      };
      row[x] = (p & 0xff000000u) | ch(16) | ch(8) | ch(0);
    }
  }
  // Tells cairo the pixels changed behind its back, so later drawing does not rely on stale
  // contents.
  cairo_surface_mark_dirty(c.surface());
}

}  // namespace art
