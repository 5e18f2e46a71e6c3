/*
 * Encodes small pictures in memory and checks what DecodePicture makes of them: pixels, the alpha
 * flag and the error for damaged input. The masking tests go through Load, which runs MaskBlack
 * after decoding, while the table of PNG kinds and the damage test call DecodePicture directly and
 * see unmasked pixels. The last group writes files first and reads them back through LoadCells and
 * LoadImage, so it also covers frame layout, handles and path reporting.
 */
#include <array>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "hostile_pictures.h"
#include "image_write.h"
#include "pictures/image.h"

namespace vs {
namespace {

// Pixel i of a decoded picture as {r, g, b, a}.
std::array<int, 4> At(const Picture& p, int i) {
  // Pixels run row by row, so i is y * width + x and must be below width * height. The bytes widen
  // to int, which makes a failed comparison print numbers, not characters.
  return {p.rgba[i * 4], p.rgba[i * 4 + 1], p.rgba[i * 4 + 2], p.rgba[i * 4 + 3]};
}

Picture Load(const Bytes& bytes) {
  Picture p = DecodePicture(bytes, "fixture");
  // MaskBlack changes the picture in place, so it has to follow the decode.
  MaskBlack(p);
  return p;
}

TEST(Decode, RgbaPngKeepsItsOwnAlphaEvenOnBlack) {
  const Bytes px = {0, 0, 0, 255, 0, 0, 0, 0, 200, 100, 50, 128, 1, 1, 1, 255};
  Picture p = Load(EncodePng(2, 2, 4, px.data()));
  ASSERT_EQ(p.width, 2);
  EXPECT_TRUE(p.hasAlpha);
  EXPECT_EQ(At(p, 0), (std::array<int, 4>{0, 0, 0, 255}));  // opaque black stays opaque
  EXPECT_EQ(At(p, 1)[3], 0);
  EXPECT_EQ(At(p, 2), (std::array<int, 4>{200, 100, 50, 128}));
}

TEST(Decode, RgbPngLosesExactBlackOnly) {
  // Black, then three pixels one step off black in red, green and blue in turn, then black again.
  // A mask that skipped a channel or allowed a tolerance would clear one of the middle three.
  const Bytes px = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Picture p = Load(EncodePng(5, 1, 3, px.data()));
  // The flag still reads false although masking has written zero alphas.
  EXPECT_FALSE(p.hasAlpha);
  EXPECT_EQ(At(p, 0)[3], 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(At(p, i)[3], 255) << "pixel " << i;
  EXPECT_EQ(At(p, 4)[3], 0) << "the last pixel";
}

// Every pixel of a black picture without alpha, the first and the last
// included, whatever its size.
TEST(Decode, AllBlackWithoutAlphaIsWhollyTransparent) {
  // The pixel counts are 1, 3, 3 and 35, all odd, so a loop working in pairs or fours would have a
  // remainder to handle.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{7, 5}}) {
    const Bytes px(static_cast<std::size_t>(w * h * 3), 0);
    Picture p = Load(EncodePng(w, h, 3, px.data()));
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(At(p, i)[3], 0) << w << " x " << h << ", pixel " << i;
  }
}

TEST(Decode, JpegLosesExactBlackOnly) {
  // Flat 8x8 blocks decode exactly, so black stays exact black.
  std::vector<std::uint8_t> rgb(16 * 8 * 3, 0);
  // Blue 200 fills columns 8 to 15, so the colour edge lies on a block boundary and no block mixes
  // the two.
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) rgb[(y * 16 + x) * 3 + 2] = 200;
  Picture p = Load(EncodeJpeg(16, 8, rgb.data(), 100));
  EXPECT_FALSE(p.hasAlpha);
  // Row 3, column 3 is in the black half; column 12 of the same row is in the blue one. JPEG is
  // lossy, so blue gets only a lower bound.
  EXPECT_EQ(At(p, 3 * 16 + 3)[3], 0);
  EXPECT_EQ(At(p, 3 * 16 + 12)[3], 255);
  EXPECT_GT(At(p, 3 * 16 + 12)[2], 150);
}

TEST(Decode, DamagedInputFailsCleanlyNamingTheFile) {
  const Bytes px(32 * 32 * 4, 90);
  const Bytes png = EncodePng(32, 32, 4, px.data());
  std::vector<std::uint8_t> rgb(64 * 64 * 3, 120);
  const Bytes jpeg = EncodeJpeg(64, 64, rgb.data(), 90);
  const std::vector<Bytes> damaged = {
      Bytes{},
      Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0},
      Bytes(png.begin(), png.begin() + 8),                   // signature alone
      Bytes(png.begin(), png.begin() + png.size() / 2),      // truncated
      Bytes(jpeg.begin(), jpeg.begin() + 3),
      Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),   // truncated
      // Image data cut short, or not zlib at all, under correct CRCs: libpng
      // only stops delivering rows.
      RgbaPng(16, 16, DeflatedZeros(100)),
      RgbaPng(16, 16, Bytes(100, 0x42)),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    try {
      DecodePicture(damaged[i], "gfx/broken.png");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "case " << i << " decoded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("gfx/broken.png"), std::string::npos);
    }
  }
  // Flipped bytes through a PNG's data and a JPEG's scan.
  Bytes bad = png;
  // The signature and IHDR chunk fill the first 33 bytes, so starting at 40 leaves the size
  // readable. XOR with a non-zero value changes every byte it touches.
  for (std::size_t i = 40; i < bad.size(); i += 7) bad[i] ^= 0x5A;
  EXPECT_THROW(DecodePicture(bad, "x"), AssetError);
  bad = jpeg;
  // The headers in the first half and the two-byte end marker stay as they were.
  for (std::size_t i = bad.size() / 2; i < bad.size() - 2; i += 3) bad[i] = 0xFF;
  EXPECT_THROW(DecodePicture(bad, "x"), AssetError);
}

// Every colour type, depth and interlacing comes out as straight 8-bit RGBA.
struct PngKind {
  const char* name;
  // In order: width, height, PNG colour type, bit depth, interlaced, packed samples, palette
  // triples, transparency bytes.
  PngRecipe recipe;
  Bytes rgba;
  bool hasAlpha;
};

// GoogleTest finds this by argument-dependent lookup, so it must share PngKind's namespace;
// failures then show the name.
void PrintTo(const PngKind& k, std::ostream* os) { *os << k.name; }

class PngKinds : public ::testing::TestWithParam<PngKind> {};

TEST_P(PngKinds, DecodeToRgba) {
  const PngKind& k = GetParam();
  const Picture p = DecodePicture(WritePng(k.recipe), "fixture");
  EXPECT_EQ(p.width, static_cast<int>(k.recipe.w));
  EXPECT_EQ(p.height, static_cast<int>(k.recipe.h));
  EXPECT_EQ(p.rgba, k.rgba);
  EXPECT_EQ(p.hasAlpha, k.hasAlpha);
}

// 5 x 3 RGBA pixels, each different, for the interlaced case.
Bytes Distinct() {
  Bytes b;
  // Values run from 1 to 59 * 4 + 1 = 237, so none wraps and a swapped channel or misplaced row
  // shows.
  for (int i = 0; i < 15 * 4; ++i) b.push_back(static_cast<std::uint8_t>(i * 4 + 1));
  return b;
}

// Grey1's 0xA0 starts with bits 1, 0, 1: white, black, white. The 16-bit sample 0x00FF must become
// 1, so scaling rounds; dropping the low byte would give 0. Palette4 packs indices 0, 1, 2 into
// nibbles, and index 2, beyond the two transparency entries, is opaque. A colour key clears alpha
// but keeps the colour.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKinds,
    ::testing::Values(
        PngKind{"Grey8", {3, 1, 0, 8, false, {0, 128, 255}, {}, {}},
                {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}, false},
        PngKind{"Grey1", {3, 1, 0, 1, false, {0xA0}, {}, {}},
                {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}, false},
        PngKind{"GreyAlpha", {2, 1, 4, 8, false, {10, 20, 30, 40}, {}, {}},
                {10, 10, 10, 20, 30, 30, 30, 40}, true},
        PngKind{"Rgb16ScaledDown", {1, 1, 2, 16, false, {0xAB, 0xCD, 0x00, 0xFF, 0xFF, 0xFF}, {}, {}},
                {171, 1, 255, 255}, false},
        PngKind{"Palette4WithTransparency",
                {3, 1, 3, 4, false, {0x01, 0x20}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}},
                {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}, true},
        PngKind{"PaletteOpaque", {2, 1, 3, 8, false, {1, 0}, {9, 8, 7, 6, 5, 4}, {}},
                {6, 5, 4, 255, 9, 8, 7, 255}, false},
        PngKind{"RgbColourKey", {2, 1, 2, 8, false, {1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3}},
                {1, 2, 3, 0, 4, 5, 6, 255}, true},
        PngKind{"InterlacedRgba", {5, 3, 6, 8, true, Distinct(), {}, {}}, Distinct(), true}),
    [](const auto& info) { return std::string(info.param.name); });

class ImageFileTest : public GameTest {
 protected:
  TempDir dir;
};

TEST_F(ImageFileTest, CellsAreNumberedRowByRowFromTheFirst) {
  // 3 x 2 cells of 4 x 2 pixels.
  const Bytes px(12 * 4 * 4, 255);
  ASSERT_TRUE(WriteBytes("cells.png", EncodePng(12, 4, 4, px.data())));
  // Frame f is cell 1 + f: frame 2 is cell 3, the first of the second row, hence x 0, y 2. Five
  // frames from cell 1 use up the sheet's six cells exactly.
  auto img = LoadCells("cells.png", 4, 2, 1, 5);
  EXPECT_EQ(img->Frames(), 5);
  struct Case { int frame, x, y; };
  for (Case c : {Case{0, 4, 0}, Case{1, 8, 0}, Case{2, 0, 2}, Case{4, 8, 2}}) {
    const Image::Rect r = img->FrameRect(c.frame);
    EXPECT_EQ(r.x, c.x) << "frame " << c.frame;
    EXPECT_EQ(r.y, c.y) << "frame " << c.frame;
    EXPECT_EQ(r.w, 4);
    EXPECT_EQ(r.h, 2);
  }
  EXPECT_FALSE(img->HasFrame(5));
  EXPECT_THROW(LoadCells("cells.png", 4, 2, 1, 6), AssetError);  // one cell short
}

TEST_F(ImageFileTest, HandleIsTopLeftUnlessCentred) {
  const Bytes px(64 * 4, 255);
  ASSERT_TRUE(WriteBytes("one.png", EncodePng(8, 8, 4, px.data())));
  auto img = LoadImage("one.png");
  EXPECT_EQ(img->HandleX(), 0);
  EXPECT_EQ(img->HandleY(), 0);
  img->CentreHandle();
  EXPECT_EQ(img->HandleX(), 4);
  EXPECT_EQ(img->HandleY(), 4);
}

TEST_F(ImageFileTest, MissingFileNamesThePath) {
  try {
    LoadImage("gfx/nothing.png");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("gfx/nothing.png"), std::string::npos);
  }
}

TEST_F(ImageFileTest, KindIsToldByContentNotName) {
  std::vector<std::uint8_t> rgb(8 * 8 * 3, 77);
  ASSERT_TRUE(WriteBytes("really_a_jpeg.png", EncodeJpeg(8, 8, rgb.data(), 90)));
  // Choosing the decoder by extension would fail here.
  EXPECT_EQ(LoadImage("really_a_jpeg.png")->Pixels().width, 8);
}

}  // namespace
}  // namespace vs
