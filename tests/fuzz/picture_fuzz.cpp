// Picture loading on arbitrary files: the size read from the header, PNG or
// JPEG decoding, the black mask, and the cutting into cells. Whatever comes
// back must be consistent: the pixel buffer matches the size, the size is
// within the limits, and every frame of a cut picture lies inside it.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "memory_platform.h"
#include "pictures/decoders.h"
#include "pictures/image.h"

namespace {

struct Cells {
  int w, h, first, count;
};

// The game's own cuttings and some it never asks for; the file's length
// picks one (and the way of loading), so a mutation that changes the length
// tries another.
constexpr Cells kCells[] = {{1, 1, 0, 1},       {64, 64, 0, 10},     {32, 32, 0, 256},
                            {48, 40, 3, 5},      {4096, 1, 0, 1},     {INT_MAX, INT_MAX, 0, 1},
                            {1, 1, INT_MAX, 1}};

void Check(const vs::Image& img) {
  const vs::Picture& pic = img.Pixels();
  if (!vs::WithinLimits(pic.width, pic.height)) __builtin_trap();
  if (pic.rgba.size() != static_cast<std::size_t>(pic.width) * pic.height * 4) __builtin_trap();
  for (int f = 0; f < img.Frames(); ++f) {
    const vs::Image::Rect r = img.FrameRect(f);
    if (r.x < 0 || r.y < 0 || r.x + r.w > pic.width || r.y + r.h > pic.height) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vs::MemoryPlatform plat;
  plat.files["gfx/picture"].assign(data, data + size);
  const Cells& c = kCells[size % std::size(kCells)];
  // Start-up's way, the header read at once and the pixels decoded later,
  // for half the lengths; decoded at once for the other half.
  const bool deferred = size / std::size(kCells) % 2 == 0;
  try {
    if (deferred) {
      vs::DeferredDecoding later;
      auto img = vs::LoadCells("gfx/picture", c.w, c.h, c.first, c.count);
      later.Finish();
      Check(*img);
    } else {
      Check(*vs::LoadCells("gfx/picture", c.w, c.h, c.first, c.count));
    }
  } catch (const vs::AssetError&) {
  }
  return 0;
}
