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
#include "platform/image.h"
#include "platform/picture_header.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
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

// Only damage that decoding alone finds is found with the window open.
TEST_F(DeferredDecodingTest, PictureDamagedPastItsHeaderStopsStartUpAfterTheWindowOpened) {
  fs::remove("gfx");
  fs::create_directory("gfx");
  for (const auto& e : fs::directory_iterator(BuildDir() / "gfx"))
    fs::copy(e.path(), "gfx" / e.path().filename());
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
