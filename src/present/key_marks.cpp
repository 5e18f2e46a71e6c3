#include "present/key_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pictures/image.h"

namespace vs {

namespace {

struct Rgb {
  float r, g, b;
};

// The trim's brass, its highlight, and the dark rim that keeps it readable
// over the light tokens as over the night-blue background.
constexpr Rgb kBrass{0xd9, 0xa5, 0x4c};
constexpr Rgb kBrassLight{0xff, 0xe2, 0xa0};
constexpr Rgb kRim{0x0c, 0x12, 0x22};

// Half the width of the brass line, and of the line with its rim, and how
// far its glow reaches beyond the rim, in game pixels.
constexpr float kCore = 3.5f;
constexpr float kEdge = 5.0f;
constexpr float kHalo = 6.0f;

Rgb Mix(Rgb a, Rgb b, float t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One pixel of a line whose middle lies `d` game pixels away, one game pixel
// being `scale` picture pixels: a light crest, brass, then the dark rim, the
// outside smoothed over one picture pixel; under it a warm glow that fades
// out beyond the rim, at least `fill` strong (the inside of a cell).
void Shade(std::uint8_t* px, float d, float scale, float fill) {
  const float a = std::clamp((kEdge - d) * scale + 0.5f, 0.0f, 1.0f);
  const float core = std::clamp((kCore - d) * scale + 0.5f, 0.0f, 1.0f);
  const Rgb line = Mix(kBrassLight, kBrass, std::min(1.0f, d / kCore));
  const Rgb c = Mix(kRim, line, core);
  const float fade = std::clamp(1.0f - (d - kEdge) / kHalo, 0.0f, 1.0f);
  const float glow = std::max(fill, 0.7f * fade * std::sqrt(fade));
  const float alpha = a + glow * (1.0f - a);
  const Rgb out = alpha > 0.0f ? Mix(kBrassLight, c, a / alpha) : c;
  px[0] = static_cast<std::uint8_t>(out.r + 0.5f);
  px[1] = static_cast<std::uint8_t>(out.g + 0.5f);
  px[2] = static_cast<std::uint8_t>(out.b + 0.5f);
  px[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
}

// Distance from (x, y) to the outline of the rectangle [x0, x1] x [y0, y1]
// with corners rounded by `radius`.
float ToRoundedOutline(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float qx = std::abs(x - cx) - ((x1 - x0) / 2 - radius);
  const float qy = std::abs(y - cy) - ((y1 - y0) / 2 - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return std::abs(outside + std::min(std::max(qx, qy), 0.0f) - radius);
}

float ToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * vx, y - ay - t * vy);
}

// A w x h (game pixels) picture at `scale`, each pixel shaded from its
// centre's place in game pixels.
template <typename PixelFn>
Picture Paint(int w, int h, int scale, PixelFn shade) {
  Picture pic;
  pic.width = w * scale;
  pic.height = h * scale;
  pic.hasAlpha = true;
  pic.rgba.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
  for (int py = 0; py < pic.height; ++py)
    for (int px = 0; px < pic.width; ++px) {
      const float x = (px + 0.5f) / scale, y = (py + 0.5f) / scale;
      shade(&pic.rgba[(static_cast<std::size_t>(py) * pic.width + px) * 4], x, y,
            static_cast<float>(scale));
    }
  return pic;
}

template <typename PixelFn>
std::unique_ptr<Image> Made(int w, int h, PixelFn shade) {
  auto img = std::make_unique<Image>(Paint(w, h, 1, shade), w, h, 0, 1);
  img->SetDensePixels(Paint(w, h, 2, shade));
  return img;
}

}  // namespace

std::unique_ptr<Image> MakeButtonMark(int w, int h) {
  const int m = kButtonMarkMargin;
  // The line runs 7 pixels outside the button, its glow to the picture's edge.
  const float x0 = m - 7.0f, y0 = m - 7.0f, x1 = m + w + 7.0f, y1 = m + h + 7.0f;
  return Made(w + 2 * m, h + 2 * m, [=](std::uint8_t* px, float x, float y, float scale) {
    Shade(px, ToRoundedOutline(x, y, x0, y0, x1, y1, 12.0f), scale, 0.0f);
  });
}

std::unique_ptr<Image> MakeCellMark(int cell) {
  const float in = 6.0f, len = cell * 0.3f;
  const float lo = in, hi = cell - in;
  return Made(cell, cell, [=](std::uint8_t* px, float x, float y, float scale) {
    float d = 1e9f;
    for (const float cx : {lo, hi})
      for (const float cy : {lo, hi}) {
        const float sx = cx == lo ? len : -len, sy = cy == lo ? len : -len;
        d = std::min({d, ToSegment(x, y, cx, cy, cx + sx, cy), ToSegment(x, y, cx, cy, cx, cy + sy)});
      }
    const bool inside = x > lo && x < hi && y > lo && y < hi;
    Shade(px, d, scale, inside ? 0.16f : 0.0f);
  });
}

}  // namespace vs
