// The console: one 512 x 768 picture that serves both halves. The left half
// shows its right part, the right half its left part (where the score display
// sits), so both long edges carry a finished brass-trimmed rim.
#include <cmath>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int kW = 512, kH = 768;

// Brushed slate: a vertical shade with fine horizontal streaks.
void Steel(Canvas& c, std::uint32_t seed) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.height());
  AddStop(p, 0, SteelLight());
  AddStop(p, 1, SteelDark());
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  Noise n(seed);
  cairo_set_line_width(cr, 1);
  for (int y = 0; y < c.height(); ++y) {
    const double a = n.Unit() * 0.05;
    const bool light = n.Next() & 1;
    SetColor(cr, light ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, a);
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, c.width(), y + 0.5);
    cairo_stroke(cr);
  }
}

// A rim along one long edge; `side` -1 for the left edge, +1 for the right.
void Rim(cairo_t* cr, int side) {
  const double edge = side < 0 ? 0 : kW;
  auto at = [&](double d) { return side < 0 ? edge + d : edge - d; };
  // Bevel: light toward the edge, falling off into the plate.
  cairo_pattern_t* bevel = cairo_pattern_create_linear(at(0), 0, at(16), 0);
  AddStop(bevel, 0, Lighten(SteelLight(), 0.25), 1);
  AddStop(bevel, 0.55, SteelLight(), 0.6);
  AddStop(bevel, 1, SteelLight(), 0);
  cairo_set_source(cr, bevel);
  cairo_rectangle(cr, std::min(at(0), at(16)), 0, 16, kH);
  cairo_fill(cr);
  cairo_pattern_destroy(bevel);
  // Dark lip, brass trim, shadowed groove.
  SetColor(cr, SteelDeep());
  cairo_rectangle(cr, std::min(at(0), at(2)), 0, 2, kH);
  cairo_fill(cr);
  cairo_pattern_t* brass = cairo_pattern_create_linear(at(2), 0, at(6), 0);
  AddStop(brass, 0, BrassDark());
  AddStop(brass, 0.4, BrassLight());
  AddStop(brass, 1, Brass());
  cairo_set_source(cr, brass);
  cairo_rectangle(cr, std::min(at(2), at(6)), 0, 4, kH);
  cairo_fill(cr);
  cairo_pattern_destroy(brass);
  SetColor(cr, SteelDeep(), 0.7);
  cairo_rectangle(cr, std::min(at(6), at(7.5)), 0, 1.5, kH);
  cairo_fill(cr);
  SetColor(cr, {1, 1, 1}, 0.12);
  cairo_rectangle(cr, std::min(at(7.5), at(8.5)), 0, 1, kH);
  cairo_fill(cr);
}

// A sunken area with a soft inner shadow and a thin brass border.
void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(fill, 0, Hex(0x141c30));
  AddStop(fill, 1, Hex(0x1d2842));
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  // Inner shadow along the top and left.
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = 0; i < 6; ++i) {
    RoundedRect(cr, x + 1 + i * 0.2, y + 1 + i, w + 8, h + 8, r);
    SetColor(cr, {0, 0, 0}, 0.09);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Light catches the lower lip.
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  cairo_pattern_t* lip = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(lip, 0, SteelDeep(), 0.9);
  AddStop(lip, 1, Lighten(SteelLight(), 0.3), 0.8);
  cairo_set_source(cr, lip);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(lip);
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1);
  SetColor(cr, Brass(), 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x + 0.8, y + 1.2, 4.2, 0, 2 * M_PI);
  SetColor(cr, SteelDeep(), 0.55);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - 1.2, y - 1.4, 0.3, x, y, 4);
  AddStop(p, 0, BrassLight());
  AddStop(p, 1, BrassDark());
  cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

void MakeConsole(const Output& out) {
  Canvas c(kW, kH, out.scale);
  cairo_t* cr = c.cr();
  Steel(c, 0xc0501eu);

  // Left part, the score display's ground (visible up to x 287): a sunken
  // panel for the texts, a divider line between the score and the terms,
  // and a slot for the queue of next numbers (tokens at x 192..255, y 376..759).
  Well(cr, 18, 20, 264, 340, 14);
  for (double y : {150.0, 286.0}) {
    cairo_move_to(cr, 34, y + 0.5);
    cairo_line_to(cr, 266, y + 0.5);
    SetColor(cr, SteelDeep(), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 34, y + 1.5);
    cairo_line_to(cr, 266, y + 1.5);
    SetColor(cr, Lighten(SteelLight(), 0.2), 0.35);
    cairo_stroke(cr);
  }
  Well(cr, 180, 368, 88, 394, 14);
  // An arrow points the first queued number at the board.
  // (Kept right of x 160, out of sight while the menu shows this side.)
  cairo_move_to(cr, 175, 408);
  cairo_line_to(cr, 164, 399);
  cairo_line_to(cr, 164, 417);
  cairo_close_path(cr);
  SetColor(cr, BrassLight(), 0.85);
  cairo_fill_preserve(cr);
  SetColor(cr, BrassDark());
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // Right part, the left half's face (x 352..511 on the menu, 416..511 in a
  // game): a slotted column with a row of lamps and rivets near the rim.
  Well(cr, 438, 26, 36, 716, 18);
  for (int i = 0; i < 11; ++i) {
    const double y = 64 * i + 64;
    const Rgb lamp = Lighten(DigitColor(i % 10), 0.15);
    cairo_pattern_t* p = cairo_pattern_create_radial(453, y - 3, 0.5, 456, y, 10);
    AddStop(p, 0, Lighten(lamp, 0.7));
    AddStop(p, 0.5, lamp);
    AddStop(p, 1, Darken(lamp, 0.5));
    cairo_arc(cr, 456, y, 9, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, SteelDeep(), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 12; ++i) {
    Rivet(cr, 490, 32 + 64 * i);
    Rivet(cr, 424, 32 + 64 * i);
  }
  Rim(cr, -1);
  Rim(cr, +1);
  // Below 92 the brass rims blur, and the double-size picture drifts from
  // this one along them.
  c.SaveJpeg(out.Path("console.jpg"), 92);

  // Shadows reach out over the board and the menu strip; the part under the
  // console itself is covered by its face.
  SaveShadow(out.Path("sh_console_lf.png"), 40, kH, out.scale, 8, 0.5, [](cairo_t* cr) {
    cairo_rectangle(cr, 17, -40, 60, kH + 80);
    cairo_fill(cr);
  });
  SaveShadow(out.Path("sh_console_rt.png"), 40, kH, out.scale, 11, 0.7, [](cairo_t* cr) {
    cairo_rectangle(cr, -40, -40, 46, kH + 80);
    cairo_fill(cr);
  });
}

}  // namespace art
