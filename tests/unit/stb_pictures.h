// The browser build's DecodePicture, for tests that run it beside the
// desktop's: the same dispatch by the first bytes, with stb_image's
// decoders behind it.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "pictures/decoders.h"
#include "pictures/stb/stb_decode.h"

namespace vs {

inline Picture StbDecodePicture(const std::vector<std::uint8_t>& b, const std::string& name) {
  try {
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
      return StbDecodePng(b, name);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return StbDecodeJpeg(b, name);
  } catch (const std::bad_alloc&) {
    FailPicture(name, "not enough memory to decode it");
  }
  FailPicture(name, "neither PNG nor JPEG");
}

}  // namespace vs
