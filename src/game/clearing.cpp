// The clearing of marked sets: the tokens go as drop particles, those above
// fall into the gaps, and the points rise above the cleared place.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "board/ttkn.h"
#include "game/game_flow.h"
#include "game/globals.h"
#include "render/num_text.h"
#include "render/tdrop.h"
#include "scene/ttext.h"

namespace vs {

namespace {

// The cleared place: outermost columns and the highest row that lost a token.
struct Span {
  int minx = 10, maxx = 0, miny = 11;
};

// Works up every column from the bottom with a running count of removed
// tokens, so a token above two separate gaps falls by the size of both and
// the column stays packed.
Span RemoveMarked() {
  Span s;
  for (int c = 0; c < kCols; ++c) {
    int removed = 0;
    for (int r = kRows - 1; r >= 0; --r) {
      std::shared_ptr<TTkn> t = grid[c][r];
      if (!t) continue;
      if (t->marked == 1) {
        std::make_shared<TDrop>()->G(c * kCell, r * kCell, t->w, 20);
        glist.Remove(t.get());
        grid[c][r] = nullptr;
        ++nremoved;
        ++removed;
        s.minx = std::min(c, s.minx);
        s.maxx = std::max(c, s.maxx);
        s.miny = std::min(r, s.miny);
      } else if (removed > 0) {
        t->FallBy(removed);
      }
    }
  }
  return s;
}

// "n", then "×factor" and "+bonus" where they count, all in "chain×(...)"
// during a chain: the way the points were computed.
std::u16string Formula() {
  std::u16string f = NumText(nremoved).Str();
  if (factor > 1) f += NumText(factor, u"×").View();
  if (bonus > 0) f += NumText(bonus, u"+").View();
  if (chain > 1) f = NumText(chain, u"", u"×(").Str() + f + u")";
  return f;
}

void RiseLabel(std::u16string text, int px, int py) {
  std::make_shared<TText>()->G(std::move(text), px, py, 1)->A(0, 3000, 0.0f, -128.0f, 2, 1);
}

}  // namespace

void ClearMarked() {
  state = Check;
  nremoved = 0;
  atime = now;
  const Span s = RemoveMarked();
  const int points = chain * (factor * nremoved + bonus);
  const int lx = (s.minx + s.maxx) * 32 + 128;
  const int ly = s.miny * kCell;
  RiseLabel(Formula(), lx, ly - 40);
  RiseLabel(NumText(points, u"(=", u")").Str(), lx, ly);
  // Only tokens that fell can form a follow-up set, which then counts more.
  if (nfalling > 0) chain += 1;
  score += points;
}

}  // namespace vs
