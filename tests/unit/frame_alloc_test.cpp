// A frame must not touch the heap unless it creates something (a token, a
// drop, a label, a text): a whole board under a sweeping mouse, and
// stretches of the real game, settled and in motion.
#include <atomic>
#include <cstdlib>
#include <new>

#include "board/ttkn.h"
#include "fixtures.h"
#include "font_fixture.h"
#include "game_fixture.h"
#include "game/game_main.h"
#include "scene/tbtn.h"
#include "scene/ttext.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vs {
namespace {

std::unique_ptr<Image> Blank(int w, int h, int cells) {
  return std::make_unique<Image>(Picture{w * cells, h, true, {}}, w, h, 0, cells);
}

TEST(FrameAllocation, SteadyStateFramesAllocateNothing) {
  ResetGlobals();
  RecordingPlatform plat;
  plat.sleeps.reserve(4096);
  bgimg = Blank(1024, 768, 1);
  TTkn::tknimg = Blank(64, 64, 30);
  TTkn::tknshadow = Blank(80, 80, 1);
  TBtn::btnimg = Blank(704, 64, 1);
  TBtn::btnshadow = Blank(704, 64, 1);
  font = MakeTestFont();
  frametimer = FrameTimer(Platform::kTimerHz);
  std::make_shared<TBtn>()->G(u"SPIEL STARTEN", 160, 500);
  std::make_shared<TText>()->G(u"Rekord: 1234", 512, 450, 1);
  for (int c = 0; c < kCols; ++c)
    for (int r = 3; r < kRows; ++r) {
      auto t = std::make_shared<TTkn>()->G(c, r, (c + r) % 10);
      t->y = static_cast<float>(r * 64);
      grid[c][r] = t;
    }
  state = Play;

  auto sweep = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      plat.mouseX = 96 + (i * 37) % 640;
      plat.mouseY = (i * 53) % 704;
      RunFrame();
    }
  };
  sweep(50);  // warm up: lists and buffers reach their working size
  const long before = allocations.load();
  sweep(300);
  EXPECT_EQ(allocations.load() - before, 0);

  ResetGlobals();
  TTkn::tknimg.reset();
  TTkn::tknshadow.reset();
  TBtn::btnimg.reset();
  TBtn::btnshadow.reset();
}

// The real game from its real start-up. Each stretch begins after whatever
// created its objects, and a check afterwards proves it was what it says.
class GameFrameAllocation;
struct Stretch {
  const char* name;
  void (GameFrameAllocation::*begin)();
  bool (GameFrameAllocation::*holds)();
  int frames;
};

void PrintTo(const Stretch& s, std::ostream* os) { *os << s.name; }

class GameFrameAllocation : public GameRun, public ::testing::WithParamInterface<Stretch> {
 public:
  GameFrameAllocation() {
    plat.sleeps.reserve(1 << 15);
    plat.trackDamage = true;  // the software presenter's share of a frame too
  }

  void SettledMenu() { StartToMenu(); }
  void BoardAtRest() {
    plat.mouseX = 1000;
    StartGame();
    RunUntilPlay();
    plat.mouseX = 96 + 64 * 5 + 20;  // over a token, highlighted
    plat.mouseY = 64 * 8 + 20;
    RunTo(plat.clock + 300);
  }
  // Keys in use: the chosen button's mark, made by the first key's frame.
  void MenuByKeys() {
    StartToMenu();
    plat.PressKey(KeyCursor::Key::Down);
    RunFrame();
  }
  // The cursor from the token under the mouse up to an empty cell.
  void EmptyCellByKeys() {
    BoardAtRest();
    for (int i = 0; i < 4; ++i) plat.PressKey(KeyCursor::Key::Up);
    RunFrame();
  }
  // The fill lands from 3 s after the click; the click's frame made it.
  void TokensFalling() { RunTo(StartGame() + 3100); }
  // The base and the score display slide in 2.5 s after the click.
  void ScoreDisplaySliding() {
    RunTo(StartGame() + 2500);
    BigNumbers();
  }
  // A clearing move: the marked look fades in, the queue slides up.
  void MarkedFading() {
    BoardAtRest();
    BigNumbers();
    const auto [px, py] = OneClearingMove();
    ClickAt(plat.clock + 16, px, py);
  }
  // The clearing's frame made the drops and the labels; the columns above
  // fall by a row (a quarter of a second), a chain shows on the score display.
  void DropsFalling() {
    MarkedFading();
    while (state == Clear) RunFrame();
  }

  bool MenuSettled() { return state == Menu && !TG::IsAnyAnimating(); }
  bool BoardSettled() { return state == Play && !TG::IsAnyAnimating(); }
  bool MenuMarked() { return MenuSettled() && plat.lastMarks.size() == 1; }
  bool EmptyCellMarked() { return BoardSettled() && plat.lastMarks.size() == 1; }
  bool FillFalling() { return state == Settle && nfalling > 0; }
  bool HudSliding() { return hud->anim != 0; }
  bool Marked() { return state == Clear; }
  bool DropsInTheAir() { return !droplist.Empty() && chain > 1 && Labels().size() == 2; }

 private:
  static void BigNumbers() {
    score = 98765;
    factor = 12;
    bonus = 3456;
    chain = 3;
  }
};

TEST_P(GameFrameAllocation, AllocatesNothing) {
  const Stretch& s = GetParam();
  (this->*s.begin)();
  const long before = allocations.load();
  for (int i = 0; i < s.frames; ++i) RunFrame();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_TRUE((this->*s.holds)());
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, GameFrameAllocation,
    ::testing::Values(
        Stretch{"SettledMenu", &GameFrameAllocation::SettledMenu,
                &GameFrameAllocation::MenuSettled, 300},
        Stretch{"BoardAtRest", &GameFrameAllocation::BoardAtRest,
                &GameFrameAllocation::BoardSettled, 300},
        Stretch{"MenuByKeys", &GameFrameAllocation::MenuByKeys,
                &GameFrameAllocation::MenuMarked, 100},
        Stretch{"EmptyCellByKeys", &GameFrameAllocation::EmptyCellByKeys,
                &GameFrameAllocation::EmptyCellMarked, 100},
        Stretch{"TokensFalling", &GameFrameAllocation::TokensFalling,
                &GameFrameAllocation::FillFalling, 150},
        Stretch{"ScoreDisplaySliding", &GameFrameAllocation::ScoreDisplaySliding,
                &GameFrameAllocation::HudSliding, 25},
        Stretch{"MarkedFadingQueueSliding", &GameFrameAllocation::MarkedFading,
                &GameFrameAllocation::Marked, 50},
        Stretch{"DropsFallingAfterAChain", &GameFrameAllocation::DropsFalling,
                &GameFrameAllocation::DropsInTheAir, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vs
