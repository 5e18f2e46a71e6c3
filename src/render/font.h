// The game's bitmap font: 256 square glyph cells, one per character code
// 0 to 255, and a metrics file with each glyph's width and four layout numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/image.h"

namespace vs {

// How many numbers of a metrics file mean anything: 256 widths, then the cell
// size, the two offsets and the spacing.
constexpr std::size_t kFontMetricNumbers = 260;

// The numbers of a metrics file, in the order they end, at most the first
// kFontMetricNumbers of them. A number is a run of ASCII digits; any other
// byte (a minus sign too) only ends one, and so does the end of the data.
// A number too big for 32 bits stays at the largest 32-bit value.
std::vector<std::int32_t> ParseFontMetrics(const std::vector<std::uint8_t>& bytes);

class TFont {
 public:
  std::unique_ptr<Image> img;  // frame n is the glyph of code n
  std::int32_t cellsize = 0;
  std::int32_t ox = 0;       // glyph's left edge, right of its cell's left edge
  std::int32_t oy = 0;       // top of the text, below the top of the cells
  std::int32_t spacing = 0;  // between neighbouring glyphs
  std::array<std::int32_t, 256> widths{};  // cell's left edge to glyph's right edge

  // Reads base + ".dat", then the 256 cells of base + ".png". A font that
  // cannot be used throws AssetError naming the file at fault and leaves this
  // font as it was.
  TFont& G(const std::string& base);
  // One line of text; align 0 begins at x, 1 centres on x, 2 ends at x, any
  // other value begins at x. Codes above 255 are skipped. Returns 0.
  int Dr(std::u16string_view text, int x, int y, int align) const;
  // From the first glyph's left edge to the last one's right edge.
  float GetWidth(std::u16string_view text) const;

 private:
  std::int64_t Advance(char16_t c) const {
    return static_cast<std::int64_t>(widths[c]) - ox + spacing;
  }
};

}  // namespace vs
