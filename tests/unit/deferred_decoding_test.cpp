// Start-up reads every picture and checks its header before the window
// opens, and decodes the pixels after: sizes from headers alone, deferred
// pictures that come out as immediate ones do, and where each kind of
// damage stops start-up.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "build_dir.h"
#include "fixtures.h"
#include "game/game_main.h"
#include "image_write.h"
#include "pictures/image.h"
#include "pictures/picture_header.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

using Data = std::vector<std::uint8_t>;

// A 37 x 21 JPEG from libjpeg, which writes APP0, its quantisation tables,
// the frame header, the Huffman tables and the scan, taken apart so that a
// test can put the segments in another encoder's order.
struct JpegSegments {
  Data app0, dqt, sof, dht;  // each kind's segments in a row, markers included
  Data scan;                 // from the start of scan to the end
};

JpegSegments SmallJpeg() {
  const Data rgb(37 * 21 * 3, 128);
  const Data jpeg = EncodeJpeg(37, 21, rgb.data(), 90);
  JpegSegments s;
  std::size_t i = 2;
  while (jpeg.at(i + 1) != 0xDA) {
    const std::size_t end = i + 2 + (std::size_t{jpeg.at(i + 2)} << 8 | jpeg.at(i + 3));
    const std::uint8_t m = jpeg[i + 1];
    Data& into = m == 0xE0 ? s.app0 : m == 0xDB ? s.dqt : m == 0xC0 ? s.sof : s.dht;
    EXPECT_TRUE(m == 0xE0 || m == 0xDB || m == 0xC0 || m == 0xC4) << "marker " << int{m};
    into.insert(into.end(), jpeg.begin() + static_cast<long>(i),
                jpeg.begin() + static_cast<long>(end));
    i = end;
  }
  s.scan.assign(jpeg.begin() + static_cast<long>(i), jpeg.end());
  return s;
}

// SOI, then the parts in the order given.
Data JpegOf(std::initializer_list<Data> parts) {
  Data out = {0xFF, 0xD8};
  for (const Data& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class DeferredDecodingTest : public GameTest {
 protected:
  DeferredDecodingTest() { dir.LinkGeneratedArt(); }
  TempDir dir;
};

TEST_F(DeferredDecodingTest, HeadersGiveTheDecodedSizeOfEveryPicture) {
  int seen = 0;
  for (const auto& e : fs::directory_iterator(BuildDir() / "gfx")) {
    if (e.path().extension() != ".png" && e.path().extension() != ".jpg") continue;
    const auto bytes = Bytes(e.path());
    const auto size = PeekPictureSize(bytes);
    ASSERT_TRUE(size) << e.path();
    const Picture pic = DecodePicture(bytes, e.path().string());
    EXPECT_EQ(size->width, pic.width) << e.path();
    EXPECT_EQ(size->height, pic.height) << e.path();
    ++seen;
  }
  EXPECT_EQ(seen, 12);
}

TEST_F(DeferredDecodingTest, NoSizeWithoutAHeader) {
  auto png = Bytes("gfx/token.png");
  auto jpeg = Bytes("gfx/console.jpg");
  EXPECT_FALSE(PeekPictureSize({}));
  EXPECT_FALSE(PeekPictureSize(std::vector<std::uint8_t>(png.begin(), png.begin() + 20)));
  EXPECT_FALSE(PeekPictureSize(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)));
  png[13] = 'X';  // the first chunk is no longer IHDR
  EXPECT_FALSE(PeekPictureSize(png));
  const std::string text = "not a picture at all";
  EXPECT_FALSE(PeekPictureSize(std::vector<std::uint8_t>(text.begin(), text.end())));
}

// Many encoders write their tables, comments and application data before
// the frame header, not after it as libjpeg does; the size is the frame
// header's wherever it stands, as it is for the decoder.
TEST_F(DeferredDecodingTest, JpegSizeComesFromTheFrameHeaderWhateverPrecedesIt) {
  const JpegSegments s = SmallJpeg();
  const Data comment = {0xFF, 0xFE, 0x00, 0x07, 'v', 's', 'r', 'n', 0};
  const Data exif = {0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0};
  // Arithmetic coding's conditioning values, a table kind in the frame
  // headers' range of markers: DC table 0, L = 0, U = 1.
  const Data dac = {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x10};
  const Data fill = {0xFF};  // before the marker's own: FF FF C0
  const struct {
    const char* what;
    Data jpeg;
  } cases[] = {
      {"Huffman tables before the frame", JpegOf({s.app0, s.dqt, s.dht, s.sof, s.scan})},
      {"comment and Exif first", JpegOf({comment, exif, s.app0, s.dqt, s.sof, s.dht, s.scan})},
      {"conditioning before the frame", JpegOf({s.app0, s.dqt, dac, s.sof, s.dht, s.scan})},
      {"fill bytes before the frame", JpegOf({s.dqt, s.dht, fill, s.sof, s.scan})},
  };
  for (const auto& c : cases) {
    const auto size = PeekPictureSize(c.jpeg);
    ASSERT_TRUE(size) << c.what;
    EXPECT_EQ(size->width, 37) << c.what;
    EXPECT_EQ(size->height, 21) << c.what;
    const Picture pic = DecodePicture(c.jpeg, c.what);  // a well-formed file, as a decoder sees it
    EXPECT_EQ(pic.width, 37) << c.what;
    EXPECT_EQ(pic.height, 21) << c.what;
  }
}

// A file that ends inside its header: the last byte of the size decides.
TEST_F(DeferredDecodingTest, HeaderEndingRightAfterTheSizeGivesItOneByteShortDoesNot) {
  const Data png = Bytes("gfx/token.png");
  const JpegSegments s = SmallJpeg();
  const Data jpeg = JpegOf({s.app0, s.dqt, s.dht, s.sof, s.scan});
  // The frame header's width ends 9 bytes after its marker.
  const std::size_t sofAt = 2 + s.app0.size() + s.dqt.size() + s.dht.size();
  const struct {
    const char* what;
    const Data& bytes;
    std::size_t keep;
    long width, height;  // 0: no size
  } cases[] = {
      {"PNG up to the IHDR height", png, 24, 640, 192},
      {"PNG a byte short", png, 23, 0, 0},
      {"JPEG up to the frame width", jpeg, sofAt + 9, 37, 21},
      {"JPEG a byte short", jpeg, sofAt + 8, 0, 0},
  };
  for (const auto& c : cases) {
    const auto size =
        PeekPictureSize(Data(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.keep)));
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.what;
      continue;
    }
    ASSERT_TRUE(size) << c.what;
    EXPECT_EQ(size->width, c.width) << c.what;
    EXPECT_EQ(size->height, c.height) << c.what;
  }
}

TEST_F(DeferredDecodingTest, DeferredPicturesMatchImmediateOnes) {
  const auto now = LoadCells("gfx/token.png", 64, 64, 0, 30);
  std::unique_ptr<Image> later;
  {
    DeferredDecoding decoding;
    later = LoadCells("gfx/token.png", 64, 64, 0, 30);
    EXPECT_EQ(later->Pixels().width, 640);
    EXPECT_EQ(later->Pixels().height, 192);
    EXPECT_TRUE(later->Pixels().rgba.empty());
    EXPECT_EQ(later->FrameRect(17).y, 64);
    EXPECT_THROW(LoadCells("gfx/token.png", 64, 64, 0, 31), CellFitError);  // still at once
    decoding.Finish();
  }
  EXPECT_EQ(later->Pixels().rgba, now->Pixels().rgba);
  EXPECT_EQ(later->Pixels().hasAlpha, now->Pixels().hasAlpha);
  ASSERT_EQ(plat.adopted.size(), 1u);
  EXPECT_EQ(plat.adopted[0], later.get());
}

TEST_F(DeferredDecodingTest, StartupDecodesEveryPictureOnceTheWindowIsOpen) {
  Startup();
  EXPECT_EQ(plat.adopted.size(), 13u);  // the token picture twice
  EXPECT_EQ(plat.adoptedBeforeWindow, 0);
  for (const Image* img : plat.adopted) EXPECT_FALSE(img->Pixels().rgba.empty());
}

// Exact black is see-through in a picture without alpha, in the twice-size
// copy as in the 1x one, whether start-up decoded it or the page asked for it
// once the game ran. Opaque RGB pictures, every other pixel black.
TEST_F(DeferredDecodingTest, TwiceSizeCopiesAreMaskedHoweverLateTheyAreDecoded) {
  auto checkered = [](int w, int h) {
    Data rgb(static_cast<std::size_t>(w) * h * 3, 200);
    for (std::size_t p = 0; p < rgb.size() / 3; p += 2)
      rgb[3 * p] = rgb[3 * p + 1] = rgb[3 * p + 2] = 0;
    return EncodePng(w, h, 3, rgb.data());
  };
  fs::create_directories("art/2x");
  ASSERT_TRUE(WriteBytes("art/dot.png", checkered(4, 2)));
  ASSERT_TRUE(WriteBytes("art/2x/dot.png", checkered(8, 4)));
  auto masked = [](const Picture& pic) {
    std::vector<int> wrong;
    for (std::size_t p = 0; p * 4 < pic.rgba.size(); ++p)
      if (pic.rgba[4 * p + 3] != (p % 2 == 0 ? 0 : 255)) wrong.push_back(static_cast<int>(p));
    return wrong;
  };

  auto late = LoadImage("art/dot.png");
  LoadDenseCopy(*late);
  ASSERT_EQ(late->DensePixels().width, 8);
  EXPECT_EQ(masked(late->DensePixels()), std::vector<int>{}) << "decoded once the game ran";

  plat.artScale = 2;
  std::unique_ptr<Image> atStart;
  {
    DeferredDecoding decoding;
    atStart = LoadImage("art/dot.png");
    decoding.Finish();
  }
  ASSERT_EQ(atStart->DensePixels().width, 8);
  EXPECT_EQ(masked(atStart->DensePixels()), std::vector<int>{}) << "decoded at start-up";
  EXPECT_EQ(masked(atStart->Pixels()), std::vector<int>{}) << "the 1x picture";
}

// Only damage that decoding alone finds is found with the window open.
TEST_F(DeferredDecodingTest, PictureDamagedPastItsHeaderStopsStartUpAfterTheWindowOpened) {
  dir.CopyGeneratedArt();
  const auto bytes = Bytes("gfx/howto.png");
  fs::remove("gfx/howto.png");
  std::ofstream("gfx/howto.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size() / 2));
  EXPECT_EQ(GameMain(), 1);
  EXPECT_TRUE(plat.windowOpen);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find("gfx/howto.png"), std::string::npos) << plat.errors[0];
  EXPECT_EQ(plat.framesShown, 0);
}

}  // namespace
}  // namespace vs
