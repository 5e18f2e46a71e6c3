/*
 * Checks how tokens load their pictures, where a new token starts, and which cells of the token
 * picture a draw uses as hover and mark change. The fixture writes two PNGs and loads them into
 * images shared by all tokens, so it also has to drop them. Tests set the global clock and token
 * fields by hand, draw without showing the frame, then read the queued commands back.
 */
#include <filesystem>
#include <utility>
#include <vector>

#include "board_fixture.h"

namespace vs {
namespace {

// Small token pictures of our own in a scratch gfx/ folder.
class TokenDrawTest : public BoardTest {
 protected:
  // dir is built before this body runs and destroyed after the destructor's, so it is alive
  // whenever gfx/ is used.
  TokenDrawTest() {
    std::filesystem::create_directory("gfx");
    // 384 x 320 pixels cut into 64-pixel cells give 6 x 5 = 30 frames.
    EXPECT_TRUE(WriteTestPng("gfx/token.png", 6 * 64, 5 * 64));
    EXPECT_TRUE(WriteTestPng("gfx/sh_token.png", 80, 80));
    TTkn::Ld();
  }
  // The images are static and would otherwise carry over into the next test.
  ~TokenDrawTest() override {
    TTkn::tknimg.reset();
    TTkn::tknshadow.reset();
  }

  // (frame, alpha) of each draw since the frame began.
  std::vector<std::pair<int, float>> Draws() const {
    std::vector<std::pair<int, float>> out;
    for (const auto& cmd : plat.Pending().Cmds()) out.emplace_back(cmd.frame, cmd.alpha);
    return out;
  }

  TempDir dir;
};

TEST_F(TokenDrawTest, LoadsThirtyCellsAndTheShadow) {
  ASSERT_NE(TTkn::tknimg, nullptr);
  EXPECT_EQ(TTkn::tknimg->Frames(), 30);
  EXPECT_EQ(TTkn::tknimg->CellW(), 64);
  EXPECT_EQ(TTkn::tknimg->CellH(), 64);
  ASSERT_NE(TTkn::tknshadow, nullptr);
  EXPECT_EQ(TTkn::tknshadow->Frames(), 1);
}

TEST_F(TokenDrawTest, MissingShadowNamesTheFile) {
  // The token picture stays in place, so the second load can fail on the shadow alone.
  std::filesystem::remove("gfx/sh_token.png");
  try {
    TTkn::Ld();
    FAIL() << "no error";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("gfx/sh_token.png"), std::string::npos) << e.what();
  }
}

TEST_F(TokenDrawTest, NewTokenWaitsAboveTheWindowOutsideTheGrid) {
  now = 5000;
  auto t = std::make_shared<TTkn>()->G(3, 7, 5);
  // Column 3 starts at 96 + 3 × 64 = 288; y is two cells above the window whatever the row.
  EXPECT_EQ(t->x, 288.0f);
  EXPECT_EQ(t->y, -128.0f);
  EXPECT_EQ(t->ix, 3);
  EXPECT_EQ(t->iy, 7);
  EXPECT_EQ(t->w, 5);
  EXPECT_EQ(t->h + t->hltime + t->marked + t->falling + t->anim, 0);
  EXPECT_EQ(glist.Size(), 1u);
  EXPECT_EQ(glist.begin()->get(), t.get());
  for (const auto& col : grid)
    for (const auto& cell : col) EXPECT_EQ(cell, nullptr);

  TG::DrA();
  const auto& cmds = plat.Pending().Cmds();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].image, TTkn::tknshadow.get());
  EXPECT_EQ(cmds[0].frame, 0);
  // The shadow is queued first so the face covers it, 12 left and 11 up: 288 - 12 and -128 - 11.
  EXPECT_EQ(cmds[0].x, 276.0f);
  EXPECT_EQ(cmds[0].y, -139.0f);
  EXPECT_EQ(cmds[1].image, TTkn::tknimg.get());
  EXPECT_EQ(cmds[1].frame, 5);
  EXPECT_EQ(cmds[1].x, 288.0f);
  EXPECT_EQ(cmds[1].y, -128.0f);
}

struct FaceCase {
  const char* name;
  int h, hltime, marked, marktime, now;
  std::vector<std::pair<int, float>> draws;  // token digit 4
};

class TokenFaceTest : public TokenDrawTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TokenFaceTest, DrawsOneLookAndRestoresTheAlpha) {
  const auto& p = GetParam();
  auto t = Put(2, 10, 4);
  t->h = p.h;
  t->hltime = p.hltime;
  t->marked = p.marked;
  marktime = p.marktime;
  now = p.now;

  // Calling DF directly keeps the shadow out of the list, so the face draws can be compared whole.
  t->DF();
  EXPECT_EQ(Draws(), p.draws);
  for (const auto& cmd : plat.Pending().Cmds()) {
    EXPECT_EQ(cmd.image, TTkn::tknimg.get());
    EXPECT_EQ(cmd.x, 224.0f);
    EXPECT_EQ(cmd.y, 640.0f);
  }
  // A fade left set would dim whatever is drawn next.
  EXPECT_EQ(plat.Alpha(), 1.0f);
}

// Digit 4 uses frame 4 plain, 14 hovered and 24 marked. Hover fades over 200 ms: at 1050, 50 / 200
// gives 0.25 going in and 0.75 going out. A mark fades in over 1000 ms above the plain face, even
// when hovered; after that the hover look returns. These alphas are exact in binary, so == is
// enough.
INSTANTIATE_TEST_SUITE_P(
    Looks, TokenFaceTest,
    ::testing::Values(
        FaceCase{"NeverHovered", 0, 0, 0, 0, 5000, {{4, 1.0f}}},
        FaceCase{"HoverFadingIn", 1, 1000, 0, 0, 1100, {{4, 1.0f}, {14, 0.5f}}},
        FaceCase{"Hovered", 1, 1000, 0, 0, 1200, {{14, 1.0f}}},
        FaceCase{"HoverFadingOut", 0, 1000, 0, 0, 1100, {{4, 1.0f}, {14, 0.5f}}},
        FaceCase{"HoverGone", 0, 1000, 0, 0, 1200, {{4, 1.0f}}},
        // Away from the midpoint, where fading in and fading out differ.
        FaceCase{"HoverQuarterIn", 1, 1000, 0, 0, 1050, {{4, 1.0f}, {14, 0.25f}}},
        FaceCase{"HoverThreeQuartersIn", 1, 1000, 0, 0, 1150, {{4, 1.0f}, {14, 0.75f}}},
        FaceCase{"HoverQuarterOut", 0, 1000, 0, 0, 1050, {{4, 1.0f}, {14, 0.75f}}},
        FaceCase{"HoverThreeQuartersOut", 0, 1000, 0, 0, 1150, {{4, 1.0f}, {14, 0.25f}}},
        FaceCase{"MarkedWhileHovered", 1, 1400, 1, 1000, 1500, {{4, 1.0f}, {24, 0.5f}}},
        FaceCase{"MarkedJustNow", 0, 0, 1, 1000, 1000, {{4, 1.0f}, {24, 0.0f}}},
        FaceCase{"MarkFadeOver", 1, 500, 1, 1000, 2000, {{14, 1.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
