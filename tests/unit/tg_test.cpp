#include <cmath>
#include <memory>
#include <vector>

#include "fixtures.h"
#include "scene/tg.h"

namespace vs {
namespace {

TEST(Ease, CurvesAtHalfway) {
  EXPECT_DOUBLE_EQ(Ease(1, 0.5), 0.25);
  EXPECT_DOUBLE_EQ(Ease(2, 0.5), std::sqrt(0.5));
  EXPECT_NEAR(Ease(0, 0.5), 0.5, 1e-15);
  EXPECT_NEAR(Ease(7, 0.5), 0.5, 1e-15);  // every other value is the smooth curve
}

// Counts its updates so a test can see who was visited in a pass.
struct Probe : TG {
  int updates = 0;
  void Upd() override {
    ++updates;
    TG::Upd();
  }
};

class TweenTest : public GameTest {
 protected:
  std::shared_ptr<Probe> Make(float px, float py) {
    auto p = std::make_shared<Probe>();
    p->x = px;
    p->y = py;
    p->Lst();
    return p;
  }
  void UpdateAt(int t) {
    now = t;
    TG::UpdA();
  }
};

TEST_F(TweenTest, NewObjectIsAllZeroAndUnregistered) {
  TG g;
  EXPECT_EQ(g.x, 0.0f);
  EXPECT_EQ(g.anim, 0);
  EXPECT_EQ(g.arem, 0);
  EXPECT_TRUE(glist.Empty());
}

TEST_F(TweenTest, StartAndEndTimesAreInclusiveAtTheRightEnds) {
  auto p = Make(10, 20);
  atime = 1000;
  p->A(100, 400, 40, -80, 0, 0);
  EXPECT_EQ(p->ats, 1100);
  EXPECT_EQ(p->ate, 1500);

  UpdateAt(1100);  // now == ats: not moved yet
  EXPECT_EQ(p->x, 10.0f);
  EXPECT_EQ(p->y, 20.0f);
  EXPECT_EQ(p->anim, 1);

  UpdateAt(1300);  // halfway on the smooth curve
  EXPECT_FLOAT_EQ(p->x, 30.0f);
  EXPECT_FLOAT_EQ(p->y, -20.0f);

  UpdateAt(1500);  // now == ate: exactly on the end point, idle
  EXPECT_EQ(p->x, 50.0f);
  EXPECT_EQ(p->y, -60.0f);
  EXPECT_EQ(p->anim, 0);
}

TEST_F(TweenTest, ZeroDurationJumpsStraightToTheEnd) {
  auto p = Make(0, 0);
  atime = 500;
  p->A(0, 0, 0, 64, 1, 0);
  UpdateAt(499);
  EXPECT_EQ(p->y, 0.0f);
  UpdateAt(500);
  EXPECT_EQ(p->y, 64.0f);
  EXPECT_EQ(p->anim, 0);
}

TEST_F(TweenTest, StartInThePastBeginsPartWay) {
  auto p = Make(0, 0);
  atime = 0;
  p->A(0, 1000, 0, 100, 1, 0);
  UpdateAt(500);  // first update already half through: eased 0.25
  EXPECT_FLOAT_EQ(p->y, 25.0f);
}

TEST_F(TweenTest, NegativeDelayCountsFromAtime) {
  auto p = Make(0, 0);
  atime = 1000;
  p->A(-400, 800, 100, 0, 0, 0);
  EXPECT_EQ(p->ats, 600);
  EXPECT_EQ(p->ate, 1400);
}

TEST_F(TweenTest, NewTweenOnAMovingObjectStartsWhereItStands) {
  auto p = Make(0, 0);
  atime = 0;
  p->A(0, 1000, 0, 100, 0, 1);
  UpdateAt(500);
  ASSERT_FLOAT_EQ(p->y, 50.0f);
  atime = 500;
  p->A(0, 1000, 0, -50, 0, 0);  // replaces the auto-removing tween
  EXPECT_FLOAT_EQ(p->ays, 50.0f);
  EXPECT_FLOAT_EQ(p->aye, 0.0f);
  UpdateAt(1500);
  EXPECT_FLOAT_EQ(p->y, 0.0f);
  EXPECT_TRUE(glist.Contains(p.get()));  // the old auto-remove was forgotten
}

TEST_F(TweenTest, AutoRemoveMidPassStillUpdatesEveryLaterObjectOnce) {
  auto first = Make(0, 0);
  auto leaving = Make(0, 0);
  auto after1 = Make(0, 0);
  auto after2 = Make(0, 0);
  atime = 0;
  leaving->A(0, 100, 0, -128, 2, 1);
  std::weak_ptr<Probe> watch = leaving;
  leaving.reset();  // only glist holds it now, as with a rising score label

  UpdateAt(100);
  EXPECT_TRUE(watch.expired());  // gone with the end of its tween
  EXPECT_EQ(glist.Size(), 3u);
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(after1->updates, 1);
  EXPECT_EQ(after2->updates, 1);
}

TEST_F(TweenTest, IsAnyAnimatingCountsATweenStillWaitingForItsDelay) {
  EXPECT_EQ(TG::IsAnyAnimating(), 0);  // empty list
  auto p = Make(0, 0);
  auto q = Make(0, 0);
  EXPECT_EQ(TG::IsAnyAnimating(), 0);
  atime = 0;
  q->A(5000, 100, 0, 10, 0, 0);
  UpdateAt(10);
  EXPECT_EQ(q->y, 0.0f);
  EXPECT_EQ(TG::IsAnyAnimating(), 1);
  UpdateAt(5100);
  EXPECT_EQ(TG::IsAnyAnimating(), 0);
}

// Draws a marker image from DS and DF so the draw order can be read back.
struct Painter : TG {
  const Image* img;
  int id;
  Painter(const Image* i, int n) : img(i), id(n) {}
  void DS() override { Plat().DrawImage(*img, 0, static_cast<float>(id), 0); }
  void DF() override { Plat().DrawImage(*img, 0, static_cast<float>(id), 1); }
};

TEST_F(TweenTest, DrawPassPutsEveryShadowBeforeEveryFaceInListOrder) {
  Picture pic{1, 1, true, {1, 2, 3, 255}};
  Image img(pic, 1, 1, 0, 1);
  for (int i = 0; i < 3; ++i) std::make_shared<Painter>(&img, i)->Lst();
  TG::DrA();
  const auto& cmds = plat.Pending().Cmds();
  ASSERT_EQ(cmds.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cmds[i].x, static_cast<float>(i % 3));
    EXPECT_EQ(cmds[i].y, i < 3 ? 0.0f : 1.0f);  // y 0 marks a shadow, 1 a face
  }
}

}  // namespace
}  // namespace vs
