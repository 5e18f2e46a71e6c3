// A picture as up to 256 colours and one index a pixel, the form a palette
// PNG stores: exact when the picture has no more colours than that, or
// reduced to 256 with dithering when asked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vs {

struct Indexed {
  std::vector<std::array<std::uint8_t, 4>> palette;  // RGBA, straight alpha
  std::vector<std::uint8_t> indices;                 // rows top to bottom
};

// The picture's own colours, when there are at most 256 of them. rgba: 4
// bytes a pixel.
std::optional<Indexed> ExactPalette(int width, int height, const std::uint8_t* rgba);

// 256 colours chosen for the picture, with error diffusion where they fall
// between. A pixel fully see-through or fully opaque stays so.
Indexed ReducedPalette(int width, int height, const std::uint8_t* rgba);

}  // namespace vs
