// What a frame and the start-up cost, measured with the recording back end
// (no window): the game's own work, without the renderer.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "board/ttkn.h"
#include "game/game_flow.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "recording_platform.h"
#include "render/tdrop.h"
#include "scene/tbtn.h"
#include "scene/thud.h"
#include "scene/ttext.h"
#include "temp_dir.h"

namespace vs {
namespace {

// A full board under a sweeping mouse, with the loaded art.
void BM_FrameFullBoard(benchmark::State& st) {
  ResetGlobals();
  RecordingPlatform plat;
  TempDir dir;
  dir.LinkGeneratedArt();
  Startup();
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      auto t = std::make_shared<TTkn>()->G(c, r, (c * 3 + r) % 10);
      t->y = static_cast<float>(r * 64);
      grid[c][r] = t;
    }
  state = Play;
  int i = 0;
  for (auto _ : st) {
    plat.mouseX = 96 + (i * 37) % 640;
    plat.mouseY = (i * 53) % 704;
    ++i;
    plat.sleeps.clear();
    RunFrame();
  }
  ResetGlobals();
}
BENCHMARK(BM_FrameFullBoard);

// A token at rest in every cell, tokens in the bottom six rows showing `low`.
void FillGrid(int low) {
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      auto t = std::make_shared<TTkn>()->G(c, r, r >= 5 ? low : (c + 2 * r) % 10);
      t->y = static_cast<float>(r * kCell);
      grid[c][r] = t;
    }
}

// The busiest frame the game makes, in the middle of a chain: a full board
// with half of it fading to the marked look, a drop in the air for every
// cell, two rising labels, the score display sliding in with five-digit
// numbers and a chain, the queue sliding up. The clock runs through the
// first 300 ms and starts over, so everything stays in motion. With
// damage:1 each frame also goes through the software presenter's tile
// comparison, the part of presenting that does not depend on the pixels.
void BM_WorstFrame(benchmark::State& st) {
  ResetGlobals();
  RecordingPlatform plat;
  plat.trackDamage = st.range(0) != 0;
  TempDir dir;
  dir.LinkGeneratedArt();
  Startup();
  constexpr std::int32_t kT0 = 10000;
  now = atime = movetime = marktime = kT0;
  FillGrid(7);
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      grid[c][r]->marked = c < 5;
      std::make_shared<TDrop>()->G(c * kCell, r * kCell, (c + r) % 10, 20);
    }
  std::make_shared<TText>()->G(u"3×(12×45+3456)", 400, 300, 1)->A(0, 3000, 0, -128, 2, 1);
  std::make_shared<TText>()->G(u"(=98765)", 400, 340, 1)->A(0, 3000, 0, -128, 2, 1);
  BaseTrans(+1);
  score = 98765;
  factor = 12;
  bonus = 3456;
  chain = 3;
  state = Clear;
  frametimer = FrameTimer();  // the wait is not the game's work
  int i = 0;
  for (auto _ : st) {
    plat.clock = kT0 + (i++ % 19) * 16;
    RunFrame();
  }
  st.counters["draws"] = static_cast<double>(plat.lastFrame.size());
  ResetGlobals();
}
BENCHMARK(BM_WorstFrame)->ArgName("damage")->Arg(0)->Arg(1);

// The clearing step of a large group: the bottom six rows, 60 equal tokens,
// are marked and go; the five rows above fall.
void BM_ClearLargeGroup(benchmark::State& st) {
  ResetGlobals();
  RecordingPlatform plat;
  TempDir dir;
  dir.LinkGeneratedArt();
  Startup();
  for (auto _ : st) {
    st.PauseTiming();
    glist.Clear();
    droplist.Clear();
    for (auto& column : grid)
      for (auto& cell : column) cell = nullptr;
    FillGrid(7);
    chain = factor = 1;
    st.ResumeTiming();
    MarkGroups();
    ClearMarked();
  }
  st.counters["removed"] = nremoved;
  ResetGlobals();
}
BENCHMARK(BM_ClearLargeGroup);

// Start-up: reading every picture and the font, then decoding the pixels
// (most of the time, on worker threads). Wall-clock time, with the CPU time
// of all the process's threads beside it.
void BM_StartupLoads(benchmark::State& st) {
  RecordingPlatform plat;
  TempDir dir;
  dir.LinkGeneratedArt();
  for (auto _ : st) {
    ResetGlobals();
    Startup();
  }
  ResetGlobals();
}
BENCHMARK(BM_StartupLoads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vs

BENCHMARK_MAIN();
