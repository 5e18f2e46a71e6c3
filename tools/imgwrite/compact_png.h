// PNGs made small for shipping: a palette where the picture allows one, rows
// filtered and deflated hard (libdeflate's strongest level). Slower to write
// than EncodePng, as fast to read, and the same bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace vs {

enum class PngColours {
  // Every pixel as it was: a palette only when the picture has at most 256
  // colours.
  Exact,
  // Otherwise each colour channel within kCloseTolerance of the drawing's
  // (alpha exact, and a clear pixel still all zero): far fewer distinct
  // differences between neighbours for deflate to code, with no palette to
  // run short of colours.
  Close,
  // Otherwise 256 colours with dithering: for pictures whose colours the eye
  // cannot tell from their nearest of 256 (a faint dither in gradients).
  Reduced,
};
inline constexpr int kCloseTolerance = 2;

// rgba: 4 bytes a pixel, straight alpha, rows top to bottom.
std::vector<std::uint8_t> EncodeCompactPng(int width, int height, const std::uint8_t* rgba,
                                           PngColours colours);

}  // namespace vs
