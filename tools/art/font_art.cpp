// The bitmap font: 16 x 16 square cells, cell n holding the glyph of Latin-1
// code n, and font.dat with the 256 widths, then cellsize, ox, oy, spacing.
//
// The game draws text with y on "the top of the text in the sense of oy"; oy
// is the baseline's depth in the cell, so y is the baseline. A button caption
// at y + 48 in a 64-pixel button then sits in the middle of its face.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "image_write.h"
#include "palette.h"
#include "pictures.h"
#include "typeface.h"

namespace art {

namespace {

constexpr int kCellSize = 48;
constexpr int kOx = 5;         // room for the outline left of the pen
constexpr int kOy = 34;        // baseline, 34 px below the cell's top
constexpr int kSpacing = 1;
constexpr double kPx = 32;     // condensed bold: wide enough digits for the score line
constexpr double kOutline = 2;
constexpr double kShadowDx = 1.5, kShadowDy = 2;

// The chain text "2×(        )" ends 18 px right of the bonus, which ends at
// +224, and the factor starts at +92: its eight spaces have to span that gap,
// so the space is far wider than the face's own.
constexpr int kSpaceWidth = 17;

bool HasGlyph(int code) { return (code > 32 && code < 127) || code > 160; }

std::string Utf8(int code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else {
    s += static_cast<char>(0xc0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3f));
  }
  return s;
}

}  // namespace

void MakeFont(const Output& out) {
  Canvas sheet(kCellSize * 16, kCellSize * 16, out.scale);
  cairo_t* cr = sheet.cr();
  UseFont(cr, Face::CondensedBold, kPx);

  std::vector<int> widths(256, kOx);  // no glyph: nothing to draw, no advance
  widths[32] = widths[160] = kOx + kSpaceWidth;

  std::string clipped;
  for (int code = 0; code < 256; ++code) {
    if (!HasGlyph(code)) continue;
    const std::string text = Utf8(code);
    const double cx = (code % 16) * kCellSize, cy = (code / 16) * kCellSize;
    const InkBox ink = TextInk(cr, text);
    // Everything the glyph paints, outline and shadow included, must stay in
    // its cell (a pixel short of the edge, for the game's filtered drawing).
    const double left = kOx + ink.x - kOutline;
    const double right = kOx + ink.x + ink.w + kOutline + kShadowDx;
    const double top = kOy + ink.y - kOutline;
    const double bottom = kOy + ink.y + ink.h + kOutline + kShadowDy;
    if (ink.w > 0 && (left < 1 || right > kCellSize - 1 || top < 1 || bottom > kCellSize - 1)) {
      char msg[128];
      std::snprintf(msg, sizeof msg, "glyph %d leaves its cell (%.1f %.1f %.1f %.1f)", code, left,
                    right, top, bottom);
      clipped += msg;
      clipped += "\n";
    }
    widths[static_cast<std::size_t>(code)] = kOx + static_cast<int>(std::lround(TextWidth(cr, text)));

    cairo_save(cr);
    cairo_rectangle(cr, cx, cy, kCellSize, kCellSize);
    cairo_clip(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, cy + kOy - 24, 0, cy + kOy + 2);
    AddStop(fill, 0, {1, 1, 1});
    AddStop(fill, 0.55, Hex(0xfff6dc));
    AddStop(fill, 1, Hex(0xffd98a));
    TextStyle st;
    st.fillPattern = fill;
    st.outline = Ink();
    st.outlineWidth = kOutline;
    st.shadowDx = kShadowDx;
    st.shadowDy = kShadowDy;
    st.shadowAlpha = 0.55;
    DrawText(cr, cx + kOx, cy + kOy, text, st);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
  }
  if (!clipped.empty()) throw std::runtime_error(clipped);
  // A few hues in gradients: 256 colours with a faint dither keep it as it
  // was, in well under half the bytes.
  sheet.SavePng(out.Path("font.png"), vs::PngColours::Reduced);
  if (out.scale != 1) return;

  std::string dat;
  for (int w : widths) dat += std::to_string(w) + "\n";
  for (int v : {kCellSize, kOx, kOy, kSpacing}) dat += std::to_string(v) + "\n";
  if (!vs::WriteBytes(out.Path("font.dat"), std::vector<std::uint8_t>(dat.begin(), dat.end())))
    throw std::runtime_error("cannot write " + out.Path("font.dat"));
}

}  // namespace art
