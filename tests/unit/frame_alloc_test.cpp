// A frame in steady state must not touch the heap: a whole board of tokens,
// a button and a label, the mouse sweeping across the board, frame after frame.
#include <atomic>
#include <cstdlib>
#include <new>

#include "board/ttkn.h"
#include "fixtures.h"
#include "font_fixture.h"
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

}  // namespace
}  // namespace vs
