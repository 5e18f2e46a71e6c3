// The base: the floor strip under the board, in the consoles' slate, with a
// notch under every column.
#include <cmath>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

namespace art {

void MakeBase(const Output& out) {
  constexpr int kW = 640, kH = 64;
  Canvas c(kW, kH, out.scale);
  cairo_t* cr = c.cr();

  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(p, 0, Lighten(SteelLight(), 0.1));
  AddStop(p, 0.25, SteelLight());
  AddStop(p, 1, SteelDark());
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  Noise n(0xba5eu);
  cairo_set_line_width(cr, 1);
  for (int y = 0; y < kH; ++y) {
    SetColor(cr, (n.Next() & 1) ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, n.Unit() * 0.05);
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, kW, y + 0.5);
    cairo_stroke(cr);
  }

  // The board's floor edge: brass trim over a dark lip.
  cairo_pattern_t* brass = cairo_pattern_create_linear(0, 0, 0, 5);
  AddStop(brass, 0, BrassLight());
  AddStop(brass, 0.6, Brass());
  AddStop(brass, 1, BrassDark());
  cairo_set_source(cr, brass);
  cairo_rectangle(cr, 0, 0, kW, 5);
  cairo_fill(cr);
  cairo_pattern_destroy(brass);
  SetColor(cr, SteelDeep(), 0.8);
  cairo_rectangle(cr, 0, 5, kW, 1.5);
  cairo_fill(cr);
  SetColor(cr, {1, 1, 1}, 0.15);
  cairo_rectangle(cr, 0, 6.5, kW, 1);
  cairo_fill(cr);

  // A small engraved notch under the middle of each column.
  for (int col = 0; col < 10; ++col) {
    const double x = col * 64 + 32;
    cairo_move_to(cr, x - 7, 14);
    cairo_line_to(cr, x + 7, 14);
    cairo_line_to(cr, x, 22);
    cairo_close_path(cr);
    SetColor(cr, SteelDeep(), 0.75);
    cairo_fill(cr);
    cairo_move_to(cr, x - 7, 15);
    cairo_line_to(cr, x, 23);
    cairo_line_to(cr, x + 7, 15);
    SetColor(cr, {1, 1, 1}, 0.18);
    cairo_stroke(cr);
  }
  // Column separators, faint grooves running down.
  for (int col = 1; col < 10; ++col) {
    const double x = col * 64;
    cairo_move_to(cr, x - 0.5, 10);
    cairo_line_to(cr, x - 0.5, kH);
    SetColor(cr, SteelDeep(), 0.45);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 0.5, 10);
    cairo_line_to(cr, x + 0.5, kH);
    SetColor(cr, {1, 1, 1}, 0.08);
    cairo_stroke(cr);
  }
  c.SavePng(out.Path("base.png"));

  // Drawn at (x - 12, y - 11): a soft band that darkens the gap above the floor.
  SaveShadow(out.Path("sh_base.png"), 672, 96, out.scale, 8, 0.6, [](cairo_t* cr) {
    cairo_rectangle(cr, 12, 11 - 3, 640, 64 + 3);
    cairo_fill(cr);
  });
}

}  // namespace art
