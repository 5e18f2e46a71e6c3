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
  // Game-flow state, Menu to Quit (the enum below). Stepped by UpdGame
  // (game_flow.cpp) and the clearing; a move sets Moved, the group search
  // Clear, and every token's Fall sets Settle.
  std::int32_t state = 0;  // Menu
  // The board; a token enters its cell when its fall starts. Filled by
  // Fall (token_rules.cpp), emptied by the clearing and the end of a game.
  Grid grid{};
  // The next numbers a move adds, entry 0 first. Rolled at a new game's
  // start; each move shifts them on and rolls a new last one.
  std::array<std::int32_t, 5> nextnums{};
  // The clock in ms, sampled once at the top of each frame (and once at
  // start-up) by frame_loop.cpp; every fade and delay counts from it.
  std::int32_t now = 0;
  // Where the delays of tweens started now count from. Set to now, then
  // raised between groups, by whoever starts a sequence: the transitions,
  // the clearing, DropTkns.
  std::int32_t atime = 0;
  // The pointer in game pixels, sampled each frame; read by the buttons.
  std::int32_t mx = 0, my = 0;
  // Left presses since the last frame's sample; non-zero is a click.
  std::int32_t mhit = 0;
  // The board column and row under the pointer, derived from mx, my each
  // frame; the token in that cell counts as hovered.
  std::int32_t cx = 0, cy = 0;
  // Points of the game in progress: zeroed at a new game, raised by each
  // clearing, shown by the score display.
  std::int32_t score = 0;
  // The best score: read from highscore.dat at start-up (record.cpp),
  // raised and saved when a game ends above it (game_flow.cpp).
  std::int32_t record = 0;
  // Multiplier of follow-up clearings within one move: 1 in Play and at a
  // new game, raised by a clearing after which tokens fall.
  std::int32_t chain = 0;
  // Multiplier for moves in a row that clear something: 1 at a new game and
  // after a move that clears nothing, raised when a clearing move ends.
  std::int32_t factor = 0;
  // Added to each clearing's count: the moves made before this one. Set in
  // Moved and Check (game_flow.cpp).
  std::int32_t bonus = 0;
  // Moves made this game: zeroed at a new game, raised by each move; it
  // decides how many new tokens a move that clears nothing brings.
  std::int32_t moves = 0;
  // now of the last move; the score display slides its queue from it.
  std::int32_t movetime = 0;
  // Tokens falling this frame: zeroed by the frame loop before the update
  // pass, counted by each falling token and by Fall. Settle ends on a 0.
  std::int32_t nfalling = 0;
  // Tokens removed by the clearing in progress (clearing.cpp).
  std::int32_t nremoved = 0;
  // now when groups were last marked (MarkGroups) or the full columns found
  // (game_flow.cpp); the clearing and the burst wait a second from it, and
  // marked tokens fade in over that second.
  std::int32_t marktime = 0;
  // 1 when the last move's own group search found a group, else 0: its
  // closing Check then raises factor. Set in Moved.
  std::int32_t matched = 0;
  // Every live animated object, in update and draw order: furniture first,
  // then tokens and rising labels as they come. Objects add themselves
  // (TG::Lst); tokens leave when cleared or burst, labels when their tween
  // ends.
  OrderedList<TG> glist;
  // Drop particles still falling; each leaves once well below the window.
  OrderedList<TDrop> droplist;
  // The game's bitmap font, loaded at start-up; the buttons, labels and
  // score display draw with it.
  std::shared_ptr<TFont> font;
  // The full-window background, loaded at start-up, drawn first each frame.
  std::unique_ptr<Image> bgimg;
  // The 60 Hz tick each frame waits for, started at start-up.
  FrameTimer frametimer;

  // The eleven pieces of screen furniture, made once at start-up in
  // creation (and drawing) order and never destroyed; the transitions of
  // game_flow.cpp and transitions.cpp slide them in and out.
  std::shared_ptr<TCon> conleft, conright;  // the console halves
  std::shared_ptr<TBtn> btnstart, btnquit, btnok;  // menu buttons; OK after a game
  std::shared_ptr<TBase> base;  // the strip under the board
  std::shared_ptr<THUD> hud;  // the score display right of the board
  // "Spiel vorbei", the final points, the best score line of the menu.
  std::shared_ptr<TText> txtover, txtscore, txtrecord;
  std::shared_ptr<TMan> man;  // the how-to picture of the menu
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
