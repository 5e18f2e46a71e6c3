/*
 * Decodes PNG and JPEG bytes into RGBA pictures through stb_image, after checks of their own. A
 * PNG is taken apart by CheckPng and rebuilt by CleanPng, and stb_image reads just the rebuilt
 * copy; a JPEG goes in as it came, less the spans CheckJpeg returns. The pixels are then copied
 * into the Picture, and StbFree releases stb_image's buffer.
 */
#include "pictures/stb/stb_decode.h"

#include <memory>

#include <stb_image.h>

#include "pictures/decoders.h"
#include "pictures/stb/jpeg_check.h"
#include "pictures/stb/png_check.h"

namespace vs {

namespace {

struct StbFree {
  void operator()(void* p) const { stbi_image_free(p); }
};

// Call straight after the failed load, as stb_image remembers just its latest failure. "outofmem"
// is its short wording, which defining STBI_FAILURE_USERMSG would change.
[[noreturn]] void Refused(const std::string& name, const char* kind) {
  const char* why = stbi_failure_reason();
  if (why && std::string(why) == "outofmem") FailPicture(name, "not enough memory to decode it");
  FailPicture(name, std::string("damaged ") + kind + " (" + (why ? why : "unknown") + ")");
}

std::size_t Samples(int w, int h) { return static_cast<std::size_t>(w) * h * 4; }

Picture Taken(int w, int h, const stbi_uc* px) {
  Picture pic;
  pic.width = w;
  pic.height = h;
  pic.rgba.assign(px, px + Samples(w, h));
  return pic;
}

// libpng's png_set_scale_16: the nearest 8-bit value, by libpng's own
// arithmetic, where stb_image would keep the high byte.
std::uint8_t ScaleTo8(std::uint16_t v) {
  // 0x12FF gives hi 18, lo 255: 365 * 65535 >> 24 is 1, so 19. 0xFF00 gives -127 * 65535 >> 24,
  // which is -1, so 254.
  const int hi = v >> 8, lo = v & 0xFF;
  return static_cast<std::uint8_t>(hi + (((lo - hi + 128) * 65535) >> 24));
}

}  // namespace

Picture StbDecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  std::vector<std::uint8_t> clean;
  bool hasAlpha = false;
  bool sixteen = false;
  {
    // The scope frees the inflated rows before stb_image allocates its own buffers.
    const PngParts parts = CheckPng(bytes, name);
    // Bit 4 of a PNG colour type marks an alpha channel (types 4 and 6).
    hasAlpha = (parts.colour & 4) != 0 || parts.hasTrns;
    sixteen = parts.depth == 16;
    clean = CleanPng(parts);
  }
  const int len = static_cast<int>(clean.size());
  int w = 0, h = 0, n = 0;
  Picture pic;
  if (sixteen) {
    std::unique_ptr<stbi_us, StbFree> px(stbi_load_16_from_memory(clean.data(), len, &w, &h, &n, 4));
    if (!px) Refused(name, "PNG");
    // Swapping with an empty vector gives the memory back before the pixels are copied; clear()
    // would keep it.
    std::vector<std::uint8_t>().swap(clean);
    pic.width = w;
    pic.height = h;
    pic.rgba.reserve(Samples(w, h));
    for (std::size_t i = 0; i < Samples(w, h); ++i) pic.rgba.push_back(ScaleTo8(px.get()[i]));
  } else {
    std::unique_ptr<stbi_uc, StbFree> px(stbi_load_from_memory(clean.data(), len, &w, &h, &n, 4));
    if (!px) Refused(name, "PNG");
    std::vector<std::uint8_t>().swap(clean);
    pic = Taken(w, h, px.get());
  }
  pic.hasAlpha = hasAlpha;
  return pic;
}

Picture StbDecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const std::vector<ByteSpan> unread = CheckJpeg(bytes, name);
  std::vector<std::uint8_t> kept;
  // Without spans to drop, kept stays empty and the input is read in place, uncopied.
  if (!unread.empty()) kept = WithoutSpans(bytes, unread);
  const std::vector<std::uint8_t>& read = unread.empty() ? bytes : kept;
  int w = 0, h = 0, n = 0;
  std::unique_ptr<stbi_uc, StbFree> px(
      stbi_load_from_memory(read.data(), static_cast<int>(read.size()), &w, &h, &n, 4));
  if (!px) Refused(name, "JPEG");
  Picture pic = Taken(w, h, px.get());
  pic.hasAlpha = false;
  return pic;
}

}  // namespace vs
