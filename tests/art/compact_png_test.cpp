// The shipped pictures' PNG writer, read back through the game's decoder:
// each way of packing colours keeps what the game relies on (clear stays
// clear, solid stays solid, a picture keeps its alpha), and the exact and
// close ones keep what they promise of the colours, the reduced one stays
// near the drawing, and each row keeps the filter that codes it smallest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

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

// Far more colours than a palette holds, in smooth ramps: only dithering
// keeps each small area's colour on average where the drawing's colours
// fall between the 256.
Rgba Gradient() {
  Rgba p{256, 256, std::vector<std::uint8_t>(256 * 256 * 4)};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::uint8_t* o = p.at(x, y);
      o[0] = static_cast<std::uint8_t>(x);
      o[1] = static_cast<std::uint8_t>(y);
      o[2] = static_cast<std::uint8_t>(128 + (x - y) / 4);
      o[3] = 255;
    }
  return p;
}

// How far each 4 x 4 block's average colour lies from the drawing's, in the
// worst channel, averaged over the picture's blocks.
double AreaDrift(const Rgba& in, const vs::Picture& out) {
  double total = 0;
  int blocks = 0;
  for (int by = 0; by + 4 <= in.height; by += 4)
    for (int bx = 0; bx + 4 <= in.width; bx += 4) {
      int sum[3] = {0, 0, 0};
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) {
          const std::size_t i = (static_cast<std::size_t>(y) * in.width + x) * 4;
          for (int k = 0; k < 3; ++k) sum[k] += in.px[i + k] - out.rgba[i + k];
        }
      total += std::max({std::abs(sum[0]), std::abs(sum[1]), std::abs(sum[2])}) / 16.0;
      ++blocks;
    }
  return total / blocks;
}

// Measured: a solid pixel of the sheet strays up to 30 levels, and the
// gradient's areas drift by 1.0 on average; a solid pixel given back its
// alpha with the farthest solid colour strays by 210, and without dithering
// the areas drift by 4.3.
TEST(CompactPng, ReducedColoursStayNearTheDrawing) {
  const Rgba sheet = Sheet();
  const vs::Picture reduced = Written(sheet, PngColours::Reduced);
  int worst = 0;
  for (std::size_t i = 0; i < sheet.px.size(); i += 4)
    if (sheet.px[i + 3] == 255)
      worst = std::max(worst, ColourDistance(&sheet.px[i], &reduced.rgba[i]));
  EXPECT_LE(worst, 48) << "a solid pixel's colour, at worst";

  const Rgba gradient = Gradient();
  EXPECT_LE(AreaDrift(gradient, Written(gradient, PngColours::Reduced)), 2.0)
      << "a small area's average colour";
}

// The filter byte of each row, from the file's image data inflated.
std::vector<int> RowFilters(const std::vector<std::uint8_t>& png, int height, std::size_t stride) {
  std::vector<std::uint8_t> idat;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t len = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                            std::size_t{png[at + 2]} << 8 | png[at + 3];
    const auto data = png.begin() + static_cast<long>(at + 8);
    if (std::string(data - 4, data) == "IDAT")
      idat.insert(idat.end(), data, data + static_cast<long>(len));
    at += 12 + len;
  }
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(height) * (stride + 1));
  uLongf size = static_cast<uLongf>(rows.size());
  EXPECT_EQ(uncompress(rows.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
  std::vector<int> filters;
  for (int y = 0; y < height; ++y)
    filters.push_back(rows[static_cast<std::size_t>(y) * (stride + 1)]);
  return filters;
}

// The top half climbs along each row by steps of 1 or 2 from a level
// unrelated to the row above's, so Sub codes it smallest; the bottom half
// steps up by 0 or 1 from the row above, pixel by pixel, across noise, so Up
// does. Neither filter alone does as well for both halves, and no row
// repeats another for deflate to find.
TEST(CompactPng, EachRowKeepsTheFilterThatCodesItSmallest) {
  constexpr int kW = 64, kH = 16;
  Rgba in{kW, kH, std::vector<std::uint8_t>(kW * kH * 4)};
  std::uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int k = 0; k < 4; ++k) {
        std::uint8_t& v = in.at(x, y)[k];
        if (y < kH / 2)
          v = static_cast<std::uint8_t>(x == 0 ? next() : in.at(x - 1, y)[k] + 1 + next() % 2);
        else
          v = static_cast<std::uint8_t>(y == kH / 2 ? next() : in.at(x, y - 1)[k] + next() % 2);
        if (k == 3) v = std::max<std::uint8_t>(v, 1);  // no clear pixel, whose colour goes
      }
  const auto png = vs::EncodeCompactPng(kW, kH, in.px.data(), PngColours::Exact);
  ASSERT_EQ(png.at(25), 6) << "colour type: RGBA";
  EXPECT_TRUE(vs::DecodePicture(png, "rows.png").rgba == in.px);
  const std::vector<int> filters = RowFilters(png, kH, kW * 4);
  for (int y = 0; y < kH; ++y) {
    if (y == kH / 2) continue;  // the first row of noise: nothing codes it small
    EXPECT_EQ(filters[y], y < kH / 2 ? 1 : 2) << "row " << y << " (1 Sub, 2 Up)";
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
