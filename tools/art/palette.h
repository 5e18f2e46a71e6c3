// The colours every picture draws from, so the screens read as one set.
#pragma once

#include "canvas.h"

namespace art {

// One hue per digit, far apart on the wheel and in lightness, so that
// neighbouring tokens never blur together.
inline Rgb DigitColor(int digit) {
  static const std::uint32_t kHues[10] = {
      0x7d8aa3,  // 0 slate
      0xd83a3a,  // 1 red
      0xee8420,  // 2 orange
      0xd9b21c,  // 3 gold
      0x4fa82c,  // 4 green
      0x17a594,  // 5 teal
      0x2f7fdc,  // 6 blue
      0x6d4fd6,  // 7 violet
      0xcf3fae,  // 8 magenta
      0x966438,  // 9 brown
  };
  return Hex(kHues[((digit % 10) + 10) % 10]);
}

// Night-blue scene behind everything.
inline Rgb SkyTop() { return Hex(0x26395a); }
inline Rgb SkyBottom() { return Hex(0x141f35); }

// Brushed slate of the consoles and the base.
inline Rgb SteelLight() { return Hex(0x4a5b7c); }
inline Rgb SteelDark() { return Hex(0x2a3550); }
inline Rgb SteelDeep() { return Hex(0x161e31); }

// Warm brass trim, the one accent colour.
inline Rgb Brass() { return Hex(0xd9a54c); }
inline Rgb BrassLight() { return Hex(0xffe2a0); }
inline Rgb BrassDark() { return Hex(0x8a5a1c); }

// Outline of light text.
inline Rgb Ink() { return Hex(0x0c1222); }

}  // namespace art
