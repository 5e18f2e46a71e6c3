// Identical frames are not presented again: the gate's comparison field by
// field, repaints after the window lost its contents, and what it lets
// through while the real game runs on a settled menu, on a board at rest
// and in motion.
#include <cmath>

#include "game_fixture.h"
#include "platform/frame_gate.h"
#include "pictures/image.h"

namespace vs {
namespace {

Image& Pic(int which) {
  static Image a(Picture{64 * 2, 64, true, {}}, 64, 64, 0, 2);
  static Image b(Picture{64 * 2, 64, true, {}}, 64, 64, 0, 2);
  return which == 0 ? a : b;
}

// A frame of three commands, the middle one changed by `change`.
DrawList Frame(void (*change)(DrawCmd&) = nullptr) {
  DrawList list;
  DrawCmd c{&Pic(0), 0, 0.0f, 0.0f, 1.0f, 0.0f, BlendMode::Alpha};
  list.Add(c);
  c = DrawCmd{&Pic(0), 1, 96.5f, 128.0f, 0.25f, 12.0f, BlendMode::Alpha};
  if (change) change(c);
  list.Add(c);
  list.Add(DrawCmd{&Pic(1), 0, 400.0f, 300.0f, 1.0f, 0.0f, BlendMode::Solid});
  return list;
}

TEST(FrameGate, PresentsTheFirstFrameThenOnlyChanges) {
  FrameGate gate;
  EXPECT_TRUE(gate.NeedsPresent(Frame()));
  EXPECT_FALSE(gate.NeedsPresent(Frame()));
  EXPECT_FALSE(gate.NeedsPresent(Frame()));
  DrawList longer = Frame();
  longer.Add(DrawCmd{&Pic(1), 1, 0.0f, 0.0f, 1.0f, 0.0f, BlendMode::Alpha});
  EXPECT_TRUE(gate.NeedsPresent(longer));
  EXPECT_FALSE(gate.NeedsPresent(longer));
  EXPECT_TRUE(gate.NeedsPresent(Frame()));  // one command fewer
  EXPECT_TRUE(gate.NeedsPresent(DrawList()));
  EXPECT_FALSE(gate.NeedsPresent(DrawList()));
}

TEST(FrameGate, RepaintsOnceAfterTheWindowLostItsContents) {
  FrameGate gate;
  gate.NeedsPresent(Frame());
  gate.Invalidate();
  EXPECT_TRUE(gate.NeedsPresent(Frame()));
  EXPECT_FALSE(gate.NeedsPresent(Frame()));
}

struct Change {
  const char* name;
  void (*apply)(DrawCmd&);
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class FrameGateChange : public ::testing::TestWithParam<Change> {};

// Any one field of any one command makes a different picture.
TEST_P(FrameGateChange, IsPresented) {
  FrameGate gate;
  gate.NeedsPresent(Frame());
  EXPECT_TRUE(gate.NeedsPresent(Frame(GetParam().apply)));
  EXPECT_FALSE(gate.NeedsPresent(Frame(GetParam().apply)));
  EXPECT_TRUE(gate.NeedsPresent(Frame()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryField, FrameGateChange,
    ::testing::Values(Change{"Image", [](DrawCmd& c) { c.image = &Pic(1); }},
                      Change{"Frame", [](DrawCmd& c) { c.frame = 0; }},
                      Change{"X", [](DrawCmd& c) { c.x = std::nextafter(c.x, 1000.0f); }},
                      Change{"Y", [](DrawCmd& c) { c.y -= 1.0f; }},
                      Change{"Alpha", [](DrawCmd& c) { c.alpha = 0.2500001f; }},
                      Change{"Rotation", [](DrawCmd& c) { c.rotation = -12.0f; }},
                      Change{"Blend", [](DrawCmd& c) { c.blend = BlendMode::Solid; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The real game: every frame is still shown to the back end, but a window
// would render only those that changed.
class PresentedFrames : public GameRun {
 protected:
  // Frames presented over the next n frames at the timer's pace.
  int PresentedOver(int n) {
    const int before = plat.framesPresented;
    for (int i = 0; i < n; ++i) RunFrame();
    return plat.framesPresented - before;
  }
};

TEST_F(PresentedFrames, EveryFrameOfTheIntroNoneOfTheSettledMenu) {
  Start();
  EXPECT_EQ(PresentedOver(60), 60);  // the consoles move every frame
  RunTo(2500);
  while (TG::IsAnyAnimating()) RunFrame();
  const int shown = plat.framesShown;
  EXPECT_EQ(PresentedOver(600), 0);
  EXPECT_EQ(plat.framesShown, shown + 600);  // the game's steps go on as before
  plat.gate.Invalidate();
  EXPECT_EQ(PresentedOver(10), 1);
}

TEST_F(PresentedFrames, NoneOnABoardAtRestUnderAStillMouse) {
  plat.mouseX = 1000;  // off the board while it fills
  StartGame();
  RunUntilPlay();
  plat.mouseX = 96 + 64 * 4 + 10;  // over a token: the highlight fades in, then holds
  plat.mouseY = 64 * 9 + 10;
  EXPECT_GT(PresentedOver(30), 5);
  EXPECT_EQ(PresentedOver(600), 0);
  ASSERT_EQ(state, Play);
}

}  // namespace
}  // namespace vs
