// The generated art: every file the game loads is there with the size and
// layout the drawing code assumes, the JPEGs have no see-through holes, the
// font's metrics fit the game's text layout, and the generator is repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "generated_art.h"
#include "pictures/image.h"
#include "render/font.h"
#include "recording_platform.h"

namespace {

namespace fs = std::filesystem;
using art_test::AlphaAt;
using art_test::kGfx;
using art_test::Load;
using art_test::ReadAll;
using art_test::RingAlpha;

// Every file the generator writes, relative to gfx/.
std::vector<std::string> AllFiles() {
  std::vector<std::string> v{"font.dat"};
  for (const char* p : art_test::kPictures) {
    v.emplace_back(p);
    v.push_back(std::string("2x/") + p);
  }
  return v;
}

// ---------------------------------------------------------------- sizes

struct Size {
  const char* name;
  int minW, maxW, minH, maxH;
  bool alpha;
};

// Shadows are drawn at (x - 12, y - 11) (the consoles' at x - 20 and
// x + 512), so each must reach at least past the edge it falls beside.
const Size kSizes[] = {
    {"background.jpg", 1024, 1024, 768, 768, false},
    {"console.jpg", 512, 512, 768, 768, false},
    {"sh_console_lf.png", 21, 64, 768, 768, true},
    {"sh_console_rt.png", 1, 64, 768, 768, true},
    {"base.png", 640, 640, 64, 64, true},
    {"sh_base.png", 12 + 640, 720, 11 + 64, 120, true},
    {"howto.png", 704, 704, 200, 410, true},
    {"button.png", 704, 704, 64, 64, true},
    {"sh_button.png", 12 + 704, 760, 11 + 64, 120, true},
    {"sh_token.png", 12 + 64, 128, 11 + 64, 128, true},
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

class PictureSize : public ::testing::TestWithParam<Size> {};

TEST_P(PictureSize, HasTheSizeTheGameDrawsItAt) {
  const Size& s = GetParam();
  const vs::Picture p = Load(s.name);
  EXPECT_GE(p.width, s.minW);
  EXPECT_LE(p.width, s.maxW);
  EXPECT_GE(p.height, s.minH);
  EXPECT_LE(p.height, s.maxH);
  // Without alpha, black would be punched out; the PNGs carry their own.
  EXPECT_EQ(p.hasAlpha, s.alpha);
}

INSTANTIATE_TEST_SUITE_P(Art, PictureSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return n;
                         });

TEST(Art, EveryFileIsThere) {
  for (const std::string& f : AllFiles()) EXPECT_TRUE(fs::is_regular_file(kGfx / f)) << f;
}

TEST(Art, EachSetFitsItsDownload) {
  // The browser fetches a whole set before the game starts: gfx/ on every
  // screen, gfx/2x/ on high-density ones.
  auto bytes = [](const fs::path& dir) {
    std::uintmax_t sum = 0;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) sum += e.file_size();
    return sum;
  };
  EXPECT_LE(bytes(kGfx), 400u * 1024);
  EXPECT_LE(bytes(kGfx / "2x"), 12u * 1024 * 1024 / 10);
}

TEST(Art, TokenSheetHoldsThirtyCellsInThreeDistinctLooks) {
  const vs::Picture p = Load("token.png");
  ASSERT_TRUE(p.hasAlpha);
  ASSERT_EQ(p.width % 64, 0);
  ASSERT_EQ(p.height % 64, 0);
  ASSERT_GE((p.width / 64) * (p.height / 64), 30);
  const int perRow = p.width / 64;
  auto cellMean = [&](int frame) {
    const int cx = frame % perRow * 64, cy = frame / perRow * 64;
    double sum[3] = {0, 0, 0}, n = 0;
    for (int y = cy; y < cy + 64; ++y)
      for (int x = cx; x < cx + 64; ++x) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        if (px[3] < 255) continue;
        for (int k = 0; k < 3; ++k) sum[k] += px[k];
        ++n;
      }
    return std::vector<double>{sum[0] / n, sum[1] / n, sum[2] / n};
  };
  auto dist = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  // Ten digits, ten colours apart from each other; each digit's highlighted
  // and marked looks apart from its plain one.
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b) EXPECT_GT(dist(cellMean(a), cellMean(b)), 25) << a << " " << b;
    EXPECT_GT(dist(cellMean(a), cellMean(a + 10)), 12) << a;
    EXPECT_GT(dist(cellMean(a), cellMean(a + 20)), 25) << a;
  }
  // Tokens stand edge to edge: nothing a cell paints may bleed into the next
  // cell under filtered drawing, so each cell's border ring stays clear, in
  // the double-size sheet too.
  const vs::Picture twice = Load("2x/token.png");
  for (int f = 0; f < 30; ++f) {
    const int cx = f % perRow * 64, cy = f / perRow * 64;
    EXPECT_EQ(RingAlpha(p, cx, cy, 64), 0) << f;
    EXPECT_EQ(RingAlpha(twice, 2 * cx, 2 * cy, 128), 0) << "2x " << f;
  }
}

TEST(Art, TheGamesLoadersAcceptEveryPicture) {
  // Through the game's own loaders, from gfx/ beside the program, with the
  // cell layouts the game cuts them into.
  vs::RecordingPlatform plat;
  vs::TempDir dir;
  dir.LinkGeneratedArt();
  for (const char* name : {"background.jpg", "console.jpg", "sh_console_lf.png", "sh_console_rt.png",
                           "base.png", "sh_base.png", "howto.png", "button.png", "sh_button.png",
                           "sh_token.png"})
    EXPECT_NO_THROW(vs::LoadImage(std::string("gfx/") + name)) << name;
  EXPECT_NO_THROW(vs::LoadCells("gfx/token.png", 64, 64, 0, 30));
  EXPECT_NO_THROW(vs::TFont().G("gfx/font"));
}

// ---------------------------------------------------------------- JPEGs

TEST(Art, JpegsDecodeWithoutExactBlack) {
  // Not even close to it: JPEG decoders round differently (libjpeg, stb_image
  // and the browser's own by up to 3), and any of them finding exact black
  // would punch a hole.
  constexpr int kDecodersDisagree = 3;
  for (const char* name : {"background.jpg", "console.jpg", "2x/background.jpg", "2x/console.jpg"}) {
    const vs::Picture p = Load(name);
    int darkest = 255;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
      darkest = std::min<int>(darkest, std::max({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}));
    EXPECT_GT(darkest, kDecodersDisagree) << name << " would show holes";
  }
}

// ---------------------------------------------------------------- font

// The game's own font, loaded the way start-up loads it.
class FontArt : public ::testing::Test {
 protected:
  FontArt() {
    dir.LinkGeneratedArt();
    m.G("gfx/font");
  }
  int Advance(char16_t c) const { return m.widths[c] - m.ox + m.spacing; }
  int Width(std::u16string_view t) const { return static_cast<int>(m.GetWidth(t)); }

  vs::RecordingPlatform plat;
  vs::TempDir dir;
  vs::TFont m;
};

// Every character the game's texts use.
const std::u16string kGameChars =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 :()+=×ä";

TEST_F(FontArt, MetricsAreTwoHundredSixtyNumbersMatchingThePicture) {
  EXPECT_EQ(vs::ParseFontMetrics(ReadAll(kGfx / "font.dat")).size(), 260u);
  ASSERT_GT(m.cellsize, 0);
  const vs::Picture p = Load("font.png");
  EXPECT_TRUE(p.hasAlpha);
  EXPECT_EQ(p.width, m.cellsize * 16);
  EXPECT_EQ(p.height, m.cellsize * 16);
  EXPECT_GE(m.ox, 0);
  EXPECT_LT(m.oy, m.cellsize);
}

TEST_F(FontArt, EveryCharacterTheGameDrawsHasAGlyphAndAnAdvance) {
  ASSERT_GT(m.cellsize, 0);
  const vs::Picture p = Load("font.png");
  for (char16_t c : kGameChars) {
    ASSERT_LE(c, 255);
    EXPECT_GT(Advance(c), 0) << static_cast<int>(c);
    EXPECT_LE(m.widths[c], m.cellsize) << static_cast<int>(c);
    if (c == u' ') continue;
    const int cx = c % 16 * m.cellsize, cy = c / 16 * m.cellsize;
    int ink = 0;
    for (int y = cy; y < cy + m.cellsize; ++y)
      for (int x = cx; x < cx + m.cellsize; ++x) ink += AlphaAt(p, x, y) > 128;
    EXPECT_GT(ink, 20) << "no glyph for " << static_cast<int>(c);
  }
}

TEST_F(FontArt, NoGlyphIsCutAtItsCellEdge) {
  ASSERT_GT(m.cellsize, 0);
  for (int scale : {1, 2}) {
    const vs::Picture p = Load(scale == 1 ? "font.png" : "2x/font.png");
    const int s = m.cellsize * scale;
    for (int c = 0; c < 256; ++c)
      EXPECT_EQ(RingAlpha(p, c % 16 * s, c / 16 * s, s), 0)
          << "glyph " << c << " touches its cell's edge at " << scale << "x";
  }
}

// Rows of a glyph cell that hold ink, relative to the text's y (the
// baseline): [top, bottom].
std::pair<int, int> InkRows(const vs::Picture& p, const vs::TFont& m, std::u16string_view text) {
  int top = 1 << 30, bottom = -(1 << 30);
  for (char16_t c : text) {
    const int cx = c % 16 * m.cellsize, cy = c / 16 * m.cellsize;
    for (int y = 0; y < m.cellsize; ++y)
      for (int x = 0; x < m.cellsize; ++x)
        if (AlphaAt(p, cx + x, cy + y) > 64) {
          top = std::min(top, y - m.oy);
          bottom = std::max(bottom, y - m.oy);
        }
  }
  return {top, bottom};
}

TEST_F(FontArt, CaptionSitsInTheMiddleOfItsButton) {
  // The caption's y is the button's y + 48.
  ASSERT_GT(m.cellsize, 0);
  const vs::Picture p = Load("font.png");
  for (std::u16string_view caption : {u"SPIEL STARTEN", u"SPIEL BEENDEN", u"OK"}) {
    const auto [top, bottom] = InkRows(p, m, caption);
    const int inTop = 48 + top, inBottom = 48 + bottom;
    EXPECT_GE(inTop, 8);
    EXPECT_LE(inBottom, 58);
    EXPECT_NEAR((inTop + inBottom) / 2.0, 32, 6);
    // And it fits the button's width with room to spare.
    EXPECT_LT(Width(caption), 600);
  }
}

TEST_F(FontArt, ChainBracketLeavesRoomForFactorAndBonus) {
  // On the score line, relative to the display's x: "×" and the factor begin
  // at 92, "+" and the bonus end at 224, and the chain text "2×(        )"
  // ends at 242 around them.
  ASSERT_GT(m.cellsize, 0);
  const std::u16string chain = u"2×(        )";
  const int start = 242 - Width(chain);
  const int openRight = start + Width(u"2×(");
  const int closeLeft = 242 - Width(u")");
  EXPECT_LT(openRight, 92);
  EXPECT_GT(closeLeft, 224);
  // A factor of 9 and a bonus of 99 stand side by side without touching.
  EXPECT_LT(92 + Width(u"×9"), 224 - Width(u"+99"));
  // Score and queue: eight digits of score fit left of the score's right end.
  EXPECT_LT(Width(u"88888888"), 224);
}

// ---------------------------------------------------------------- repeatable

TEST(Generator, TwoRunsWriteTheSameBytes) {
  const fs::path base = fs::temp_directory_path() /
                        ("vessurin_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(&base)));
  const fs::path a = base / "a", b = base / "b";
  fs::create_directories(base);
  for (const fs::path& dir : {a, b}) {
    const std::string cmd = "\"" + (vs::BuildDir() / "tools/vessurin_art").string() + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (const std::string& f : AllFiles()) {
    const auto x = ReadAll(a / f), y = ReadAll(b / f);
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_TRUE(x == y) << f << " differs between two runs";
    // The build's own copy came from the same generator.
    EXPECT_TRUE(x == ReadAll(kGfx / f)) << f << " differs from the build's";
  }
  fs::remove_all(base);
}

}  // namespace
