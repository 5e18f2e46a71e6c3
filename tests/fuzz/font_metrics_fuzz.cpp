// The font loader on arbitrary metrics files: ParseFontMetrics, TFont::G
// against a small picture, then text laid out and drawn with whatever
// widths, offsets and spacing were read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "image_write.h"
#include "memory_platform.h"
#include "render/font.h"

namespace {

// 32 x 32 pixels: cut by cell size 1 or 2 it holds the 256 glyphs, by any
// other size it does not, so both outcomes stay reachable.
vs::MemoryPlatform& Platform() {
  static vs::MemoryPlatform plat;
  static bool ready = false;
  if (!ready) {
    const std::vector<std::uint8_t> px(32 * 32 * 4, 200);
    plat.files["font.png"] = vs::EncodePng(32, 32, 4, px.data());
    ready = true;
  }
  return plat;
}

std::u16string EveryCode() {
  std::u16string s;
  for (char16_t c = 0; c < 300; ++c) s.push_back(c);  // past 255 too
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vs::MemoryPlatform& plat = Platform();
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<std::int32_t> numbers = vs::ParseFontMetrics(bytes);
  if (numbers.size() > vs::kFontMetricNumbers) __builtin_trap();
  for (std::int32_t n : numbers)
    if (n < 0) __builtin_trap();  // digits only: never negative

  plat.files["font.dat"] = bytes;
  vs::TFont font;
  try {
    font.G("font");
  } catch (const vs::AssetError&) {
    if (font.img) __builtin_trap();  // a failed load leaves the font as it was
    return 0;
  }
  if (font.cellsize <= 0 || !font.img || font.img->Frames() != 256) __builtin_trap();
  static const std::u16string text = EveryCode();
  font.GetWidth(text);
  for (int align = 0; align <= 3; ++align) font.Dr(text, 512, 384, align);
  plat.Show();
  return 0;
}
