// The icons: four of the game's own tokens, three equal ones touching so
// that the rule of the game is in the picture, drawn afresh at each size
// rather than scaled down from the largest.
#include <string>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

namespace art {

namespace {

// The four tokens in the square of `side` pixels at (x, y).
void DrawTokens(cairo_t* cr, double x, double y, double side) {
  const double half = side / 2.0;
  DrawToken(cr, x, y, half, 7, Look::Plain);
  DrawToken(cr, x + half, y, half, 4, Look::Plain);
  DrawToken(cr, x, y + half, half, 4, Look::Plain);
  DrawToken(cr, x + half, y + half, half, 4, Look::Hover);
}

}  // namespace

void MakeIcon(const std::string& path, int size) {
  Canvas icon(size, size);
  DrawTokens(icon.cr(), 0, 0, size);
  icon.SavePng(path);
}

// A phone cuts its own shape (a circle, a rounded square) out of this one:
// the game's night sky to every edge, and the tokens within the middle
// circle of four fifths of the width, which every such shape keeps.
void MakeMaskableIcon(const std::string& path, int size) {
  Canvas icon(size, size);
  cairo_t* cr = icon.cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
  AddStop(sky, 0, SkyTop());
  AddStop(sky, 1, SkyBottom());
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A square of 0.8 / sqrt(2) = 0.566 of the width has its corners on that
  // circle; the tokens leave a margin in their squares and round their
  // corners, so a little more stays within it.
  const double side = size * 0.58;
  DrawTokens(cr, (size - side) / 2, (size - side) / 2, side);
  icon.SavePng(path);
}

}  // namespace art
