// The browser build's decoders: stb_image in place of libpng and libjpeg.
#include "pictures/decoders.h"
#include "pictures/stb/stb_decode.h"

namespace vs {

Picture DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return StbDecodePng(bytes, name);
}

Picture DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return StbDecodeJpeg(bytes, name);
}

}  // namespace vs
