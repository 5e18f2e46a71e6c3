// Screenshots of the real game, painted headlessly: start-up and the frame
// loop run unchanged on a back end that paints in software. Only the board is
// staged, so that the game screen shows a chain's formula rising and the game
// ends within a move.
// Usage: vessurin_screenshots PROGRAM_DIR OUT_DIR   (PROGRAM_DIR holds gfx/)
// Writes OUT_DIR/screenshot-menu.png, -game.png and -over.png, and the game
// again as a dense display shows it, from the twice-size art:
// screenshot-game-2x.png (2048 x 1536).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "board/ttkn.h"
#include "game/game_main.h"
#include "game/globals.h"
#include "paint_platform.h"
#include "platform/folders.h"
#include "scene/ttext.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

class Session {
 public:
  Session(const std::string& programDir, const std::string& saveDir, int scale) : plat_(scale) {
    plat_.SetFolders(Folders{programDir, saveDir});
    ResetGlobals();
    Startup();
  }
  ~Session() { ResetGlobals(); }

  void RunFor(int ms) {
    const std::int64_t end = plat_.clock + ms;
    while (plat_.clock < end) RunFrame();
  }
  void RunUntil(bool (*done)(), int limitMs = 60000) {
    const std::int64_t end = plat_.clock + limitMs;
    while (!done()) {
      if (plat_.clock > end) throw std::runtime_error("the scene never reached its moment");
      RunFrame();
    }
  }
  void ClickCell(int c, int r) {
    plat_.mouseX = kBoardX + c * kCell + 32;
    plat_.mouseY = r * kCell + 32;
    RunFrame();  // hovered first, as a player's pointer would be
    plat_.clicks = 1;
    RunFrame();
  }
  void ClickAt(int px, int py) {
    plat_.mouseX = px;
    plat_.mouseY = py;
    plat_.clicks = 1;
    RunFrame();
  }
  void Save(const std::string& path) { plat_.Save(path); }

 private:
  PaintPlatform plat_;
};

bool Resting() { return !TG::IsAnyAnimating(); }
bool Playing() { return state == Play && !TG::IsAnyAnimating(); }
bool OverShown() { return state == Over && !TG::IsAnyAnimating(); }

int RisingLabels() {
  int n = 0;
  for (const auto& g : glist)
    if (dynamic_cast<TText*>(g.get()) && g != txtover && g != txtscore && g != txtrecord) ++n;
  return n;
}
bool ChainScored() { return RisingLabels() >= 4; }

// No two equal neighbours anywhere: horizontal steps of 3, vertical of 7.
int Calm(int c, int r) { return (3 * c + 7 * r) % 10; }

void PutAtRest(int c, int r, int w) {
  if (auto old = grid[c][r]) glist.Remove(old.get());
  auto t = std::make_shared<TTkn>()->G(c, r, w);
  t->y = static_cast<float>(r * kCell);
  grid[c][r] = t;
}

// Mid-game; a click on (4, 10) turns its 9 into a 1 and completes three 1s;
// when they go, the 4s above fall into an L of three: a chain of two.
void StageChain() {
  for (int c = 0; c < kCols; ++c)
    for (int r = 5; r < kRows; ++r) PutAtRest(c, r, Calm(c, r));
  for (auto [c, r, w] : {std::tuple{2, 10, 1}, {3, 10, 1}, {4, 10, 9}, {1, 10, 4}, {2, 9, 4},
                         {2, 8, 4}})
    PutAtRest(c, r, w);
  nextnums = {2, 7, 3, 8, 5};
  moves = 11;
  bonus = 11;
  factor = 2;
  score = 186;
}

// Every column one short of full: whatever drops after a move that clears
// nothing reaches the top row.
void StageNearlyFull() {
  for (int c = 0; c < kCols; ++c) {
    if (grid[c][0]) {
      glist.Remove(grid[c][0].get());
      grid[c][0] = nullptr;
    }
    for (int r = 1; r < kRows; ++r) PutAtRest(c, r, Calm(c, r));
  }
  nextnums = {5, 1, 6, 2, 4};
}

// The same moments at either scale; the dense run keeps only the game.
void Shoot(const std::string& programDir, const std::string& outDir, const std::string& saveDir,
           int scale) {
  Session s(programDir, saveDir, scale);
  s.RunUntil(Resting);
  if (scale == 1) s.Save(outDir + "/screenshot-menu.png");

  s.ClickAt(500, 530);
  s.RunUntil(Playing);
  StageChain();
  s.ClickCell(4, 10);
  s.RunUntil(ChainScored);
  s.RunFor(350);
  s.Save(outDir + (scale == 1 ? "/screenshot-game.png" : "/screenshot-game-2x.png"));
  if (scale != 1) return;

  s.RunUntil(Playing);
  StageNearlyFull();
  s.ClickCell(0, 10);
  s.RunUntil(OverShown);
  s.Save(outDir + "/screenshot-over.png");
}

}  // namespace
}  // namespace vs

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  std::string saveDir = (fs::temp_directory_path() / "vessurin-shots-XXXXXX").string();
  if (!mkdtemp(saveDir.data())) return 1;
  int status = 0;
  try {
    // A best score to show on the menu.
    std::ofstream(saveDir + "/highscore.dat", std::ios::binary).write("\xd2\x04\0\0", 4);
    fs::create_directories(argv[2]);
    for (int scale : {1, 2})
      vs::Shoot(fs::absolute(argv[1]).string(), fs::absolute(argv[2]).string(), saveDir, scale);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vessurin_screenshots: %s\n", e.what());
    status = 1;
  }
  fs::remove_all(saveDir);
  return status;
}
