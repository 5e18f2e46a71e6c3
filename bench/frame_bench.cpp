// What a frame and the start-up cost, measured with the recording back end
// (no window): the game's own work, without the renderer.
#include <benchmark/benchmark.h>

#include "board/ttkn.h"
#include "fixtures.h"
#include "game/game_main.h"
#include "scene/tbtn.h"
#include "scene/ttext.h"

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

// Decoding every picture and the font, as start-up does before the window opens.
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
BENCHMARK(BM_StartupLoads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vs

BENCHMARK_MAIN();
