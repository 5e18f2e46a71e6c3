// Stand-in for the art generator: a plain background, enough to start the game.
#include <cstdio>
#include <string>
#include <vector>

#include "image_write.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const int w = 1024, h = 768;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // Each channel stays within a byte: at the last row and column they reach 30 + 47, 60 + 63
      // and 90 + 63.
      p[0] = static_cast<std::uint8_t>(30 + y / 16);
      p[1] = static_cast<std::uint8_t>(60 + y / 12);
      p[2] = static_cast<std::uint8_t>(90 + x / 16);
    }
  // The output directory must already exist, as opening the file does not create it; a failed
  // write exits with 1.
  return vs::WriteBytes(std::string(argv[1]) + "/background.jpg", vs::EncodeJpeg(w, h, rgb.data(), 90))
             ? 0 : 1;
}
