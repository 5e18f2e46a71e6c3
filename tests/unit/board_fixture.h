// Boards for the token tests: tokens placed at rest from a small picture of
// the bottom rows, and the frame order of the real loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/ttkn.h"
#include "fixtures.h"

namespace vs {

class BoardTest : public GameTest {
 protected:
  // A token already at rest in cell (c, r).
  static std::shared_ptr<TTkn> Put(int c, int r, int w) {
    auto t = std::make_shared<TTkn>()->G(c, r, w);
    t->y = static_cast<float>(r * kCell);
    grid[c][r] = t;
    return t;
  }

  // rows are the lowest rows of the board, the last one being row 10; each
  // holds 10 characters, a digit or '.' for an empty cell.
  static void Fill(const std::vector<std::string>& rows) {
    const int top = kRows - static_cast<int>(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      for (int c = 0; c < kCols; ++c) {
        const char ch = rows[i][c];
        if (ch != '.') Put(c, top + i, ch - '0');
      }
    }
  }

  // The same picture with 'x' for each marked token and '.' for the rest.
  static std::vector<std::string> Marks(int nrows) {
    std::vector<std::string> out;
    for (int r = kRows - nrows; r < kRows; ++r) {
      std::string line;
      for (int c = 0; c < kCols; ++c) line += grid[c][r] && grid[c][r]->marked ? 'x' : '.';
      out.push_back(line);
    }
    return out;
  }

  // One frame's update pass as the loop runs it.
  static void Frame(int t) {
    now = t;
    nfalling = 0;
    TG::UpdA();
  }

  static int TokensIn(int c) {
    int n = 0;
    for (int r = 0; r < kRows; ++r) n += grid[c][r] != nullptr;
    return n;
  }
};

}  // namespace vs
