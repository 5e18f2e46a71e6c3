// The how-to picture of the menu: the name and, in German, the rules, each
// beside a small drawing of tokens. 704 wide, shown at (160, 0); it ends at
// y 400 so the record line (y 450) and the buttons (y 500, 600) stay free.
#include <cmath>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"
#include "pictures.h"
#include "typeface.h"

namespace art {

namespace {

constexpr int kW = 704, kH = 400;
constexpr double kTop = 82;       // first rule row
constexpr double kRowH = 60;
constexpr double kTextX = 232, kTextW = 448;

void Arrow(cairo_t* cr, double x, double y0, double y1) {
  cairo_move_to(cr, x, y0);
  cairo_line_to(cr, x, y1 - 5);
  SetColor(cr, BrassLight(), 0.9);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_move_to(cr, x - 5, y1 - 7);
  cairo_line_to(cr, x + 5, y1 - 7);
  cairo_line_to(cr, x, y1);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Sign(cairo_t* cr, double x, double y, const std::string& s, double px = 24) {
  UseFont(cr, Face::SansBold, px);
  TextStyle st;
  st.fill = BrassLight();
  st.outline = Ink();
  st.outlineWidth = 1.5;
  DrawText(cr, x - TextWidth(cr, s) / 2, y, s, st);
}

void EmptySlot(cairo_t* cr, double x, double y, double size) {
  RoundedRect(cr, x + 2, y + 2, size - 4, size - 4, size * 0.2);
  const double dash[] = {3, 3};
  cairo_set_dash(cr, dash, 2, 0);
  SetColor(cr, Hex(0xa9b8d8), 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Row 1: a click adds the next number: 7 + 5 = 2.
void DrawMove(cairo_t* cr, double y) {
  const double s = 36, ty = y + (kRowH - s) / 2 - 2;
  DrawToken(cr, 26, ty, s, 7, Look::Plain);
  Sign(cr, 80, ty + 27, "+");
  DrawToken(cr, 96, ty, s, 5, Look::Hover);
  Sign(cr, 150, ty + 27, "=");
  DrawToken(cr, 166, ty, s, 2, Look::Plain);
  // A pointer over the clicked token.
  cairo_save(cr);
  cairo_translate(cr, 50, ty + 22);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, 17);
  cairo_line_to(cr, 4.5, 13);
  cairo_line_to(cr, 8, 20);
  cairo_line_to(cr, 10.5, 19);
  cairo_line_to(cr, 7, 12);
  cairo_line_to(cr, 12.5, 12);
  cairo_close_path(cr);
  SetColor(cr, {1, 1, 1});
  cairo_fill_preserve(cr);
  SetColor(cr, Ink());
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Row 2: three equal digits touching across and down are marked.
void DrawGroup(cairo_t* cr, double y) {
  const double s = 28, x = 60, ty = y + (kRowH - 2 * s) / 2;
  DrawToken(cr, x, ty, s, 4, Look::Marked);
  DrawToken(cr, x + s, ty, s, 4, Look::Marked);
  DrawToken(cr, x + 2 * s, ty, s, 1, Look::Plain);
  DrawToken(cr, x, ty + s, s, 6, Look::Plain);
  DrawToken(cr, x + s, ty + s, s, 4, Look::Marked);
  DrawToken(cr, x + 2 * s, ty + s, s, 2, Look::Plain);
}

// Row 3: a token falls into a gap and forms a new group: the chain grows.
void DrawChain(cairo_t* cr, double y) {
  const double s = 28, x = 40, by = y + kRowH - s - 2;
  DrawToken(cr, x, by, s, 3, Look::Plain);
  EmptySlot(cr, x + s, by, s);
  DrawToken(cr, x + 2 * s, by, s, 3, Look::Plain);
  DrawToken(cr, x + s, y + 1, s, 3, Look::Plain);
  Arrow(cr, x + s + s / 2, y + s + 1, by + 3);
  Sign(cr, 176, y + 39, "×2", 20);
}

// Row 4: a move that clears nothing lets new tokens drop in.
void DrawDrop(cairo_t* cr, double y) {
  const double s = 28;
  const int digits[3] = {8, 0, 6};
  const double xs[3] = {44, 92, 140}, offs[3] = {26, 6, 18};
  for (int i = 0; i < 3; ++i) {
    Arrow(cr, xs[i] + s / 2, y + offs[i] - 6 - 12 + (i == 1 ? 12 : 0), y + offs[i] - 1);
    DrawToken(cr, xs[i], y + offs[i] + 4, s, digits[i], Look::Plain);
  }
}

// Row 5: a column that reaches the top row ends the game.
void DrawEnd(cairo_t* cr, double y) {
  const double cell = 10, cols = 8, rows = 5;
  const double x0 = 78, y0 = y + 6;
  RoundedRect(cr, x0 - 3, y0 - 3, cols * cell + 6, rows * cell + 6, 4);
  SetColor(cr, Hex(0x0f1626), 0.8);
  cairo_fill(cr);
  const int heights[8] = {2, 1, 3, 5, 2, 1, 2, 1};
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < heights[c]; ++r) {
      const double px = x0 + c * cell, py = y0 + (rows - 1 - r) * cell;
      RoundedRect(cr, px + 0.8, py + 0.8, cell - 1.6, cell - 1.6, 2.5);
      SetColor(cr, heights[c] == rows ? Lighten(DigitColor(1), 0.45) : DigitColor((c * 3 + r * 7) % 10));
      cairo_fill(cr);
    }
  // The top row, and the warning at its end.
  cairo_move_to(cr, x0 - 8, y0 + 0.5);
  cairo_line_to(cr, x0 + cols * cell + 8, y0 + 0.5);
  SetColor(cr, Hex(0xff5a4a));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Sign(cr, x0 + cols * cell + 22, y0 + 32, "!", 26);
}

}  // namespace

void MakeHowTo(const Output& out) {
  Canvas c(kW, kH, out.scale);
  cairo_t* cr = c.cr();

  // A dark, slightly see-through plate with a brass edge.
  RoundedRect(cr, 3, 3, kW - 6, kH - 6, 22);
  cairo_pattern_t* plate = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(plate, 0, Hex(0x1b2742), 0.92);
  AddStop(plate, 1, Hex(0x111a2e), 0.92);
  cairo_set_source(cr, plate);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(plate);
  cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(edge, 0, BrassLight());
  AddStop(edge, 1, BrassDark());
  cairo_set_source(cr, edge);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_pattern_destroy(edge);
  RoundedRect(cr, 8, 8, kW - 16, kH - 16, 18);
  SetColor(cr, Brass(), 0.25);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // The name.
  UseFont(cr, Face::SansBold, 50);
  const std::string name = "Vessurin";
  const InkBox ink = TextInk(cr, name);
  const double nx = kW / 2.0 - ink.x - ink.w / 2, ny = 60;
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, ny + ink.y, 0, ny);
  AddStop(gold, 0, Hex(0xfff4cf));
  AddStop(gold, 0.6, Hex(0xf5c860));
  AddStop(gold, 1, Hex(0xc98a2c));
  TextStyle title;
  title.fillPattern = gold;
  title.outline = Ink();
  title.outlineWidth = 3;
  title.shadowDx = 2;
  title.shadowDy = 3;
  title.shadowAlpha = 0.6;
  DrawText(cr, nx, ny, name, title);
  cairo_pattern_destroy(gold);
  // Small tokens flank the name.
  DrawToken(cr, nx - 84, 18, 34, 1, Look::Plain);
  DrawToken(cr, nx - 48, 18, 34, 6, Look::Plain);
  DrawToken(cr, nx + ink.x + ink.w + 14, 18, 34, 4, Look::Plain);
  DrawToken(cr, nx + ink.x + ink.w + 50, 18, 34, 8, Look::Plain);
  cairo_move_to(cr, 40, 76.5);
  cairo_line_to(cr, kW - 40, 76.5);
  SetColor(cr, Brass(), 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  struct Rule {
    void (*draw)(cairo_t*, double);
    const char* text;
  };
  const Rule rules[] = {
      {DrawMove,
       "Klick auf einen Stein: Die hervorgehobene nächste Zahl wird zu seiner Ziffer "
       "addiert. Über 9 geht es bei 0 weiter."},
      {DrawGroup,
       "Drei oder mehr gleiche Ziffern, die sich waagrecht oder senkrecht berühren, "
       "verschwinden."},
      {DrawChain,
       "Steine darüber fallen nach. Bilden sie neue Gruppen, zählen diese erneut – mit "
       "jedem Glied der Kette mehr."},
      {DrawDrop,
       "Räumt ein Zug nichts ab, fallen neue Steine herein – je länger das Spiel dauert, "
       "desto mehr."},
      {DrawEnd, "Erreicht eine Spalte die oberste Reihe, ist das Spiel vorbei."},
  };
  double y = kTop;
  int i = 0;
  for (const Rule& r : rules) {
    if (i++ % 2 == 1) {
      RoundedRect(cr, 14, y, kW - 28, kRowH, 10);
      SetColor(cr, {1, 1, 1}, 0.04);
      cairo_fill(cr);
    }
    r.draw(cr, y);
    UseFont(cr, Face::Sans, 15.5);
    const auto lines = Wrap(cr, r.text, kTextW);
    const double lh = 20;
    double ty = y + (kRowH - lines.size() * lh) / 2 + 15;
    TextStyle st;
    st.fill = Hex(0xe9eefb);
    st.shadowDx = 1;
    st.shadowDy = 1.2;
    st.shadowAlpha = 0.7;
    for (const auto& line : lines) {
      DrawText(cr, kTextX, ty, line, st);
      ty += lh;
    }
    y += kRowH;
  }
  // Not a palette: the panel's shades and the ten hues of its tokens leave
  // 256 colours too few, and the grey token turns pink.
  c.SavePng(out.Path("howto.png"), vs::PngColours::Close);
}

}  // namespace art
