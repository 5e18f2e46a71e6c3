// DejaVu faces read straight from their files through FreeType, so the
// pictures never depend on what fontconfig would pick, and text helpers that
// draw glyphs as paths (filled by cairo, not by a glyph rasteriser).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "canvas.h"

namespace art {

enum class Face { Sans, SansBold, CondensedBold };

// Path of the font file behind a face.
std::string FaceFile(Face face);

// Selects face and pixel size, unhinted and with fractional metrics.
void UseFont(cairo_t* cr, Face face, double px);

// Advance width of UTF-8 text in the current font.
double TextWidth(cairo_t* cr, const std::string& utf8);

// Ink box of UTF-8 text relative to its origin on the baseline.
struct InkBox {
  double x, y, w, h;
};
InkBox TextInk(cairo_t* cr, const std::string& utf8);

struct TextStyle {
  Rgb fill{1, 1, 1};
  Rgb outline{0.05, 0.07, 0.12};
  double outlineWidth = 0;  // pixels outside the glyphs; 0 for none
  double shadowDx = 0, shadowDy = 0;
  double shadowAlpha = 0;   // 0 for no shadow
  cairo_pattern_t* fillPattern = nullptr;  // used instead of `fill` when set
};

// Draws UTF-8 text with its baseline origin at (x, y).
void DrawText(cairo_t* cr, double x, double y, const std::string& utf8, const TextStyle& st);

// Breaks UTF-8 text at spaces into lines no wider than `width`.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& utf8, double width);

}  // namespace art
