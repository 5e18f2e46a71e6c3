// Where the window's drawable is dense, start-up loads the twice-size art
// beside the 1x set, once the window is open (only then is the drawable
// known), and refuses to go on, naming the file, without a usable one.
#include <filesystem>
#include <fstream>

#include "game_fixture.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

const char* const kPictures[] = {"background.jpg", "font.png",     "console.jpg",
                                 "sh_console_lf.png", "sh_console_rt.png", "button.png",
                                 "sh_button.png",  "base.png",     "sh_base.png",
                                 "howto.png",      "token.png",    "sh_token.png"};

class DenseArt : public GameRun {};

TEST_F(DenseArt, ADenseDrawableLoadsEveryPictureAtTwiceItsSizeAfterTheRest) {
  plat.artScale = 2;
  Start();
  // The 1x files and the best score first, as always; then each picture's
  // dense copy once, in load order.
  ASSERT_EQ(plat.reads.size(), 15u + std::size(kPictures));
  EXPECT_EQ(plat.reads[14], "highscore.dat");
  for (std::size_t i = 0; i < std::size(kPictures); ++i)
    EXPECT_EQ(plat.reads[15 + i], std::string("gfx/2x/") + kPictures[i]);
  ASSERT_FALSE(plat.adopted.empty());
  for (const Image* img : plat.adopted) {
    EXPECT_EQ(img->PixelScale(), 2);
    EXPECT_EQ(img->DensePixels().width, 2 * img->Pixels().width);
    EXPECT_EQ(img->DensePixels().height, 2 * img->Pixels().height);
  }
}

TEST_F(DenseArt, AnOrdinaryDrawableNeverReadsIt) {
  Start();
  for (const std::string& r : plat.reads) EXPECT_EQ(r.find("2x"), std::string::npos) << r;
  for (const Image* img : plat.adopted) EXPECT_EQ(img->PixelScale(), 1);
}

// The draw list is the game's, not the screen's: it is the same whichever
// art the back end draws from.
TEST_F(DenseArt, TheDrawListIsTheSameWithEitherArt) {
  auto menu = [&](int scale) {
    ResetGlobals();
    plat.artScale = scale;
    plat.reads.clear();
    StartToMenu();
    std::vector<std::tuple<int, int, int, int, float, float, float, float>> seen;
    for (const DrawCmd& c : plat.lastFrame)
      seen.emplace_back(c.image->CellW(), c.image->CellH(), c.image->HandleX(), c.frame, c.x,
                        c.y, c.alpha, c.rotation);
    return seen;
  };
  const auto ordinary = menu(1);
  EXPECT_FALSE(ordinary.empty());
  EXPECT_EQ(menu(2), ordinary);
}

struct BadDense {
  const char* name;
  enum { Missing, Garbage, OneX } kind;
};

class DenseRefused : public GameTest, public ::testing::WithParamInterface<BadDense> {};

TEST_P(DenseRefused, NamingTheFile) {
  TempDir dir;
  dir.CopyGeneratedArt();
  const std::string path = std::string("gfx/2x/") + GetParam().name;
  fs::remove(path);
  if (GetParam().kind == BadDense::Garbage)
    std::ofstream(path, std::ios::binary) << "not a usable file";
  if (GetParam().kind == BadDense::OneX) fs::copy(std::string("gfx/") + GetParam().name, path);
  plat.artScale = 2;
  EXPECT_EQ(GameMain(), 1);
  ASSERT_EQ(plat.errors.size(), 1u);
  EXPECT_NE(plat.errors[0].find(path), std::string::npos) << plat.errors[0];
}

std::vector<BadDense> AllBadDense() {
  std::vector<BadDense> v;
  for (const char* n : kPictures) v.push_back({n, BadDense::Missing});
  for (const char* n : {"background.jpg", "token.png", "font.png"}) {
    v.push_back({n, BadDense::Garbage});
    v.push_back({n, BadDense::OneX});
  }
  return v;
}

std::string CaseName(const ::testing::TestParamInfo<BadDense>& info) {
  static const char* const kKinds[] = {"_missing", "_garbage", "_1x"};
  std::string s = info.param.name;
  for (char& c : s)
    if (c == '.') c = '_';
  return s + kKinds[info.param.kind];
}

INSTANTIATE_TEST_SUITE_P(Pictures, DenseRefused, ::testing::ValuesIn(AllBadDense()), CaseName);

}  // namespace
}  // namespace vs
