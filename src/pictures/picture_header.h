// A picture's size read from its header alone, without decoding anything:
// start-up cuts pictures into cells and checks them before the window opens,
// and decodes their pixels only after.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vs {

struct PictureSize {
  long width = 0;
  long height = 0;
};

// The size a PNG's IHDR or a JPEG's frame header declares; nothing when the
// bytes are neither or the header cannot be found, which leaves the verdict
// to the decoder.
std::optional<PictureSize> PeekPictureSize(const std::vector<std::uint8_t>& bytes);

}  // namespace vs
