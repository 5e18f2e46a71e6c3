// Drop particles: where they fall, when they go, how they are drawn.
#include "board/ttkn.h"
#include "fixtures.h"
#include "render/tdrop.h"

namespace vs {
namespace {

class DropTest : public GameTest {
 protected:
  DropTest() {
    TDrop::dropimg = std::make_unique<Image>(Picture{64 * 30, 64, true, {}}, 64, 64, 0, 30);
    TDrop::dropimg->CentreHandle();
  }
  ~DropTest() override { TDrop::dropimg.reset(); }
  static std::shared_ptr<TDrop> Make(int c, int r, int digit, int offset) {
    return std::make_shared<TDrop>()->G(c * kCell, r * kCell, digit, offset);
  }
};

struct Lifetime {
  int row, lastSeen, goneAt;
};

class DropLifetime : public DropTest, public ::testing::WithParamInterface<Lifetime> {};

// Gone once the centre is past y 900: from the clock alone, whatever the frames.
TEST_P(DropLifetime, EndsOnTheFirstMillisecondPastTheLine) {
  now = 5000;
  auto d = Make(3, GetParam().row, 4, 0);
  now = 5000 + GetParam().lastSeen;
  TDrop::UpdA();
  EXPECT_EQ(droplist.Size(), 1u) << "y " << d->y;
  EXPECT_EQ(d->x, 3 * 64 + 32);  // straight down, never sideways
  now = 5000 + GetParam().goneAt;
  TDrop::UpdA();
  EXPECT_TRUE(droplist.Empty()) << "y " << d->y;
}

INSTANTIATE_TEST_SUITE_P(Rows, DropLifetime,
                         ::testing::Values(Lifetime{10, 477, 478}, Lifetime{0, 931, 932}));

TEST_F(DropTest, FirstDrawnUnrotatedOverItsTokenThenSpinsAtMostThirtyDegreesASecond) {
  now = 100;
  auto d = Make(9, 10, 7, 20);
  TDrop::UpdA();
  TDrop::DrA();
  ASSERT_EQ(plat.Pending().Size(), 1u);
  const DrawCmd& c = plat.Pending()[0];
  EXPECT_EQ(c.frame, 27);
  EXPECT_EQ(c.x, 96 + 9 * 64 + 32);  // the cell's centre: the handle is the middle
  EXPECT_EQ(c.y, 10 * 64 + 32);
  EXPECT_EQ(c.rotation, 0.0f);
  EXPECT_GE(d->av, -0.03f);
  EXPECT_LT(d->av, 0.03f);
  now = 600;
  TDrop::UpdA();
  EXPECT_LE(std::abs(d->r), 15.0f);
  EXPECT_EQ(d->r, d->av * 500.0f);
}

TEST_F(DropTest, DrawingPutsTheRotationBackEvenWithNoDrops) {
  plat.SetRotation(33.0f);
  TDrop::DrA();
  EXPECT_EQ(plat.Rotation(), 0.0f);
  now = 0;
  Make(0, 0, 1, 0);
  now = 400;
  TDrop::UpdA();
  TDrop::DrA();
  EXPECT_EQ(plat.Rotation(), 0.0f);
  EXPECT_EQ(plat.Pending()[0].rotation, droplist.begin()->get()->r);
}

}  // namespace
}  // namespace vs
