// PNG through libpng's progressive reader. Unlike the one-call readers it
// stops inflating once the last row is complete, so compressed data that goes
// on past the rows costs only its checksum, and it lets every ancillary chunk
// but the transparency go unread, so no compressed text is ever inflated.
#include <csetjmp>
#include <cstdio>
#include <new>

#include <png.h>

#include "pictures/decoders.h"

namespace vs {

namespace {

struct PngState {
  Picture* pic;
  char message[200];
  long declaredW, declaredH;  // set when the header alone refuses the picture
  bool ended;                 // IEND was reached
  int finalPass;              // the pass that delivers the last row
  bool lastRow;               // the last row of the final pass came
};

PngState& StateOf(png_structp png) {
  return *static_cast<PngState*>(png_get_progressive_ptr(png));
}

void PngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(png, 1);
}

// Extra data after the rows, a damaged ancillary chunk: nothing the picture
// needs, so nothing to report.
void PngWarning(png_structp, png_const_charp) {}

// Takes the pixel memory, which only a picture within the limits gets.
bool Allocate(Picture& pic, png_uint_32 w, png_uint_32 h) {
  try {
    pic.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  pic.width = static_cast<int>(w);
  pic.height = static_cast<int>(h);
  return true;
}

// After the header: check the size, ask for 8-bit RGBA whatever the file
// holds, and take the pixel memory.
void PngInfo(png_structp png, png_infop info) {
  PngState& s = StateOf(png);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  if (!WithinLimits(w, h)) {
    s.declaredW = w;
    s.declaredH = h;
    png_error(png, "too large");
  }
  s.pic->hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);  // palette and small greys to 8 bits, transparency to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  s.finalPass = png_set_interlace_handling(png) - 1;
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row layout");
  if (!Allocate(*s.pic, w, h)) png_error(png, "not enough memory");
}

void PngRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
  PngState& s = StateOf(png);
  Picture& pic = *s.pic;
  // Image data that is cut short, or is not zlib at all, only stops the
  // rows coming (libpng says no more than a warning, if that): the rows not
  // reached would show as empty.
  if (pass == s.finalPass && y + 1 == static_cast<png_uint_32>(pic.height)) s.lastRow = true;
  // No row: this pass of an interlaced picture leaves row y as it is.
  if (!row) return;
  png_progressive_combine_row(png, pic.rgba.data() + static_cast<std::size_t>(y) * pic.width * 4, row);
}

void PngEnd(png_structp png, png_infop) { StateOf(png).ended = true; }

// Plain C-style on purpose: nothing with a destructor may live between the
// setjmp and a longjmp out of libpng.
bool DecodePngInto(const std::vector<std::uint8_t>& bytes, PngState& s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(s.message, sizeof s.message, "not enough memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  static const png_byte kTransparency[] = {'t', 'R', 'N', 'S', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kTransparency, 1);
  png_set_progressive_read_fn(png, &s, PngInfo, PngRow, PngEnd);
  png_process_data(png, info, const_cast<png_bytep>(bytes.data()), bytes.size());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Picture pic;
  PngState s{&pic, "", 0, 0, false, 0, false};
  const bool read = DecodePngInto(bytes, s);
  if (s.declaredW > 0 || s.declaredH > 0) FailPicture(name, SizeProblem(s.declaredW, s.declaredH));
  if (!read) FailPicture(name, std::string("damaged PNG (") + s.message + ")");
  if (!s.ended) FailPicture(name, "damaged PNG (ends early)");
  if (!s.lastRow) FailPicture(name, "damaged PNG (image data ends before the last row)");
  return pic;
}

// libpng is the only checker here: the file is decoded, and its pixels let go.
Picture CheckPngForHost(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  Picture pic = DecodePng(bytes, name);
  std::vector<std::uint8_t>().swap(pic.rgba);
  return pic;
}

}  // namespace vs
