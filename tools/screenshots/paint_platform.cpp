/*
 * Keeps the draw commands of the latest presented frame and turns them into a PNG on request.
 * Present replaces the stored list without painting; Save paints the commands in list order, each
 * blending over the earlier ones, then rounds, encodes and writes the result. The floating-point
 * RGB buffer lasts between saves and is rounded only on output, so layered blends lose no
 * precision.
 */
#include "paint_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "image_write.h"
#include "pictures/image.h"

namespace vs {

PaintPlatform::PaintPlatform(int scale)
    : scale_(scale), w_(kW * scale), h_(kH * scale),
      rgb_(static_cast<std::size_t>(w_) * h_ * 3, 0.0) {
  InstallPlatform(this);
}

// Installs null without checking which platform is current, so the lifetimes of two instances must
// not overlap.
PaintPlatform::~PaintPlatform() { InstallPlatform(nullptr); }

// Reading resets the count, so each click is reported once.
int PaintPlatform::TakeClicks() {
  const int n = clicks;
  clicks = 0;
  return n;
}

void PaintPlatform::ShowError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

void PaintPlatform::Exit(int status) { std::exit(status); }

void PaintPlatform::Save(const std::string& path) {
  // Every frame starts with the full-window background, so the last one
  // alone makes the picture.
  for (const DrawCmd& c : last_) Paint(c);
  std::vector<std::uint8_t> out(rgb_.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb_[i], 0.0, 255.0)));
  if (!WriteBytes(path, EncodePng(w_, h_, 3, out.data())))
    throw std::runtime_error("cannot write " + path);
}

void PaintPlatform::Present(const DrawList& frame) { last_ = frame.Cmds(); }

// Every picture pixel near the frame is mapped back into the cell (in game
// units), turned about the handle by the command's rotation; nearest texel
// of the art the scale calls for, alpha-blended.
void PaintPlatform::Paint(const DrawCmd& c) {
  if (!c.image->HasFrame(c.frame)) return;
  const int k = c.image->PixelScale();
  const Picture& p = k > 1 ? c.image->DensePixels() : c.image->Pixels();
  const Image::Rect r = c.image->FrameRect(c.frame);
  const double hx = c.image->HandleX(), hy = c.image->HandleY();
  const double rad = c.rotation * std::numbers::pi / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  // The cell's diagonal bounds the distance from a handle inside the cell to its corners at any
  // rotation: a 30 by 40 cell gives 50.
  const double reach = std::hypot(r.w, r.h);
  const int x0 = std::max(0, static_cast<int>(std::floor((c.x - reach) * scale_)));
  const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil((c.x + reach) * scale_)));
  const int y0 = std::max(0, static_cast<int>(std::floor((c.y - reach) * scale_)));
  const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil((c.y + reach) * scale_)));
  for (int sy = y0; sy <= y1; ++sy)
    for (int sx = x0; sx <= x1; ++sx) {
      // Samples at pixel centres: at scale 2, pixel 0 lies at 0.25 game units.
      const double dx = (sx + 0.5) / scale_ - c.x, dy = (sy + 0.5) / scale_ - c.y;
      const double u = cs * dx + sn * dy + hx, v = -sn * dx + cs * dy + hy;
      if (u < 0 || v < 0 || u >= r.w || v >= r.h) continue;
      // The bounds test above keeps the truncated indices inside the cell. With k = 2, u = 10.75
      // picks texel column 21 of the cell.
      const std::size_t src =
          (static_cast<std::size_t>(r.y * k + static_cast<int>(v * k)) * p.width + r.x * k +
           static_cast<int>(u * k)) * 4;
      const double a = p.rgba[src + 3] / 255.0 * std::clamp(c.alpha, 0.0f, 1.0f);
      double* d = &rgb_[(static_cast<std::size_t>(sy) * w_ + sx) * 3];
      for (int k = 0; k < 3; ++k) d[k] = p.rgba[src + k] * a + d[k] * (1 - a);
    }
}

}  // namespace vs
