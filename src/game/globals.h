// The game's shared state. Every global lives in one struct so that a single
// ResetGlobals() returns all of it to its program-load values (tests start
// clean that way); the names below are the ones the rest of the code uses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/frame_timer.h"
#include "pictures/image.h"
#include "scene/ordered_list.h"
#include "scene/tg.h"

namespace vs {

class TTkn;
class TDrop;
class TFont;
class TCon;
class TBtn;
class TBase;
class THUD;
class TText;
class TMan;

constexpr int kCols = 10;
constexpr int kRows = 11;
// grid[column][row]; row 0 is the top row, an empty cell is null.
using Grid = std::array<std::array<std::shared_ptr<TTkn>, kRows>, kCols>;

struct Globals {
  std::int32_t state = 0;  // Menu
  Grid grid{};
  std::array<std::int32_t, 5> nextnums{};
  std::int32_t now = 0;
  std::int32_t atime = 0;
  std::int32_t mx = 0, my = 0;
  std::int32_t mhit = 0;
  std::int32_t cx = 0, cy = 0;
  std::int32_t score = 0;
  std::int32_t record = 0;
  std::int32_t chain = 0;
  std::int32_t factor = 0;
  std::int32_t bonus = 0;
  std::int32_t moves = 0;
  std::int32_t movetime = 0;
  std::int32_t nfalling = 0;
  std::int32_t nremoved = 0;
  std::int32_t marktime = 0;
  std::int32_t matched = 0;
  OrderedList<TG> glist;
  OrderedList<TDrop> droplist;
  std::shared_ptr<TFont> font;
  std::unique_ptr<Image> bgimg;
  FrameTimer frametimer;

  // The eleven pieces of screen furniture, in creation (and drawing) order.
  std::shared_ptr<TCon> conleft, conright;
  std::shared_ptr<TBtn> btnstart, btnquit, btnok;
  std::shared_ptr<TBase> base;
  std::shared_ptr<THUD> hud;
  std::shared_ptr<TText> txtover, txtscore, txtrecord;
  std::shared_ptr<TMan> man;
};

extern Globals gv;

void ResetGlobals();

inline std::int32_t& state = gv.state;
inline Grid& grid = gv.grid;
inline std::array<std::int32_t, 5>& nextnums = gv.nextnums;
inline std::int32_t& now = gv.now;
inline std::int32_t& atime = gv.atime;
inline std::int32_t& mx = gv.mx;
inline std::int32_t& my = gv.my;
inline std::int32_t& mhit = gv.mhit;
inline std::int32_t& cx = gv.cx;
inline std::int32_t& cy = gv.cy;
inline std::int32_t& score = gv.score;
inline std::int32_t& record = gv.record;
inline std::int32_t& chain = gv.chain;
inline std::int32_t& factor = gv.factor;
inline std::int32_t& bonus = gv.bonus;
inline std::int32_t& moves = gv.moves;
inline std::int32_t& movetime = gv.movetime;
inline std::int32_t& nfalling = gv.nfalling;
inline std::int32_t& nremoved = gv.nremoved;
inline std::int32_t& marktime = gv.marktime;
inline std::int32_t& matched = gv.matched;
inline OrderedList<TG>& glist = gv.glist;
inline OrderedList<TDrop>& droplist = gv.droplist;
inline std::shared_ptr<TFont>& font = gv.font;
inline std::unique_ptr<Image>& bgimg = gv.bgimg;
inline FrameTimer& frametimer = gv.frametimer;
inline std::shared_ptr<TCon>& conleft = gv.conleft;
inline std::shared_ptr<TCon>& conright = gv.conright;
inline std::shared_ptr<TBtn>& btnstart = gv.btnstart;
inline std::shared_ptr<TBtn>& btnquit = gv.btnquit;
inline std::shared_ptr<TBtn>& btnok = gv.btnok;
inline std::shared_ptr<TBase>& base = gv.base;
inline std::shared_ptr<THUD>& hud = gv.hud;
inline std::shared_ptr<TText>& txtover = gv.txtover;
inline std::shared_ptr<TText>& txtscore = gv.txtscore;
inline std::shared_ptr<TText>& txtrecord = gv.txtrecord;
inline std::shared_ptr<TMan>& man = gv.man;

// Game states.
enum : std::int32_t {
  Menu = 0, Play = 1, Moved = 2, Check = 3, Clear = 4, Settle = 5, Ending = 6, Over = 7, Quit = 8
};

}  // namespace vs
