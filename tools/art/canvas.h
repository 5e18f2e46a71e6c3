// Drawing helpers shared by every picture of the generator: a cairo surface
// that writes itself as PNG or JPEG, colours, rounded shapes, soft shadows and
// a small seeded noise source, so the same code gives the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compact_png.h"

namespace art {

struct Rgb {
  double r, g, b;
};

// Colour from 0xRRGGBB.
Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb Lighten(Rgb c, double t);     // towards white
Rgb Darken(Rgb c, double t);      // towards black
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// A picture being drawn: an ARGB32 cairo surface with its context. Drawing
// happens in the game's units; `scale` pixels make one unit, so the same
// drawing code gives the picture for high-density screens, sharp rather than
// enlarged.
class Canvas {
 public:
  Canvas(int width, int height, int scale = 1);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  // In the game's units.
  int width() const { return width_; }
  int height() const { return height_; }
  int scale() const { return scale_; }
  int pixelWidth() const { return width_ * scale_; }
  int pixelHeight() const { return height_ * scale_; }

  // Straight RGBA, rows top to bottom.
  std::vector<std::uint8_t> Rgba() const;
  // Throws std::runtime_error when the file cannot be written.
  void SavePng(const std::string& path, vs::PngColours colours = vs::PngColours::Exact) const;
  // Opaque copy for a JPEG. The game shows exact black as a hole in pictures
  // without alpha, so no channel triple may come near (0, 0, 0).
  void SaveJpeg(const std::string& path, int quality) const;

 private:
  int width_, height_, scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Blurs the alpha of an A8 mask in place: three box passes each way, close to
// a Gaussian of the given radius. Integer arithmetic, so it is exact everywhere.
// With `scale` pixels to the unit the blur spreads as far, in units, as the
// same radius does at one pixel to the unit.
void BlurMask(std::vector<std::uint8_t>& mask, int width, int height, int radius, int scale = 1);

// A soft shadow picture, width x height units at `scale` pixels each: `shape`
// draws, in white and in units, the silhouette that casts it into the
// context; the result is `tint` with the blurred silhouette times `strength`
// as alpha.
template <class Shape>
void SaveShadow(const std::string& path, int width, int height, int scale, int blur,
                double strength, Shape shape);
void SaveShadowMask(const std::string& path, int width, int height, double strength,
                    const std::vector<std::uint8_t>& mask);

// Deterministic pseudo-random numbers for grain and scattered details.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
  std::uint32_t Next();
  double Unit();  // [0, 1)

 private:
  std::uint32_t s_;
};

// Adds faint monochrome grain to an area of the canvas: each pixel is lifted
// or lowered by up to `amount` (0..1) of white or black.
void Grain(Canvas& c, std::uint32_t seed, double amount);

template <class Shape>
void SaveShadow(const std::string& path, int width, int height, int scale, int blur,
                double strength, Shape shape) {
  width *= scale;
  height *= scale;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(s);
  if (scale != 1) cairo_scale(cr, scale, scale);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  shape(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      mask[static_cast<std::size_t>(y) * width + x] = data[y * stride + x];
  cairo_surface_destroy(s);
  BlurMask(mask, width, height, blur, scale);
  SaveShadowMask(path, width, height, strength, mask);
}

}  // namespace art
