// The shipped pictures' PNG writer, read back through the game's decoder:
// each way of packing colours keeps what the game relies on (clear stays
// clear, solid stays solid, a picture keeps its alpha), and the exact and
// close ones keep what they promise of the colours. (How the reduced
// palette looks is judged on the art itself.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "compact_png.h"
#include "pictures/image.h"

namespace {

using vs::PngColours;

struct Rgba {
  int width, height;
  std::vector<std::uint8_t> px;
  std::uint8_t* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// A sheet in small: a clear border (as between the cells of a sheet), an
// antialiased translucent rim, a solid middle, and far more than 256
// colours in gradients through all of them.
// Alpha by distance from the edge: steps no multiple of anything, and a
// nearly solid rim next to the solid middle, which a quantiser likes to
// merge with it.
constexpr std::uint8_t kEdgeAlpha[] = {0, 0, 83, 161, 253, 254, 255};

Rgba Sheet() {
  Rgba p{72, 40, std::vector<std::uint8_t>(72 * 40 * 4)};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int edge = std::min({x, y, p.width - 1 - x, p.height - 1 - y});
      const std::uint8_t a = kEdgeAlpha[std::min(edge, 6)];
      std::uint8_t* o = p.at(x, y);
      o[0] = a ? static_cast<std::uint8_t>(x * 3 + 20) : 0;
      o[1] = a ? static_cast<std::uint8_t>(y * 5 + 30) : 0;
      o[2] = a ? static_cast<std::uint8_t>((x * y) % 200 + 40) : 0;
      o[3] = a;
    }
  return p;
}

vs::Picture Written(const Rgba& p, PngColours colours) {
  return vs::DecodePicture(vs::EncodeCompactPng(p.width, p.height, p.px.data(), colours), "sheet.png");
}

int ColourDistance(const std::uint8_t* a, const std::uint8_t* b) {
  int most = 0;
  for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] - b[k]));
  return most;
}

class PackingKeepsAlpha : public ::testing::TestWithParam<PngColours> {};

TEST_P(PackingKeepsAlpha, ClearStaysClearAndSolidStaysSolid) {
  const Rgba in = Sheet();
  const vs::Picture out = Written(in, GetParam());
  ASSERT_EQ(out.width, in.width);
  ASSERT_EQ(out.height, in.height);
  EXPECT_TRUE(out.hasAlpha);
  for (std::size_t i = 0; i < in.px.size(); i += 4) {
    const std::uint8_t a = in.px[i + 3];
    if (a == 0) {
      // All zero, not merely see-through: filtered drawing would blend in
      // a clear pixel's colour.
      EXPECT_EQ(out.rgba[i] | out.rgba[i + 1] | out.rgba[i + 2] | out.rgba[i + 3], 0) << i / 4;
    } else if (a == 255) {
      EXPECT_EQ(out.rgba[i + 3], 255) << i / 4;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CompactPng, PackingKeepsAlpha,
                         ::testing::Values(PngColours::Exact, PngColours::Close, PngColours::Reduced),
                         [](const auto& info) {
                           switch (info.param) {
                             case PngColours::Exact: return std::string("Exact");
                             case PngColours::Close: return std::string("Close");
                             default: return std::string("Reduced");
                           }
                         });

TEST(CompactPng, ExactAndCloseKeepTheirPromise) {
  const Rgba in = Sheet();
  const vs::Picture exact = Written(in, PngColours::Exact);
  EXPECT_TRUE(exact.rgba == in.px);
  const vs::Picture close = Written(in, PngColours::Close);
  for (std::size_t i = 0; i < in.px.size(); i += 4) {
    EXPECT_LE(ColourDistance(&in.px[i], &close.rgba[i]), vs::kCloseTolerance) << i / 4;
    EXPECT_EQ(close.rgba[i + 3], in.px[i + 3]) << i / 4;
  }
}

TEST(CompactPng, FewColoursGoExactlyIntoAPaletteThatKeepsTheAlpha) {
  // Two colours, one of them opaque black, nothing see-through: a palette
  // without a transparency chunk would make it a picture without alpha,
  // whose exact black the game punches out.
  Rgba in{16, 8, std::vector<std::uint8_t>(16 * 8 * 4)};
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      std::uint8_t* o = in.at(x, y);
      if ((x + y) % 3) o[0] = o[1] = o[2] = 200;
      o[3] = 255;
    }
  for (PngColours colours : {PngColours::Exact, PngColours::Close, PngColours::Reduced}) {
    const auto bytes = vs::EncodeCompactPng(in.width, in.height, in.px.data(), colours);
    EXPECT_EQ(bytes.at(25), 3) << "colour type: a palette";
    const vs::Picture out = vs::DecodePicture(bytes, "two.png");
    EXPECT_TRUE(out.hasAlpha);
    EXPECT_TRUE(out.rgba == in.px);
  }
}

}  // namespace
