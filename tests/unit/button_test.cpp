/*
 * Checks a button's setup, its click test, its picture loading and its drawing. Click writes the
 * global mouse state that Hit reads, and that state stays until the next Click, so a test plays
 * successive frames by calling it again. Hit also depends on the tweens of other objects, which is
 * why one test schedules a tween on an unrelated object. The drawing tests use blank pictures and
 * a test font, and compare queued draw commands instead of pixels.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "font_fixture.h"
#include "scene/tbtn.h"

namespace vs {
namespace {

class ButtonTest : public GameTest {
 protected:
  // Face and shadow are static, so whatever a test loaded must go before the next one starts.
  ~ButtonTest() override {
    TBtn::btnimg.reset();
    TBtn::btnshadow.reset();
  }
  std::shared_ptr<TBtn> Make(const std::u16string& txt, int x, int y) {
    return std::make_shared<TBtn>()->G(txt, x, y);
  }
  // Passing 0 for clicks moves the pointer without pressing, which stands for a frame with no new
  // click.
  void Click(int x, int y, int clicks = 1) {
    mx = x;
    my = y;
    mhit = clicks;
  }
};

TEST_F(ButtonTest, GSetsUpAndRegisters) {
  auto b = std::make_shared<TBtn>();
  EXPECT_TRUE(b->txt.empty());
  auto r = b->G(u"SPIEL STARTEN", 160, -300);
  // G returns the same object, which lets Make create and set up a button in one expression.
  EXPECT_EQ(r, b);
  EXPECT_EQ(b->txt, u"SPIEL STARTEN");
  EXPECT_FLOAT_EQ(b->x, 160);
  EXPECT_FLOAT_EQ(b->y, -300);
  EXPECT_TRUE(glist.Contains(b.get()));
}

// ---------------------------------------------------------------- Hit

struct HitCase {
  const char* name;
  float bx, by;
  int mx, my;
  int hit;
};

class ButtonHit : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ButtonHit, HalfOpenRectangle) {
  const HitCase& c = GetParam();
  auto b = Make(u"OK", 0, 0);
  // Make takes whole pixels, so fractional places are written in afterwards.
  b->x = c.bx;
  b->y = c.by;
  Click(c.mx, c.my);
  EXPECT_EQ(b->Hit(), c.hit);
}

// The face is 704 x 64, so at (160, 500) it takes x 160 to 863 and y 500 to 563. Moved by half a
// pixel its edges are 160.5 and 864.5: 160 now misses, 864 hits and 865 misses.
INSTANTIATE_TEST_SUITE_P(
    Edges, ButtonHit,
    ::testing::Values(HitCase{"TopLeft", 160, 500, 160, 500, 1},
                      HitCase{"BottomRightInside", 160, 500, 863, 563, 1},
                      HitCase{"Middle", 160, 500, 512, 532, 1},
                      HitCase{"RightEdgeOutside", 160, 500, 864, 500, 0},
                      HitCase{"BottomEdgeOutside", 160, 500, 160, 564, 0},
                      HitCase{"LeftOfIt", 160, 500, 159, 530, 0},
                      HitCase{"AboveIt", 160, 500, 500, 499, 0},
                      // Mid-tween positions are fractional; the integer mouse
                      // is compared as a float.
                      HitCase{"FractionalLeftMisses", 160.5f, 500.5f, 160, 530, 0},
                      HitCase{"FractionalTopMisses", 160.5f, 500.5f, 300, 500, 0},
                      HitCase{"FractionalInside", 160.5f, 500.5f, 161, 501, 1},
                      HitCase{"FractionalRightInside", 160.5f, 500.5f, 864, 564, 1},
                      HitCase{"FractionalRightOutside", 160.5f, 500.5f, 865, 530, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, OnlyAClickThisFrameCounts) {
  auto b = Make(u"OK", 160, 500);
  Click(300, 520, 0);
  EXPECT_EQ(b->Hit(), 0);
  Click(300, 520, 3);  // several clicks in one frame are one
  EXPECT_EQ(b->Hit(), 1);
}

TEST_F(ButtonTest, ClickIsNotConsumed) {
  // btnstart and btnok share their place; both see the click, and so does a
  // second question.
  auto start = Make(u"SPIEL STARTEN", 160, 500);
  auto ok = Make(u"OK", 160, 500);
  Click(300, 520);
  EXPECT_EQ(start->Hit(), 1);
  EXPECT_EQ(ok->Hit(), 1);
  EXPECT_EQ(start->Hit(), 1);
  // Hit leaves the count alone; clearing it would make the answer depend on which button is asked
  // first.
  EXPECT_EQ(mhit, 1);
}

TEST_F(ButtonTest, ClickWhileAnythingIsScheduledIsLost) {
  auto b = Make(u"OK", 160, 500);
  auto other = std::make_shared<TG>();
  other->Lst();
  now = atime = 1000;
  // Delay and length add up to 5500, so from 1000 the tween is over at 6500. At the first click it
  // has not begun to move, yet it already blocks a different button.
  other->A(5000, 500, 0, 100, 0, 0);  // only waiting for its delay

  Click(300, 520);
  EXPECT_EQ(b->Hit(), 0);

  // The tween ends; a frame without a new click does not replay the old one.
  now = 7000;
  TG::UpdA();
  // UpdA at 7000 has to finish the tween, as the last click can hit only once nothing is
  // scheduled.
  ASSERT_EQ(other->anim, 0);
  Click(300, 520, 0);
  EXPECT_EQ(b->Hit(), 0);
  Click(300, 520);
  EXPECT_EQ(b->Hit(), 1);
}

TEST_F(ButtonTest, AtItsHomeAboveTheWindowNoClickHits) {
  auto start = Make(u"SPIEL STARTEN", 160, -300);
  auto quit = Make(u"SPIEL BEENDEN", 160, -200);
  // Steps of 13 and 7 pixels are far smaller than a 704 x 64 button, so none could slip between
  // the sampled points.
  for (int y = 0; y < 768; y += 7)
    for (int x = 0; x < 1024; x += 13) {
      Click(x, y);
      ASSERT_EQ(start->Hit(), 0) << x << "," << y;
      ASSERT_EQ(quit->Hit(), 0) << x << "," << y;
    }
}

// ---------------------------------------------------------------- pictures and drawing

TEST_F(ButtonTest, LdLoadsFaceAndShadow) {
  TempDir dir;
  std::filesystem::create_directory("gfx");
  ASSERT_TRUE(WriteTestPng("gfx/button.png", 704, 64));
  ASSERT_TRUE(WriteTestPng("gfx/sh_button.png", 720, 80));
  TBtn::Ld();
  ASSERT_NE(TBtn::btnimg.get(), nullptr);
  ASSERT_NE(TBtn::btnshadow.get(), nullptr);
  EXPECT_EQ(TBtn::btnimg->CellW(), 704);
  EXPECT_EQ(TBtn::btnimg->Frames(), 1);
  // A handle at 0 draws the face rightwards from x, matching the rectangle that Hit tests.
  EXPECT_EQ(TBtn::btnimg->HandleX(), 0);
  EXPECT_EQ(TBtn::btnshadow->CellW(), 720);
}

TEST_F(ButtonTest, LdWithoutShadowNamesIt) {
  TempDir dir;
  std::filesystem::create_directory("gfx");
  // With the face present, the missing shadow is what makes the load fail.
  ASSERT_TRUE(WriteTestPng("gfx/button.png", 704, 64));
  try {
    TBtn::Ld();
    FAIL() << "loaded without a shadow picture";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("gfx/sh_button.png"), std::string::npos) << e.what();
  }
}

class ButtonDraw : public ButtonTest {
 protected:
  // The pictures carry sizes but no pixels, which is enough because the tests look at recorded
  // commands. The base fixture's destructor releases them.
  ButtonDraw() {
    TBtn::btnimg = std::make_unique<Image>(Picture{704, 64, true, {}}, 704, 64, 0, 1);
    TBtn::btnshadow = std::make_unique<Image>(Picture{720, 80, true, {}}, 720, 80, 0, 1);
    font = MakeTestFont();
  }
};

TEST_F(ButtonDraw, ShadowSitsUpAndLeftOfTheFace) {
  auto b = Make(u"OK", 160, 500);
  b->DS();
  ASSERT_EQ(plat.Pending().Size(), 1u);
  EXPECT_EQ(plat.Pending()[0].image, TBtn::btnshadow.get());
  // 160 - 12 and 500 - 11. The 720 x 80 shadow then ends at (868, 569), showing 4 pixels right of
  // the face and 5 below it.
  EXPECT_FLOAT_EQ(plat.Pending()[0].x, 148);
  EXPECT_FLOAT_EQ(plat.Pending()[0].y, 489);
}

TEST_F(ButtonDraw, FaceThenCaptionCentredOnTheMiddleColumn) {
  auto b = Make(u"AB", 0, 0);
  // The caption point is 352 right of and 48 below the button's corner. The negative y tells
  // truncation from rounding down, which would give -300.
  b->x = 160.9f;  // mid-tween: Int(512.9) = 512, Int(-299.5) = -299
  b->y = -347.5f;
  b->DF();
  // Copied, because showing the frame and drawing again below change the pending list.
  const std::vector<DrawCmd> cmds = plat.Pending().Cmds();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].image, TBtn::btnimg.get());
  EXPECT_FLOAT_EQ(cmds[0].x, 160.9f);
  EXPECT_FLOAT_EQ(cmds[0].y, -347.5f);
  // What the font itself draws for the caption at (512, -299), centred.
  plat.Show();
  // The frame was shown first so the button's own two glyphs are gone; otherwise four would be
  // found here.
  font->Dr(u"AB", 512, -299, 1);
  const auto expected = DrawsOf(plat.Pending(), font->img.get());
  ASSERT_EQ(expected.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cmds[1 + i].frame, expected[i].frame);
    EXPECT_FLOAT_EQ(cmds[1 + i].x, expected[i].x);
    EXPECT_FLOAT_EQ(cmds[1 + i].y, expected[i].y);
  }
  // Two glyphs are 2 × 8 - 1 = 15 pixels wide, half of that is 7.5, and ox is 2: 502.5 becomes
  // 502.
  EXPECT_FLOAT_EQ(expected[0].x, 502);  // 512 - ox - 7.5, truncated
}

TEST_F(ButtonDraw, CaptionLongerThanTheButtonRunsOverBothEnds) {
  auto b = Make(std::u16string(100, u'W'), 160, 500);  // 100 x 8 - 1 = 799 pixels
  b->DF();
  const auto glyphs = DrawsOf(plat.Pending(), font->img.get());
  ASSERT_EQ(glyphs.size(), 100u);
  // A glyph's draw position lies ox to the left of its visible edge, so ox is added back.
  const float left = glyphs.front().x + font->ox;  // first glyph's left edge
  const float right = glyphs.back().x + font->widths['W'];
  // The caption is neither clipped nor shrunk: it sticks out 48 pixels on the left and 47 on the
  // right.
  EXPECT_LT(left, 160);
  EXPECT_GT(right, 160 + 704);
  EXPECT_FLOAT_EQ(left, 112);  // Int(512 - 2 - 399.5) + 2
  // The last glyph is drawn at 110 + 99 × 8 = 902, and its width of 9, counted from there, ends at
  // 911.
  EXPECT_FLOAT_EQ(right, 911);
}

}  // namespace
}  // namespace vs
