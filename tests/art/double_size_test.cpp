// The pictures for high-density screens in gfx/2x/: the back end draws them
// in place of the ones in gfx/ at half their size, so each has to be the same
// picture, cell for cell, at exactly twice the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "generated_art.h"
#include "pictures/image.h"
#include "render/font.h"

namespace {

using art_test::AlphaAt;
using art_test::Load;

class DoubleSize : public ::testing::TestWithParam<const char*> {};

TEST_P(DoubleSize, IsTwiceEachSideAndWithinTheGamesLimits) {
  const vs::Picture one = Load(GetParam());
  const vs::Picture two = Load(std::string("2x/") + GetParam());
  EXPECT_EQ(two.width, 2 * one.width);
  EXPECT_EQ(two.height, 2 * one.height);
  // A JPEG here would be masked where it is black; the PNGs bring their own alpha.
  EXPECT_EQ(two.hasAlpha, one.hasAlpha);
  EXPECT_LE(static_cast<long>(two.width) * two.height, vs::kMaxPixels);
  EXPECT_LE(std::max(two.width, two.height), vs::kMaxSide);
}

// A picture on the small picture's grid: colour times alpha (so a
// see-through pixel counts for as little as it shows) and alpha, 0..255.
using Plane = std::vector<std::array<float, 4>>;

// Each small pixel from the `factor` x `factor` block of `p` it covers.
Plane Premultiplied(const vs::Picture& p, int factor) {
  const int w = p.width / factor, h = p.height / factor;
  Plane out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
      auto& o = out[static_cast<std::size_t>(y / factor) * w + x / factor];
      const float a = px[3] / 255.0f, share = 1.0f / (factor * factor);
      for (int c = 0; c < 3; ++c) o[c] += px[c] * a * share;
      o[3] += px[3] * share;
    }
  return out;
}

// Each pixel averaged with its eight neighbours.
Plane Smoothed(const Plane& p, int w, int h) {
  Plane out(p.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto& o = out[static_cast<std::size_t>(y) * w + x];
      int n = 0;
      for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx, ++n)
          for (int c = 0; c < 4; ++c) o[c] += p[static_cast<std::size_t>(yy) * w + xx][c];
      for (float& v : o) v /= static_cast<float>(n);
    }
  return out;
}

struct Difference {
  double mean = 0;  // per channel, 0..255
  int far = 0;      // pixels with a channel off by more than kFar
};
constexpr float kFar = 16;

// The double-size picture halved, against the picture it stands for, both
// smoothed over a pixel around: edges drawn finer, grain and JPEG noise then
// cancel out, while anything placed a unit apart still shows.
Difference HalvedAgainst(const vs::Picture& two, const vs::Picture& one) {
  const int w = one.width, h = one.height;
  const Plane a = Smoothed(Premultiplied(two, 2), w, h), b = Smoothed(Premultiplied(one, 1), w, h);
  Difference d;
  for (std::size_t i = 0; i < a.size(); ++i) {
    float worst = 0;
    for (int c = 0; c < 4; ++c) {
      d.mean += std::abs(a[i][c] - b[i][c]);
      worst = std::max(worst, std::abs(a[i][c] - b[i][c]));
    }
    d.far += worst > kFar;
  }
  d.mean /= static_cast<double>(a.size()) * 4;
  return d;
}

TEST_P(DoubleSize, HalvedItLooksLikeThePictureItStandsFor) {
  const vs::Picture one = Load(GetParam());
  const vs::Picture two = Load(std::string("2x/") + GetParam());
  ASSERT_EQ(two.width, 2 * one.width);
  ASSERT_EQ(two.height, 2 * one.height);
  // Measured: means up to 0.9 (the background's grain), and no pixel past
  // kFar but 6 on the console, along its JPEG-blurred brass rims. An 8 x 8
  // unit patch painted into any of them, a token or font sheet shifted by one
  // unit, or a shadow blurred half as far each put from 88 to thousands of
  // pixels past kFar (a soft shadow shifted by a unit does not show; its size
  // and spread do). So past these bounds a shape is drawn at another place or
  // size than in the picture it stands for (a length left in pixels, a line
  // or blur not scaled), or is missing from one of the two.
  const Difference d = HalvedAgainst(two, one);
  EXPECT_LT(d.mean, 2.0) << GetParam();
  EXPECT_LT(d.far, 32) << GetParam() << ": pixels off by more than " << kFar;
}

INSTANTIATE_TEST_SUITE_P(Art, DoubleSize, ::testing::ValuesIn(art_test::kPictures),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

// Rows and columns of a cell that hold ink, relative to the cell's corner.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

Ink InkIn(const vs::Picture& p, int x0, int y0, int size) {
  Ink ink;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (AlphaAt(p, x0 + x, y0 + y) >= 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

std::ostream& operator<<(std::ostream& os, const Ink& i) {
  return os << "[" << i.left << ".." << i.right << "] x [" << i.top << ".." << i.bottom << "]";
}

TEST(DoubleSizeFont, EveryGlyphSitsInItsCellAtTwiceTheOffsets) {
  // One font.dat serves both sheets: its cell size, ox and oy are the small
  // sheet's, and the back end finds glyph n at twice the small offsets.
  const auto metrics = vs::ParseFontMetrics(art_test::ReadAll(art_test::kGfx / "font.dat"));
  ASSERT_EQ(metrics.size(), 260u);
  const int s = metrics[256];
  const vs::Picture one = Load("font.png");
  const vs::Picture two = Load("2x/font.png");
  ASSERT_EQ(one.width, 16 * s);
  ASSERT_EQ(two.width, 32 * s);
  ASSERT_EQ(two.height, 32 * s);
  for (int c = 0; c < 256; ++c) {
    const Ink a = InkIn(one, c % 16 * s, c / 16 * s, s);
    const Ink b = InkIn(two, c % 16 * 2 * s, c / 16 * 2 * s, 2 * s);
    ASSERT_EQ(a.Empty(), b.Empty()) << "glyph " << c;
    if (a.Empty()) continue;
    // Antialiased edges fall either side of half coverage: a pixel or two.
    // A glyph out by more sits off its baseline or pen position at 2x.
    EXPECT_NEAR(b.left, 2 * a.left, 2) << "glyph " << c << ": " << a << " " << b;
    EXPECT_NEAR(b.right, 2 * a.right + 1, 2) << "glyph " << c << ": " << a << " " << b;
    EXPECT_NEAR(b.top, 2 * a.top, 2) << "glyph " << c << ": " << a << " " << b;
    EXPECT_NEAR(b.bottom, 2 * a.bottom + 1, 2) << "glyph " << c << ": " << a << " " << b;
  }
}

}  // namespace
