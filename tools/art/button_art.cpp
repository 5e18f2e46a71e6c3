// The button: a 704 x 64 raised bar. Its caption is drawn by the game at
// y + 48 on the baseline, so the face below the top bevel is centred there.
#include <cmath>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int kW = 704, kH = 64;
constexpr double kX = 6, kY = 5, kBw = kW - 12, kBh = kH - 6, kR = 18;

void Diamond(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - r, 0, y + r);
  AddStop(p, 0, BrassLight());
  AddStop(p, 1, BrassDark());
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Ink(), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

}  // namespace

void MakeButton(const Output& out) {
  Canvas c(kW, kH, out.scale);
  cairo_t* cr = c.cr();

  // Body with a brass frame.
  RoundedRect(cr, kX, kY, kBw, kBh, kR);
  cairo_pattern_t* frame = cairo_pattern_create_linear(0, kY, 0, kY + kBh);
  AddStop(frame, 0, BrassLight());
  AddStop(frame, 0.5, Brass());
  AddStop(frame, 1, BrassDark());
  cairo_set_source(cr, frame);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(frame);
  SetColor(cr, Ink(), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  // Face: deep teal, its light band on top, so the lettering sits in the
  // middle of what reads as the face (about y 10 to 60).
  RoundedRect(cr, kX + 4, kY + 4, kBw - 8, kBh - 8, kR - 4);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, kY + 4, 0, kY + kBh - 4);
  AddStop(face, 0, Hex(0x5fd0c6));
  AddStop(face, 0.16, Hex(0x2a9d9c));
  AddStop(face, 0.55, Hex(0x1b7480));
  AddStop(face, 1, Hex(0x104a5a));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);

  // Gloss on the upper part.
  RoundedRect(cr, kX + 10, kY + 6, kBw - 20, 18, 10);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, kY + 6, 0, kY + 24);
  AddStop(gloss, 0, {1, 1, 1}, 0.38);
  AddStop(gloss, 1, {1, 1, 1}, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);

  // Thin dark line under the face's lower edge for depth.
  RoundedRect(cr, kX + 4.5, kY + 4.5, kBw - 9, kBh - 9, kR - 4);
  SetColor(cr, Ink(), 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  Diamond(cr, 40, 36, 8);
  Diamond(cr, kW - 40, 36, 8);
  c.SavePng(out.Path("button.png"));

  // Drawn at (x - 12, y - 11).
  SaveShadow(out.Path("sh_button.png"), kW + 32, kH + 32, out.scale, 7, 0.6, [](cairo_t* cr) {
    RoundedRect(cr, 12 + kX + 3, 11 + kY + 5, kBw, kBh, kR);
    cairo_fill(cr);
  });
}

}  // namespace art
