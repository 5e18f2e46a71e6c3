// Tokens: rounded, bevelled tiles, one hue per digit, with the digit large in
// every look so that nobody needs the colour to read the board.
#include <cmath>
#include <string>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"
#include "typeface.h"

namespace art {

namespace {

constexpr int kCell = 64;
constexpr double kInset = 2;     // tokens stand 4 px apart on the board
constexpr double kRadius = 13;

void Body(cairo_t* cr) { RoundedRect(cr, kInset, kInset, kCell - 2 * kInset, kCell - 2 * kInset, kRadius); }
void Face_(cairo_t* cr) { RoundedRect(cr, 7, 7, kCell - 14, kCell - 14, 9); }

void Digit(cairo_t* cr, int digit, Look look, Rgb base) {
  const std::string text(1, static_cast<char>('0' + digit));
  UseFont(cr, Face::SansBold, 42);
  const InkBox ink = TextInk(cr, text);
  // Centred on the ink, nudged up a little to sit on the face's optical middle.
  const double x = kCell / 2.0 - ink.x - ink.w / 2;
  const double y = kCell / 2.0 - ink.y - ink.h / 2 - 0.5;
  TextStyle st;
  if (look == Look::Marked) {
    st.fill = Darken(base, 0.55);
    st.outline = {1, 1, 1};
    st.outlineWidth = 1.6;
  } else {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ink.y, 0, y + ink.y + ink.h);
    AddStop(p, 0, {1, 1, 1});
    AddStop(p, 1, look == Look::Hover ? Hex(0xfff1c4) : Hex(0xe9edf5));
    st.fillPattern = p;
    st.outline = Darken(base, 0.62);
    st.outlineWidth = 2.2;
    st.shadowDx = 1.2;
    st.shadowDy = 2.0;
    st.shadowAlpha = 0.45;
  }
  DrawText(cr, x, y, text, st);
  if (st.fillPattern) cairo_pattern_destroy(st.fillPattern);
}

}  // namespace

void DrawToken(cairo_t* cr, double x, double y, double size, int digit, Look look) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / kCell, size / kCell);
  Rgb base = DigitColor(digit);
  if (look == Look::Hover) base = Lighten(base, 0.2);
  if (look == Look::Marked) base = Lighten(base, 0.58);

  // Outer body: the bevel ring, bright above and dark below.
  Body(cr);
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, kInset, 0, kCell - kInset);
  AddStop(ring, 0, Lighten(base, 0.5));
  AddStop(ring, 0.45, base);
  AddStop(ring, 1, Darken(base, 0.42));
  cairo_set_source(cr, ring);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(ring);
  if (look == Look::Marked) {
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, kInset, 0, kCell - kInset);
    AddStop(rim, 0, BrassLight());
    AddStop(rim, 1, BrassDark());
    // Inside the body only: the cell's outer pixels stay clear.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(rim);
  }
  SetColor(cr, Darken(base, 0.6), 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  // Inner face, lit from the upper left.
  Face_(cr);
  cairo_pattern_t* face = cairo_pattern_create_radial(22, 18, 2, 32, 32, 40);
  AddStop(face, 0, Lighten(base, 0.16));
  AddStop(face, 1, Darken(base, 0.12));
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  SetColor(cr, Darken(base, 0.35), 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  if (look == Look::Marked) {
    // Diagonal hatching: "about to go", readable without the colour.
    cairo_save(cr);
    Face_(cr);
    cairo_clip(cr);
    SetColor(cr, Darken(base, 0.5), 0.16);
    cairo_set_line_width(cr, 4);
    for (int k = -64; k < 128; k += 11) {
      cairo_move_to(cr, k, 64);
      cairo_line_to(cr, k + 64, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  // Gloss over the upper half of the face.
  cairo_save(cr);
  Face_(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 32, 14);
  cairo_scale(cr, 1.0, 0.5);
  cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, -3, 0, 31);
  AddStop(gloss, 0, {1, 1, 1}, look == Look::Marked ? 0.35 : 0.28);
  AddStop(gloss, 1, {1, 1, 1}, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);

  if (look == Look::Hover) {
    // A bright halo inside the rim marks the token under the mouse.
    RoundedRect(cr, kInset + 2.2, kInset + 2.2, kCell - 2 * kInset - 4.4, kCell - 2 * kInset - 4.4,
                kRadius - 2);
    SetColor(cr, Hex(0xfff0a8), 1.0);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
  }

  Digit(cr, digit, look, DigitColor(digit));
  cairo_restore(cr);
}

void MakeTokens(const Output& out) {
  Canvas sheet(kCell * 10, kCell * 3, out.scale);
  for (int look = 0; look < 3; ++look)
    for (int d = 0; d < 10; ++d)
      DrawToken(sheet.cr(), d * kCell, look * kCell, kCell, d, static_cast<Look>(look));
  // Not a palette: thirty cells in ten hues leave 256 colours too few, and
  // the grey token's rim turns violet.
  sheet.SavePng(out.Path("token.png"), vs::PngColours::Close);

  // Drawn at (token x - 12, token y - 11); light from the upper left.
  SaveShadow(out.Path("sh_token.png"), 96, 96, out.scale, 6, 0.62, [](cairo_t* cr) {
    RoundedRect(cr, 12 + kInset + 3, 11 + kInset + 4, kCell - 2 * kInset, kCell - 2 * kInset, kRadius);
    cairo_fill(cr);
  });
}

}  // namespace art
