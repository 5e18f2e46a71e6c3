/*
 * Encodes a w x h picture whose RGBA bytes are all 255 and passes on WriteBytes' result.
 */
#include "fixtures.h"

#include <vector>

#include "image_write.h"

namespace vs {

bool WriteTestPng(const std::string& path, int w, int h) {
  const std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
  return WriteBytes(path, EncodePng(w, h, 4, px.data()));
}

}  // namespace vs
