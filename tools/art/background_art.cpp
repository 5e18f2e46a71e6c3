// The full-window background: a calm night-blue field with a faint lattice,
// so the tokens and their digits stay the brightest, sharpest things on screen.
#include <cmath>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"

namespace art {

void MakeBackground(const Output& out) {
  Canvas c(1024, 768, out.scale);
  cairo_t* cr = c.cr();

  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
  AddStop(sky, 0, SkyTop());
  AddStop(sky, 1, SkyBottom());
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // Soft light over the middle of the board.
  cairo_pattern_t* glow = cairo_pattern_create_radial(470, 300, 20, 470, 300, 620);
  AddStop(glow, 0, Hex(0x6f8fbf), 0.22);
  AddStop(glow, 1, Hex(0x6f8fbf), 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);

  // A wide diamond lattice, barely there.
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Hex(0xa8c0ff), 0.045);
  for (int k = -768; k < 1024 + 768; k += 48) {
    cairo_move_to(cr, k, 0);
    cairo_line_to(cr, k + 768, 768);
    cairo_move_to(cr, k, 768);
    cairo_line_to(cr, k + 768, 0);
  }
  cairo_stroke(cr);

  // Scattered faint motes.
  Noise n(0x5eed01u);
  for (int i = 0; i < 140; ++i) {
    const double x = n.Unit() * 1024, y = n.Unit() * 768, r = 0.6 + n.Unit() * 1.6;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColor(cr, Hex(0xcfe0ff), 0.05 + n.Unit() * 0.08);
    cairo_fill(cr);
  }

  // Darker corners pull the eye to the middle.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(512, 384, 300, 512, 384, 760);
  AddStop(vignette, 0, SteelDeep(), 0.0);
  AddStop(vignette, 1, SteelDeep(), 0.55);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);

  Grain(c, 0xb06u, 0.025);
  // What a lower quality smooths away first is the faint grain: at 87 four
  // fifths of it stay, in 56 % of the bytes that 92 took.
  c.SaveJpeg(out.Path("background.jpg"), 87);
}

}  // namespace art
