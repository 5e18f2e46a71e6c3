// The browser build's decoders: stb_image in place of libpng and libjpeg,
// and the checks that stand in for them where the browser decodes.
#include "pictures/decoders.h"
#include "pictures/picture_header.h"
#include "pictures/stb/jpeg_check.h"
#include "pictures/stb/png_check.h"
#include "pictures/stb/stb_decode.h"

namespace vs {

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return StbDecodePng(bytes, name);
}

Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return StbDecodeJpeg(bytes, name);
}

// Everything but the inflating, which is most of a PNG's decoding: the
// browser inflates it anyway, and refuses image data that is damaged.
Picture CheckPngForHost(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const PngParts parts = CheckPng(bytes, name, false);
  Picture pic;
  pic.width = static_cast<int>(parts.width);
  pic.height = static_cast<int>(parts.height);
  pic.hasAlpha = (parts.colour & 4) != 0 || parts.hasTrns;
  return pic;
}

Picture CheckJpegForHost(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  CheckJpeg(bytes, name);
  const auto size = PeekPictureSize(bytes);
  Picture pic;
  pic.width = size ? static_cast<int>(size->width) : 0;
  pic.height = size ? static_cast<int>(size->height) : 0;
  return pic;
}

}  // namespace vs
