/*
 * Loads three font faces once, keeps them for the life of the process, and measures, wraps and
 * paints text with them. UseFont puts a face and size on the cairo context; the measuring,
 * wrapping and drawing functions take no font themselves, so call it first. A font that cannot be
 * loaded throws from UseFont, not at program start.
 */
#include "typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace art {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

FT_Library Library() {
  static FT_Library lib = [] {
    // If this throws, the static stays unset and the next call tries again.
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType does not start");
    return l;
  }();
  return lib;
}

// Only the address serves as the key; the value is never read.
const cairo_user_data_key_t kFaceKey{};

cairo_font_face_t* LoadFace(const std::string& file) {
  FT_Face ft = nullptr;
  if (FT_New_Face(Library(), file.c_str(), 0, &ft) != 0)
    throw std::runtime_error("cannot read font " + file);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  // Cairo may keep the face past our last use; it closes the FreeType face itself.
  cairo_font_face_set_user_data(face, &kFaceKey, ft,
                                [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
  return face;
}

cairo_font_face_t* CairoFace(Face face) {
  // The order must match the enum, whose value is the index below. The first call loads all three,
  // so one unreadable file fails UseFont for every face.
  static cairo_font_face_t* faces[3] = {LoadFace(FaceFile(Face::Sans)),
                                        LoadFace(FaceFile(Face::SansBold)),
                                        LoadFace(FaceFile(Face::CondensedBold))};
  return faces[static_cast<int>(face)];
}

}  // namespace

std::string FaceFile(Face face) {
  switch (face) {
    case Face::Sans: return std::string(kFontDir) + "DejaVuSans.ttf";
    case Face::SansBold: return std::string(kFontDir) + "DejaVuSans-Bold.ttf";
    case Face::CondensedBold: return std::string(kFontDir) + "DejaVuSansCondensed-Bold.ttf";
  }
  return {};
}

void UseFont(cairo_t* cr, Face face, double px) {
  cairo_set_font_face(cr, CairoFace(face));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double TextWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // The advance counts trailing spaces, which the ink width leaves out.
  return e.x_advance;
}

InkBox TextInk(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return {e.x_bearing, e.y_bearing, e.width, e.height};
}

void DrawText(cairo_t* cr, double x, double y, const std::string& utf8, const TextStyle& st) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (st.shadowAlpha > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + st.shadowDx, y + st.shadowDy);
    cairo_text_path(cr, utf8.c_str());
    cairo_set_source_rgba(cr, 0.02, 0.03, 0.08, st.shadowAlpha);
    if (st.outlineWidth > 0) {
      // A stroke is centred on the glyph's edge: for an outline of 3 it is 6 wide, and the fill
      // painted afterwards covers the inner 3. The path is preserved for that fill.
      cairo_set_line_width(cr, st.outlineWidth * 2);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, utf8.c_str());
  if (st.outlineWidth > 0) {
    SetColor(cr, st.outline);
    cairo_set_line_width(cr, st.outlineWidth * 2);
    cairo_stroke_preserve(cr);
  }
  if (st.fillPattern)
    cairo_set_source(cr, st.fillPattern);
  else
    SetColor(cr, st.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<std::string> Wrap(cairo_t* cr, const std::string& utf8, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  // The `<=` allows a last pass at the very end, where the word is empty: a trailing space stays
  // if it fits, and empty text gives no lines.
  while (pos <= utf8.size()) {
    std::size_t end = utf8.find(' ', pos);
    if (end == std::string::npos) end = utf8.size();
    const std::string word = utf8.substr(pos, end - pos);
    const std::string tried = line.empty() ? word : line + " " + word;
    // An empty line takes any word, so one wider than `width` gets a line to itself, unbroken.
    if (!line.empty() && TextWidth(cr, tried) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    pos = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace art
