// The picture-only furniture: shadows and faces at their offsets, and where
// drops land in a frame's layering.
#include "game_fixture.h"
#include "render/tdrop.h"

namespace vs {
namespace {

class PanelsTest : public GameRun {};

TEST_F(PanelsTest, ShadowsAndFacesAtTheirOffsets) {
  Start();
  struct Draw {
    const Image* img;
    float x, y;
  };
  auto draws = [&](TG& g, bool shadow) {
    plat.Show();  // forget what start-up left pending
    shadow ? g.DS() : g.DF();
    std::vector<Draw> out;
    for (const DrawCmd& c : plat.Pending().Cmds()) out.push_back({c.image, c.x, c.y});
    return out;
  };
  conleft->x = -416;
  auto s = draws(*conleft, true);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].img, TCon::conshadowlf.get());
  EXPECT_EQ(s[0].x, -436.0f);
  EXPECT_EQ(s[1].img, TCon::conshadowrt.get());
  EXPECT_EQ(s[1].x, 96.0f);  // the board's left edge
  EXPECT_EQ(draws(*conleft, false)[0].img, TCon::conimg.get());

  base->y = 704;
  s = draws(*base, true);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].x, 84.0f);
  EXPECT_EQ(s[0].y, 693.0f);
  EXPECT_EQ(draws(*base, false)[0].img, TBase::baseimg.get());

  EXPECT_TRUE(draws(*man, true).empty());
  s = draws(*man, false);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].img, TMan::manimg.get());
  EXPECT_EQ(s[0].y, -800.0f);
}

// Drops are updated after the game step that made them and drawn above
// every face, in the same frame.
TEST_F(PanelsTest, DropsMadeInAFrameAreDrawnLastInThatFrame) {
  StartGame();
  RunUntilPlay();
  grid[0][10]->marked = 1;
  grid[1][10]->marked = 1;
  grid[2][10]->marked = 1;
  marktime = now;
  state = Clear;
  FrameAt(plat.clock + 1000);
  ASSERT_EQ(droplist.Size(), 3u);
  const auto& f = plat.lastFrame;
  ASSERT_GE(f.size(), 3u);
  for (std::size_t i = f.size() - 3; i < f.size(); ++i) {
    EXPECT_EQ(f[i].image, TDrop::dropimg.get());
    EXPECT_EQ(f[i].rotation, 0.0f);  // made this frame: not yet turned
  }
  EXPECT_EQ(f[f.size() - 3].x, 96.0f + 32.0f);
  EXPECT_EQ(f[f.size() - 3].y, 10 * 64 + 32.0f);
}

}  // namespace
}  // namespace vs
