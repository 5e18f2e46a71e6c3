/*
 * Checks that G fills in a TText and registers it in glist, and that DF draws its text through the
 * global font at whole pixels. Expected glyphs are not written out: the same string is drawn
 * directly with font->Dr and the two sets of pending draws are compared.
 */
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "font_fixture.h"
#include "scene/ttext.h"

namespace vs {
namespace {

class TextTest : public GameTest {
 protected:
  TextTest() { font = MakeTestFont(); }
  // Keeps only draws that use the font's image, so the counts are glyph counts.
  std::vector<DrawCmd> Glyphs() const { return DrawsOf(plat.Pending(), font->img.get()); }
};

TEST_F(TextTest, GSetsUpAndRegisters) {
  auto t = std::make_shared<TText>();
  EXPECT_TRUE(t->txt.empty());
  EXPECT_EQ(t->ha, 0);
  auto r = t->G(u"Spiel vorbei", 512, -500, 1);
  EXPECT_EQ(r, t);
  EXPECT_EQ(t->txt, u"Spiel vorbei");
  EXPECT_FLOAT_EQ(t->x, 512);
  EXPECT_FLOAT_EQ(t->y, -500);
  EXPECT_EQ(t->ha, 1);
  EXPECT_TRUE(glist.Contains(t.get()));
}

struct LabelCase {
  const char* name;
  float x, y;
  int ha;
  int ix, iy;  // the whole pixels the font is asked for
};

class TextDraw : public TextTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(TextDraw, DrawsThroughTheFontAtTruncatedPosition) {
  const LabelCase& c = GetParam();
  auto t = std::make_shared<TText>()->G(u"Punkte: 12", 0, 0, c.ha);
  // The position is changed after G, so DF must read x and y when it draws.
  t->x = c.x;
  t->y = c.y;
  t->DF();
  const auto got = Glyphs();
  // Clears the label's draws first; otherwise the second list would hold both sets, 20 glyphs
  // instead of 10.
  plat.Show();
  font->Dr(u"Punkte: 12", c.ix, c.iy, c.ha);
  const auto want = Glyphs();
  ASSERT_EQ(got.size(), want.size());
  // Ten characters give ten draws, so the space counts as a glyph too.
  ASSERT_EQ(got.size(), 10u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].frame, want[i].frame);
    EXPECT_FLOAT_EQ(got[i].x, want[i].x);
    EXPECT_FLOAT_EQ(got[i].y, want[i].y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TextDraw,
    ::testing::Values(LabelCase{"LeftWhole", 40, 300, 0, 40, 300},
                      LabelCase{"CentredFraction", 512.9f, 400.6f, 1, 512, 400},
                      LabelCase{"RightFraction", 900.5f, 450.2f, 2, 900, 450},
                      // Toward zero, not down: a rising label just above the top.
                      LabelCase{"NegativeTowardZero", -0.7f, -20.9f, 1, 0, -20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, EmptyTextDrawsNothingUntilSet) {
  auto t = std::make_shared<TText>()->G(u"", 512, 400, 1);
  t->DF();
  EXPECT_TRUE(Glyphs().empty());
  t->txt = u"Punkte: 5";
  t->DF();
  // Nine characters, nine draws: the empty DF before it left nothing pending to add to the count.
  EXPECT_EQ(Glyphs().size(), 9u);
}

}  // namespace
}  // namespace vs
