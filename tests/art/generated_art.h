// The pictures the build generated under gfx/, read back through the game's
// own decoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_dir.h"
#include "pictures/image.h"

namespace art_test {

inline const std::filesystem::path kGfx = vs::BuildDir() / "gfx";

// Every picture, at its size in gfx/ and at twice the size in gfx/2x/.
inline const char* const kPictures[] = {
    "background.jpg", "token.png",  "sh_token.png", "console.jpg", "sh_console_lf.png",
    "sh_console_rt.png", "base.png", "sh_base.png", "howto.png", "button.png",
    "sh_button.png",  "font.png"};

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `name` relative to gfx/, e.g. "token.png" or "2x/token.png".
inline vs::Picture Load(const std::string& name) {
  const auto bytes = ReadAll(kGfx / name);
  if (bytes.empty()) throw vs::AssetError("missing " + name);
  return vs::DecodePicture(bytes, name);
}

inline std::uint8_t AlphaAt(const vs::Picture& p, int x, int y) {
  return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
}

// Sum of the alpha along the border ring of the size x size cell at (x, y):
// 0 when nothing in the cell can bleed into its neighbours under filtered
// drawing.
inline int RingAlpha(const vs::Picture& p, int x, int y, int size) {
  int sum = 0;
  for (int i = 0; i < size; ++i)
    sum += AlphaAt(p, x + i, y) + AlphaAt(p, x + i, y + size - 1) + AlphaAt(p, x, y + i) +
           AlphaAt(p, x + size - 1, y + i);
  return sum;
}

}  // namespace art_test
