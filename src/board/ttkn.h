// A numbered token on the board. It is an animated object: it falls into its
// cell by a tween, runs its own per-frame rules in the update pass (hover,
// the move, counting itself while it falls) and draws its shadow and face.
#pragma once

#include <cstdint>
#include <memory>

#include "pictures/image.h"
#include "scene/tg.h"

namespace vs {

// Board geometry: 64-pixel cells, the top-left corner of column 0, row 0 at
// (96, 0) in window pixels.
constexpr int kCell = 64;
constexpr int kBoardX = 96;
constexpr int kBoardY = 0;
// Where a new token waits before its first fall: two cells above the window.
constexpr float kSpawnY = -128.0f;

class TTkn : public TG {
 public:
  std::int32_t w = 0;        // digit 0 to 9
  std::int32_t ix = 0;       // column
  std::int32_t iy = 0;       // row
  std::int32_t h = 0;        // 1 while hovered
  std::int32_t hltime = 0;   // when h last changed
  std::int32_t marked = 0;   // 1 once it belongs to a set being cleared
  std::int32_t falling = 0;  // 1 from Fall until Upd sees it landed

  // Frames 0-9 plain digits, 10-19 highlighted, 20-29 marked.
  static std::unique_ptr<Image> tknimg;
  static std::unique_ptr<Image> tknshadow;

  // Loads both pictures; throws AssetError naming the file.
  static int Ld();

  // Puts the token above the window over its column and registers it in
  // glist. It enters the grid only when it first falls.
  std::shared_ptr<TTkn> G(int column, int row, int digit);

  void Upd() override;
  void DS() override;
  void DF() override;
  std::int32_t ChangesAt() const override;

  // Number of orthogonal neighbours in the grid with the same digit; with a
  // non-zero mark they are marked too (the token itself is not).
  int CNb(int mark);
  // Marks the token and its equal neighbours.
  int MNb();
  // Stores the token in grid[ix][iy] and starts its fall there, `delay` ms
  // after atime. Counts it into nfalling at once and puts the game in Settle.
  int Fall(int delay);
  // Moves the token n rows down in the grid and lets it fall there now.
  int FallBy(int n);

 private:
  // What h becomes at the next update.
  int WantedHover() const;
};

// How long a fall of d pixels takes, in ms: every fall accelerates at the
// same rate from rest, so the time grows with the root of the distance.
int FallDuration(int d);

}  // namespace vs
