// The score display on the game screen (x = 768): where its texts end up
// with the game's own font, and the queue's slide after a move.
#include "board/ttkn.h"
#include "fixtures.h"
#include "render/font.h"
#include "scene/thud.h"

namespace vs {
namespace {

class HudTest : public GameTest {
 protected:
  HudTest() {
    dir.LinkGeneratedArt();
    font = std::make_shared<TFont>();
    font->G("gfx/font");
    TTkn::Ld();
    hud = std::make_shared<THUD>()->G();
    hud->x = 768;
    nextnums = {1, 2, 3, 4, 5};
  }
  ~HudTest() override {
    TTkn::tknimg.reset();
    TTkn::tknshadow.reset();
  }

  // The glyphs drawn on the text line whose y is `y`, in drawing order.
  std::vector<DrawCmd> Line(int y) const {
    std::vector<DrawCmd> out;
    for (const DrawCmd& c : plat.Pending().Cmds())
      if (c.image == font->img.get() && c.y == static_cast<float>(y - font->oy)) out.push_back(c);
    return out;
  }
  int LeftEdge(const DrawCmd& c) const { return static_cast<int>(c.x) + font->ox; }
  int RightEdge(const DrawCmd& c) const { return static_cast<int>(c.x) + font->widths[c.frame]; }

  TempDir dir;
};

TEST_F(HudTest, TextsStandAtTheirEdges) {
  score = 12345;
  factor = 3;
  bonus = 123;
  chain = 2;
  hud->DF();
  EXPECT_EQ(LeftEdge(Line(64).front()), 768);    // "Punkte"
  EXPECT_EQ(RightEdge(Line(128).back()), 992);   // the score
  EXPECT_EQ(Line(128).size(), 5u);
  EXPECT_EQ(LeftEdge(Line(192).front()), 768);   // "Bonis"
  const auto terms = Line(256);  // "×3", "+123", then "2×(        )" over them
  ASSERT_EQ(terms.size(), 2u + 4u + 12u);
  EXPECT_EQ(terms[0].frame, 215);
  EXPECT_EQ(LeftEdge(terms[0]), 860);
  EXPECT_EQ(RightEdge(terms[5]), 992);
  EXPECT_EQ(terms[6].frame, '2');
  EXPECT_EQ(RightEdge(terms[17]), 1010);
  EXPECT_EQ(Line(336).front().frame, 'N');
  EXPECT_EQ(Line(336)[1].frame, 228);  // ä
}

TEST_F(HudTest, NoChainTextOutsideAChainButFactorOneAndBonusZeroShow) {
  factor = 1;
  bonus = 0;
  chain = 1;
  hud->DF();
  const auto terms = Line(256);
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_EQ(terms[1].frame, '1');
  EXPECT_EQ(terms[3].frame, '0');
}

struct Slide {
  int after;     // ms since the move
  float shift;   // how far every entry still stands below its place
  float alpha;   // of the highlighted first entry
};

class QueueSlide : public HudTest, public ::testing::WithParamInterface<Slide> {};

TEST_P(QueueSlide, EntriesRiseLinearlyAndTheFirstLightsUp) {
  movetime = 10000;
  now = 10000 + GetParam().after;
  hud->DF();
  std::vector<DrawCmd> q;
  for (const DrawCmd& c : plat.Pending().Cmds())
    if (c.image == TTkn::tknimg.get()) q.push_back(c);
  ASSERT_EQ(q.size(), 6u);
  // Entry 0 plain, entry 0 highlighted over it, then entries 1 to 4.
  const int order[6] = {0, 0, 1, 2, 3, 4};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(q[k].x, 928.0f);
    EXPECT_FLOAT_EQ(q[k].y, 376.0f + 80.0f * order[k] + GetParam().shift) << k;
  }
  EXPECT_EQ(q[0].frame, 1);
  EXPECT_EQ(q[1].frame, 11);
  EXPECT_FLOAT_EQ(q[1].alpha, GetParam().alpha);
  EXPECT_EQ(q[2].alpha, 1.0f);
  EXPECT_EQ(plat.Alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Times, QueueSlide,
                         ::testing::Values(Slide{0, 80, 0}, Slide{200, 40, 0.5f},
                                           Slide{400, 0, 1}, Slide{5000, 0, 1}));

}  // namespace
}  // namespace vs
